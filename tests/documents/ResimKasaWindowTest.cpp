// The documents window over a real cash book: documents added to the ledger's current
// movement from real picture files, the 350 KB rule, deleting, the prints rendered to PDF,
// saving as JPEG and opening in the picture viewer.
#include "documents/ResimKasaWindow.h"

#include "documents/DocumentRules.h"
#include "documents/JpegCodec.h"
#include "documents/QtPictureFormats.h"
#include "ledger/KasaRWindow.h"
#include "reportengine/ReportPreview.h"

#include "support/OtherDesk.h"
#include "support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace tamevo::test {
namespace {

// Drives the cash-book documents window through the real ledger window. Each test opens the window
// for one of the two movements seeded in SetUp, feeds it files through the dialogs recorder and
// presses its buttons by object name. It then checks the resimnakit table, the dialogs shown, the
// document grid and the printed output. Because the recorder is shared across steps, a test clears
// it before the step it inspects, and queues chosen paths and answers before the press that asks
// for them. Print tests also render the saved PDF with pdftoppm and measure the marked area in
// millimetres.
const QString kBook = QStringLiteral("Data/K012021.mdb");

class ResimKasaWindowTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The book must be registered before enter() can open it; the ledger window kasaRF is
        // expected to be shown once the year is entered.
        registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
        enter(QStringLiteral("K01"), QStringLiteral("2021"));
        ASSERT_TRUE(isShown("kasaRF"));
        // The two movements are written straight into the book, bypassing the ledger, so row 0 is
        // the cash sale and row 1 the rent payment of 300 TL. Tests that pair grid rows with
        // movementId() rely on this insertion order.
        execute(kBook,
                {QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, "
                                "alacak_tutar, doviz_kuru, aciklama, neden) VALUES "
                                "('2021-01-05', 'TL', 1250.5, NULL, 1, 'Peşin satış', 'Satış')"),
                 QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, "
                                "alacak_tutar, doviz_kuru, aciklama, neden) VALUES "
                                "('2021-01-05', 'TL', NULL, 300, 1, 'Kira ödemesi', 'Kira')")});
        // The ledger does not see rows inserted behind its back until it is refreshed; the
        // row-count assertion below proves the refresh picked up both movements.
        QTest::mouseClick(control<QAbstractButton>("kasaRF", "yenileBut"), Qt::LeftButton);
        ASSERT_EQ(control<QTableView>("kasaRF", "DBGrid1")->model()->rowCount(), 2);
        // The documents window is looked up once here and shared by every helper; it need not be
        // visible yet, since openDocuments() shows it.
        window = windowNamed<TresimkasaF>("resimkasaF");
    }

    // Selects a movement of the ledger's day with a click, as the user does.
    void selectMovement(int row)
    {
        // Clicking the cell's centre goes through the grid's own mouse handling, so the ledger's
        // current-row change runs exactly as for a user, including any storing of a pending
        // document.
        QTableView* grid = control<QTableView>("kasaRF", "DBGrid1");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }
    // Picks the row-th movement by ascending nid, e.g. row 1 gives the second inserted movement.
    // It matches the ledger grid's row only because both follow the order of SetUp's inserts.
    qlonglong movementId(int row)
    {
        return queryValue(
                   kBook,
                   QStringLiteral("SELECT nid FROM nakit ORDER BY nid LIMIT 1 OFFSET %1").arg(row))
            .toLongLong();
    }
    // "BELGE EKLE" in the ledger for the movement of that row.
    void openDocuments(int row)
    {
        selectMovement(row);
        QTest::mouseClick(control<QAbstractButton>("kasaRF", "ResimEkle"), Qt::LeftButton);
        // An ASSERT inside a void helper only leaves the helper, so a failure here is reported,
        // but the calling test goes on with a hidden window.
        ASSERT_TRUE(window->isVisible());
    }

    template <typename T = QPushButton>
    T* documentControl(const char* objectName)
    {
        // Every control lookup is confined to the documents window, because the ledger has its own
        // DBGrid1 that a global lookup could find instead.
        T* found = window->findChild<T*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    void press(const char* buttonName)
    {
        QTest::mouseClick(documentControl(buttonName), Qt::LeftButton);
    }
    QLineEdit* field(const char* objectName) { return documentControl<QLineEdit>(objectName); }
    QTableView* documentGrid() { return documentControl<QTableView>("DBGrid1"); }

    // "Yeni", a name, "Evrak Yükle" with the file, "Sakla".
    void addDocument(const QString& name, const QString& file)
    {
        // JvXPButton20 starts a new pending document and DBEdit1 holds its name; nothing reaches
        // the book until JvXPButton18 stores it.
        press("JvXPButton20");
        typeKeys(field("DBEdit1"), name);
        load(file);
        press("JvXPButton18");
    }
    void load(const QString& file)
    {
        // The path must be queued before the press, because JvXPButton28 opens the file dialog and
        // takes the queued path as the user's choice.
        dialogs().choosePath(file);
        press("JvXPButton28");
    }

    qlonglong documentCount(const QString& condition = QStringLiteral("TRUE"))
    {
        // The condition is pasted into the SQL as it stands; the default TRUE counts every
        // document in the book, of any movement.
        return queryValue(kBook,
                          QStringLiteral("SELECT COUNT(*) FROM resimnakit WHERE ") + condition)
            .toLongLong();
    }

    // Picture files written into the test's folder.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The returned name is the full path inside the test's folder, ready to be queued with
        // choosePath().
        return file.fileName();
    }
    static QImage filled(int width, int height, Qt::GlobalColor colour)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    QString bmpFile(const QString& name, const QImage& image)
    {
        const QString file = path(name);
        // BMP is written without compression, so the stored bytes can be compared byte for byte
        // with the file and start with the "BM" signature.
        EXPECT_TRUE(image.save(file, "BMP"));
        return file;
    }
    // A picture of fine detail, so most of its JPEG file is picture data.
    static QImage detailed(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The colour changes from pixel to pixel, so JPEG compresses poorly and most of
                // the file is scan data. Cutting the file at two thirds therefore breaks the
                // picture itself, not just trailing metadata.
                image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
            }
        }
        return image;
    }
    // Encodes through the program's own JPEG codec, so the files given to the window come from the
    // encoder it uses elsewhere.
    static QByteArray jpeg(const QImage& image) { return encodeJpeg(toPixels(image)); }
    QByteArray readFile(const QString& file)
    {
        QFile f(file);
        // An unreadable file yields an empty array, which makes a byte comparison fail instead of
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList kinds()
    {
        QStringList list;
        // Kinds are listed in the order the dialogs were shown, so list equality checks both which
        // dialogs appeared and their order.
        for (const auto& shown : dialogs().shown()) {
            list << shown.kind;
        }
        return list;
    }

    TresimkasaF* window = nullptr;
};

TEST_F(ResimKasaWindowTest, AddsADocumentToTheCurrentMovementKeepingTheFileBytes)
{
    // Row 1 is the rent payment, so every header field below must describe that movement and not
    // the first one.
    openDocuments(1);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Norvane Tamevo Programı - Kasa Hareketleri Evrak Kayıt ve İzleme"));
    EXPECT_EQ(field("DBEdit2")->text(), QStringLiteral("Kira ödemesi"));
    EXPECT_EQ(field("DBEdit3")->text(), QStringLiteral("Kira"));
    // The date is shown day first with dots and the amount with a decimal comma. The empty DBEdit5
    // and the "300,00" in DBEdit6 match the movement's NULL borc_tutar and alacak_tutar of 300.
    EXPECT_EQ(field("DBEdit4")->text(), QStringLiteral("05.01.2021"));
    EXPECT_EQ(field("DBEdit5")->text(), QString());
    EXPECT_EQ(field("DBEdit6")->text(), QStringLiteral("300,00"));
    EXPECT_EQ(field("DBEdit7")->text(), QStringLiteral("TL"));
    EXPECT_EQ(field("DBEdit8")->text(), QString::number(movementId(1)));
    EXPECT_EQ(documentControl<QLabel>("StatusPanel3")->text(),
              QStringLiteral(" Version: 3.4 Guncelleme: 0"));

    const QString bmp = bmpFile(QStringLiteral("makbuz.bmp"), filled(120, 80, Qt::red));
    addDocument(QStringLiteral("Kira sözleşmesi"), bmp);

    // No message of any kind may appear while adding, so a refusal cannot pass silently; the join
    // puts every message into the failure text.
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join(u'|').toStdString();
    const auto open = std::find_if(dialogs().shown().begin(), dialogs().shown().end(),
                                   [](const auto& s) { return s.kind == QLatin1String("open"); });
    ASSERT_NE(open, dialogs().shown().end());
    // The open dialog's filter must offer all four picture extensions that the documents accept.
    for (const char* pattern : {"*.jpg", "*.jpeg", "*.bmp", "*.png"}) {
        EXPECT_TRUE(open->filter.contains(QLatin1String(pattern))) << pattern;
    }
    ASSERT_EQ(documentCount(), 1);
    // The document is tied to the movement through nakidid, which must be the nid of the movement
    // selected when the window opened.
    EXPECT_EQ(queryValue(kBook, QStringLiteral("SELECT nakidid FROM resimnakit")).toLongLong(),
              movementId(1));
    EXPECT_EQ(queryValue(kBook, QStringLiteral("SELECT resimadi FROM resimnakit")).toString(),
              QStringLiteral("Kira sözleşmesi"));
    const QByteArray stored =
        queryValue(kBook, QStringLiteral("SELECT resim FROM resimnakit")).toByteArray();
    // The picture is stored as the file's exact bytes, not re-encoded; a stored JPEG made from the
    // BMP would fail both checks.
    EXPECT_EQ(stored, readFile(bmp));
    EXPECT_TRUE(stored.startsWith("BM"));

    ASSERT_EQ(documentGrid()->model()->rowCount(), 1);
    EXPECT_EQ(documentGrid()->model()->index(0, 0).data().toString(),
              QStringLiteral("Kira sözleşmesi"));
    QWidget* picture = documentControl<QWidget>("DBImage1");
    const QImage shown = picture->grab().toImage();
    // The centre pixel of the shown picture proves the stored bytes were decoded and displayed,
    // not just saved.
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
}

TEST_F(ResimKasaWindowTest, PictureFilesOver350KbAreRefusedWithTheirSize)
{
    openDocuments(0);
    const QByteArray small = jpeg(filled(40, 30, Qt::blue));
    const struct {
        qint64 size;
        const char* shownSize;  // empty: the file loads
    } cases[] = {{358401, "350"}, {409600, "400"}, {358400, ""}};
    for (const auto& c : cases) {
        // A JPEG padded after its end to the size; libjpeg reads no further than the end.
        const QString file = writeFile(QStringLiteral("evrak%1.jpg").arg(c.size),
                                       small + QByteArray(qsizetype(c.size) - small.size(), '\0'));
        // The recorder is cleared on each pass, so the messages checked are those of this file
        // only; the pending document from the first press stays open across passes.
        dialogs().clear();
        load(file);
        // The message checked below is expected after JvXPButton18 stores the document, so the 350
        // KB rule is checked there and not only while loading.
        press("JvXPButton18");
        const QString size = QString::fromLatin1(c.shownSize);
        if (size.isEmpty()) {
            EXPECT_TRUE(dialogs().messages().isEmpty()) << c.size;
            // The earlier passes were refused, so the size that fits yields the book's first and
            // only document.
            EXPECT_EQ(documentCount(), 1);
            EXPECT_EQ(
                queryValue(kBook, QStringLiteral("SELECT resim FROM resimnakit")).toByteArray(),
                readFile(file));
        } else {
            EXPECT_EQ(dialogs().messages(),
                      QStringList{QStringLiteral("Resim Boyutu %1 KB 350 KB tan büyük resim "
                                                 "yüklemesi yapamazsınız!")
                                      .arg(size)})
                << c.size;
            EXPECT_EQ(documentCount(), 0) << c.size;
        }
    }
}

TEST_F(ResimKasaWindowTest, FilesThatAreNoReadablePictureAreRefusedAndNothingIsStored)
{
    openDocuments(0);
    // A 200 × 150 picture of fine detail gives a file large enough that two thirds of it still
    // holds a valid header.
    const QByteArray whole = jpeg(detailed(200, 150));
    const QString damaged =
        writeFile(QStringLiteral("yarim.jpg"), whole.left(whole.size() * 2 / 3));
    const QString text =
        writeFile(QStringLiteral("not.jpg"), QByteArray("Bu bir resim değil, yalnızca metin.\n"));
    for (const QString& file : {damaged, text}) {
        dialogs().clear();
        load(file);
        press("JvXPButton18");
        // Both a truncated JPEG and plain text behind a .jpg name get the same message, so the
        // check decodes the content rather than trusting the extension.
        EXPECT_EQ(dialogs().messages(), QStringList{kNotAPicture}) << file.toStdString();
        EXPECT_EQ(documentCount(), 0);
    }
    // The refused files leave the new document open in the grid but write nothing to the book.
    EXPECT_EQ(documentGrid()->model()->rowCount(), 1);  // the new document, still pending
}

// KAPAT with a loaded document not stored asks first: Hayır, the default, drops it; Evet
// stores it. A new document without a picture goes without a question.
TEST_F(ResimKasaWindowTest, ClosingWithALoadedDocumentNotStoredAsksWhetherToStoreIt)
{
    const struct {
        const char* name;
        bool loadPicture;
        std::optional<Dialogs::Answer> answer;  // none: no question
        qlonglong stored;
    } cases[] = {
        {"Hayır", true, Dialogs::Answer::No, 0},
        {"no picture", false, std::nullopt, 0},
        {"Evet", true, Dialogs::Answer::Yes, 1},
    };
    // Each case reopens the window on movement 0, and the next case's count includes what earlier
    // cases stored. The Evet case is last, so 0, 0, then 1 are the running totals.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDocuments(0);
        press("JvXPButton20");
        typeKeys(field("DBEdit1"), QStringLiteral("Fatura"));
        if (c.loadPicture) {
            load(bmpFile(QStringLiteral("fatura.bmp"), filled(50, 50, Qt::blue)));
        }
        EXPECT_EQ(documentGrid()->model()->rowCount(), 1);
        dialogs().clear();
        if (c.answer) {
            // The answer is queued before KAPAT is pressed, because the question is asked inside
            // the press.
            dialogs().answer(*c.answer);
        }
        press("kapatBut");
        EXPECT_FALSE(window->isVisible());
        if (c.answer) {
            ASSERT_EQ(kinds(), QStringList{QStringLiteral("question")});
            EXPECT_EQ(dialogs().questions(), QStringList{kStoreBeforeClosingQuestion});
            // The recorded default answer must be No, so pressing Enter drops the loaded document.
            EXPECT_EQ(dialogs().last()->defaultAnswer, Dialogs::Answer::No);
        } else {
            EXPECT_EQ(kinds(), QStringList());
        }
        EXPECT_EQ(documentCount(), c.stored);

        openDocuments(0);
        EXPECT_EQ(documentGrid()->model()->rowCount(), c.stored);
        // After reopening, an unstored Fatura must leave the name field empty, which shows the
        // pending document was discarded, not just hidden.
        EXPECT_EQ(field("DBEdit1")->text(), c.stored ? QStringLiteral("Fatura") : QString());
    }
}

// "Sakla" of a new document whose picture was refused stores no document without a picture.
TEST_F(ResimKasaWindowTest, SaklaRefusesADocumentWithoutAPicture)
{
    openDocuments(0);
    press("JvXPButton20");
    typeKeys(field("DBEdit1"), QStringLiteral("Fatura"));
    // The text file is refused while loading, so the new document is still pending with no picture
    // when Sakla is pressed.
    load(writeFile(QStringLiteral("not.jpg"), QByteArray("resim değil")));
    dialogs().clear();
    press("JvXPButton18");
    EXPECT_EQ(dialogs().messages(), QStringList{kNoPictureToStore});
    EXPECT_EQ(documentCount(), 0);
    // The document stays pending, and takes its picture.
    load(bmpFile(QStringLiteral("fatura.bmp"), filled(50, 50, Qt::blue)));
    press("JvXPButton18");
    // The condition makes sure the single row has both the typed name and a picture, not a row
    // stored empty earlier.
    EXPECT_EQ(documentCount(QStringLiteral("resimadi = 'Fatura' AND resim IS NOT NULL")), 1);
}

TEST_F(ResimKasaWindowTest, DocumentsListUnderTheirMovementOnlyAndStayWhenItIsDeleted)
{
    openDocuments(0);
    addDocument(QStringLiteral("Fatura"),
                bmpFile(QStringLiteral("a.bmp"), filled(20, 20, Qt::red)));
    // Mixing a BMP file and a JPEG file shows that both formats are listed under the same
    // movement.
    addDocument(QStringLiteral("İrsaliye"),
                writeFile(QStringLiteral("b.jpg"), jpeg(filled(20, 20, Qt::blue))));
    ASSERT_EQ(documentCount(QStringLiteral("nakidid = %1").arg(movementId(0))), 2);

    selectMovement(1);
    // Selecting movement 1 in the ledger must carry the documents window along: its id field
    // follows and its grid empties.
    EXPECT_EQ(field("DBEdit8")->text(), QString::number(movementId(1)));
    EXPECT_EQ(documentGrid()->model()->rowCount(), 0);
    selectMovement(0);
    ASSERT_EQ(documentGrid()->model()->rowCount(), 2);
    // Both documents are listed again in the order they were added.
    EXPECT_EQ(documentGrid()->model()->index(0, 0).data().toString(), QStringLiteral("Fatura"));
    EXPECT_EQ(documentGrid()->model()->index(1, 0).data().toString(), QStringLiteral("İrsaliye"));

    // The id is read before deletion, because movementId(0) afterwards would name the surviving
    // movement.
    const qlonglong deleted = movementId(0);
    dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(control<QAbstractButton>("kasaRF", "KaydSil"), Qt::LeftButton);
    EXPECT_EQ(queryValue(kBook, QStringLiteral("SELECT COUNT(*) FROM nakit")).toLongLong(), 1);
    // Deleting the ledger movement leaves its documents in resimnakit under the old nakidid.
    EXPECT_EQ(documentCount(QStringLiteral("nakidid = %1").arg(deleted)), 2);
}

TEST_F(ResimKasaWindowTest, AChangedDocumentIsStoredBeforeTheLedgerMovesOn)
{
    openDocuments(0);
    press("JvXPButton20");
    typeKeys(field("DBEdit1"), QStringLiteral("Dekont"));
    load(bmpFile(QStringLiteral("dekont.bmp"), filled(30, 30, Qt::red)));
    // Moving the ledger to movement 1 while the new document is pending must first store it under
    // movement 0, the one it was started for.
    selectMovement(1);
    EXPECT_EQ(
        documentCount(QStringLiteral("nakidid = %1 AND resimadi = 'Dekont'").arg(movementId(0))),
        1);
}

TEST_F(ResimKasaWindowTest, DeleteAsksAndOnlyYesDeletes)
{
    openDocuments(0);
    addDocument(QStringLiteral("Fatura"),
                bmpFile(QStringLiteral("a.bmp"), filled(20, 20, Qt::red)));
    // Yes comes last, so the document still exists for the No and Cancel passes; both must leave
    // the count at 1.
    for (const Dialogs::Answer answer :
         {Dialogs::Answer::No, Dialogs::Answer::Cancel, Dialogs::Answer::Yes}) {
        dialogs().clear();
        dialogs().answer(answer);
        press("JvXPButton19");
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const auto& question = dialogs().shown().front();
        EXPECT_EQ(question.title, QStringLiteral("Norvane Tamevo Programı"));
        EXPECT_EQ(question.text, QStringLiteral("Bu kayıt silinecek.\n\rDevam edilsinmi?"));
        // The question offers three buttons, and the loop shows that only Yes deletes; No and
        // Cancel both keep the record.
        EXPECT_EQ(question.buttons, Dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(documentCount(), answer == Dialogs::Answer::Yes ? 0 : 1);
    }
    EXPECT_EQ(documentGrid()->model()->rowCount(), 0);
}

TEST_F(ResimKasaWindowTest, ABmpDocumentIsSavedAsJpegUnderTheJpgName)
{
    openDocuments(0);
    addDocument(QStringLiteral("Makbuz"),
                bmpFile(QStringLiteral("makbuz.bmp"), filled(120, 80, Qt::red)));
    // The chosen name "belge.JPG" gets ".jpg" added even though it already ends in upper-case JPG.
    // The file is therefore expected under the longer name.
    const QString written = path(QStringLiteral("belge.JPG.jpg"));

    dialogs().clear();
    dialogs().choosePath(path(QStringLiteral("belge.JPG")));
    // Only one question is expected, whether to open the file, because the target does not exist
    // yet; No keeps the viewer closed.
    dialogs().answer(Dialogs::Answer::No);  // open it?
    press("JvXPButton24");
    EXPECT_EQ(dialogs().shown().front().kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs().shown().front().filter, QStringLiteral("JPEG Resim Dosyası (*.jpg)"));
    EXPECT_EQ(dialogs().questions(), QStringList{QStringLiteral("Dosyayı açmak istermisiniz?")});
    // Decoding the written file as JPEG with the source's 120 × 80 size proves the BMP was
    // converted, not copied.
    const Pixels saved = decodeJpeg(readFile(written));
    EXPECT_EQ(saved.width, 120);
    EXPECT_EQ(saved.height, 80);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("belge.JPG"))));

    // An existing file is replaced only on Yes; then the saved file opens when asked.
    writeFile(QStringLiteral("belge.JPG.jpg"), "eski");
    dialogs().clear();
    dialogs().choosePath(path(QStringLiteral("belge.JPG")));
    // The queued No answers the overwrite question. The old four-byte content must survive, and no
    // open question is asked.
    dialogs().answer(Dialogs::Answer::No);  // overwrite?
    press("JvXPButton24");
    EXPECT_EQ(dialogs().questions(),
              QStringList{QStringLiteral("Dosya mevcut Üzerine kayıt edilsinmi?")});
    EXPECT_EQ(readFile(written), QByteArray("eski"));

    dialogs().clear();
    dialogs().choosePath(path(QStringLiteral("belge.JPG")));
    dialogs().answer(Dialogs::Answer::Yes);  // overwrite?
    // Answers are taken in the order asked: the first answers the overwrite question, the second
    // the open question.
    dialogs().answer(Dialogs::Answer::Yes);  // open it?
    press("JvXPButton24");
    EXPECT_EQ(decodeJpeg(readFile(written)).width, 120);
    EXPECT_EQ(dialogs().last()->kind, QStringLiteral("default-program"));
    EXPECT_EQ(dialogs().last()->text, written);
    // Of all belge files in the folder, only the .jpg one exists: no file under the bare chosen
    // name is ever made.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("belge*")}, QDir::Files),
              QStringList{QStringLiteral("belge.JPG.jpg")});
}

TEST_F(ResimKasaWindowTest, OpensThePictureInTheViewerThroughRaporRJpg)
{
    openDocuments(0);
    addDocument(QStringLiteral("Fiş"),
                writeFile(QStringLiteral("fis.jpg"), jpeg(filled(64, 40, Qt::blue))));
    const QString viewerFile = path(QStringLiteral("RaporR.jpg"));
    // The viewer file is filled with old text first, so decoding it afterwards proves the window
    // replaced it with the document's picture.
    writeFile(QStringLiteral("RaporR.jpg"), "önceki resim");

    dialogs().clear();
    press("windowsacBut");
    // The viewer is reached only through the default program for RaporR.jpg in the current folder,
    // with no question first.
    EXPECT_EQ(kinds(), QStringList{QStringLiteral("default-program")});
    EXPECT_EQ(dialogs().last()->text, viewerFile);
    const Pixels written = decodeJpeg(readFile(viewerFile));
    EXPECT_EQ(written.width, 64);
    EXPECT_EQ(written.height, 40);

    // A viewer that cannot be started is told, with the file's name.
    dialogs().clear();
    // The next default-program open fails, and the expected error is announced, so the recorder
    // accepts the error message as intended.
    dialogs().failNextOpen();
    dialogs().expectError(QStringLiteral("açılamadı."));
    press("windowsacBut");
    // The failure message names the file with native separators, e.g. backslashes on Windows.
    EXPECT_EQ(
        dialogs().messages(),
        QStringList{QStringLiteral("%1 açılamadı.").arg(QDir::toNativeSeparators(viewerFile))});

    // A file that cannot be written is told and nothing is opened.
    ASSERT_TRUE(QFile::remove(viewerFile));
    // A directory at the file's path makes writing RaporR.jpg fail, so an error naming it must be
    // the only dialog and no viewer is started.
    ASSERT_TRUE(QDir().mkdir(viewerFile));
    dialogs().clear();
    dialogs().expectError(QStringLiteral("RaporR.jpg"));
    press("windowsacBut");
    EXPECT_EQ(kinds(), QStringList{QStringLiteral("message")});
    EXPECT_EQ(dialogs().last()->icon, Dialogs::Icon::Error);
}

TEST_F(ResimKasaWindowTest, WithoutAPictureTheCommandsSaySo)
{
    openDocuments(0);
    // Both print buttons, the JPEG save and the viewer, each answer with the same single message
    // when the movement has no document.
    for (const char* button : {"JvXPButton23", "JvXPButton22", "JvXPButton24", "windowsacBut"}) {
        dialogs().clear();
        press(button);
        EXPECT_EQ(dialogs().messages(), QStringList{kNoPicture}) << button;
        EXPECT_EQ(kinds(), QStringList{QStringLiteral("message")}) << button;
    }
    // A new document before its picture is loaded has no picture either.
    press("JvXPButton20");
    dialogs().clear();
    press("windowsacBut");
    EXPECT_EQ(dialogs().messages(), QStringList{kNoPicture});
    // No temporary picture for the print or the viewer may be written when there is nothing to
    // show.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("EvrakR.bmp"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("RaporR.jpg"))));
}

TEST_F(ResimKasaWindowTest, NoDocumentIsAddedToAMovementNotYetStored)
{
    openDocuments(0);
    // tahsilatYap starts a new movement in the ledger that is not stored yet, so it has no nid to
    // tie a document to.
    QTest::mouseClick(control<QAbstractButton>("kasaRF", "tahsilatYap"),
                      Qt::LeftButton);  // a new pending movement
    dialogs().clear();
    press("JvXPButton20");
    EXPECT_EQ(dialogs().messages(), QStringList{kNoMovement});
    dialogs().clear();
    // Loading is refused as well as Yeni, so a picture cannot be attached to the pending movement
    // by another route.
    press("JvXPButton28");
    EXPECT_EQ(dialogs().messages(), QStringList{kNoMovement});
    EXPECT_EQ(documentCount(), 0);
}

// The red area (or the area of pixels `marked` picks) of a PDF page rendered by poppler at
// `dpi`, in mm from the top left corner, and the page's size in mm.
struct RenderedPage {
    // Page size in mm, from the rendered image's pixel size.
    QSizeF page;
    // Bounding box of every marked pixel in mm; it stays empty at the origin when nothing is
    // marked.
    QRectF red;
};
bool isRed(const QColor& c)
{
    // The thresholds allow for the colour shifts of JPEG and rendering, e.g. 230, 40, 40 still
    // counts as red.
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
RenderedPage renderPdf(const QString& pdf, const QString& prefix,
                       const std::function<bool(const QColor&)>& marked = isRed)
{
    // At 50 dpi one pixel is 0.508 mm, so the 1 mm tolerances below allow about two pixels.
    constexpr int kDpi = 50;
    QProcess process;
    // -singlefile writes one page to prefix.png without a page-number suffix, which is the name
    // read back below.
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    const QImage image(prefix + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull());
    QRect red;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (marked(QColor(image.pixel(x, y)))) {
                // Uniting one-pixel rectangles grows the box to cover every marked pixel; the
                // first union with the empty rectangle yields that pixel alone.
                red |= QRect(x, y, 1, 1);
            }
        }
    }
    const double mmPerPixel = 25.4 / kDpi;
    // An A4 portrait page of 210 × 297 mm renders at about 413 × 585 pixels, which converts back
    // to the page size within a millimetre.
    return {QSizeF(image.width(), image.height()) * mmPerPixel,
            QRectF(red.x() * mmPerPixel, red.y() * mmPerPixel, red.width() * mmPerPixel,
                   red.height() * mmPerPixel)};
}

TEST_F(ResimKasaWindowTest, PrintsCarryThePictureAtThePageSizeWithItsProportions)
{
    const struct {
        const char* button;
        QSize picture;
        QSizeF page;        // mm
        QRectF pictureBox;  // Picture1, mm
        QRectF printed;     // where the picture lands, mm
    } cases[] = {
        // A wide picture on the portrait page: full width, the lower part left blank.
        {"JvXPButton23", {400, 100}, {210, 297}, {1.1, 0, 207.7, 293.3}, {1.1, 0, 207.7, 51.925}},
        // A tall picture on the landscape page: full height.
        {"JvXPButton22", {100, 200}, {297, 210}, {1.1, 0, 293.6, 204.6}, {1.1, 0, 102.3, 204.6}},
    };
    openDocuments(0);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ++number;
        addDocument(QStringLiteral("Evrak %1").arg(number),
                    bmpFile(QStringLiteral("evrak%1.bmp").arg(number),
                            filled(c.picture.width(), c.picture.height(), Qt::red)));
        // The documents are added in turn to the same movement, so row number - 1 is the document
        // just added.
        documentGrid()->selectRow(number - 1);
        const QString pdf = path(QStringLiteral("evrak%1.pdf").arg(number));
        // The next preview is saved to this path, which the PDF checks below read.
        saveNextPreviewAsPdf(pdf);
        dialogs().clear();
        press(c.button);
        // The print goes first to a preview and then to a save, in that order, with no other
        // dialog.
        ASSERT_EQ(kinds(), (QStringList{QStringLiteral("preview"), QStringLiteral("save")}));
        // Saved under the book, the document's name and its movement's day.
        EXPECT_EQ(QFileInfo(dialogs().lastSaveStart()).fileName(),
                  QStringLiteral("K01_Belge_Evrak_%1_2021-01-05.pdf").arg(number));

        // The picture printed is the document's, at its own size, through EvrakR.bmp, which
        // is gone once read.
        const report::PreparedReport& prepared = dialogs().previews().back();
        ASSERT_EQ(prepared.pageCount(), 1);
        const auto items = prepared.items(0, QStringLiteral("Picture1"));
        ASSERT_EQ(items.size(), 1);
        // The frame's picture is a BMP of the document's own pixel size, e.g. 400 × 100, so the
        // small pictures are not scaled before printing.
        const QImage printed = QImage::fromData(prepared.styleOf(*items[0]).picture, "BMP");
        EXPECT_EQ(printed.size(), c.picture);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("EvrakR.bmp"))));
        const QRectF box = items[0]->rect();  // stored in single precision
        for (const auto& [got, wanted] : {std::pair{box.x(), c.pictureBox.x()},
                                          {box.y(), c.pictureBox.y()},
                                          {box.width(), c.pictureBox.width()},
                                          {box.height(), c.pictureBox.height()}}) {
            // A tolerance of 1e-4 covers single-precision storage of values such as 207.7, which
            // float cannot hold exactly.
            EXPECT_NEAR(got, wanted, 1e-4);
        }

        const RenderedPage page = renderPdf(pdf, path(QStringLiteral("sayfa%1").arg(number)));
        EXPECT_NEAR(page.page.width(), c.page.width(), 1);
        EXPECT_NEAR(page.page.height(), c.page.height(), 1);
        EXPECT_NEAR(page.red.x(), c.printed.x(), 1);
        EXPECT_NEAR(page.red.y(), c.printed.y(), 1);
        // Width and height get 1.5 mm, since both edges of the red area can each be off by a
        // rendered pixel.
        EXPECT_NEAR(page.red.width(), c.printed.width(), 1.5);
        EXPECT_NEAR(page.red.height(), c.printed.height(), 1.5);
    }
}

// Whole A4 pages scanned at 600 dpi within the 350 KB rule, the top half dark: a grey JPEG and
// a one-bit PNG. Each is taken, shown and printed with its pixels, the page's size in memory.
TEST_F(ResimKasaWindowTest, APageScannedAt600DpiIsTakenShownAndPrinted)
{
    // 4960 × 7016 pixels is a 210 × 297 mm page at 600 dpi, e.g. 210 / 25.4 × 600 ≈ 4960.6.
    QImage scan(4960, 7016, QImage::Format_Grayscale8);
    scan.fill(Qt::white);
    for (int y = 0; y < scan.height() / 2; ++y) {
        // Grey level 20 fills the top half, so it stays below the darkness threshold of 60 used
        // below after scaling and JPEG loss.
        std::memset(scan.scanLine(y), 20, size_t(scan.width()));
    }
    const struct {
        const char* file;
        const char* format;
        QImage picture;
    } cases[] = {
        {"tarama.jpg", "JPEG", scan},
        {"tarama.png", "PNG", scan.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)},
    };
    openDocuments(0);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ++number;
        const QString file = path(QString::fromLatin1(c.file));
        QImageWriter writer(file, c.format);
        writer.setOptimizedWrite(true);
        ASSERT_TRUE(writer.write(c.picture)) << writer.errorString().toStdString();
        // The written file must fit the 350 KB rule, otherwise the test would check the refusal
        // instead of the large-page path.
        ASSERT_LE(QFileInfo(file).size(), kMaxPictureBytes);

        dialogs().clear();
        addDocument(QStringLiteral("Tarama %1").arg(number), file);
        EXPECT_TRUE(dialogs().messages().isEmpty())
            << dialogs().messages().join(u'|').toStdString();
        ASSERT_EQ(documentCount(), number);
        documentGrid()->selectRow(number - 1);
        // Shown: the view's middle column passes through the dark half.
        const QImage shown = documentControl<QWidget>("DBImage1")->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y) {
            // Only the middle column is sampled; more than a quarter of it being dark shows the
            // dark half survived scaling into the view.
            dark += qGray(shown.pixel(shown.width() / 2, y)) < 60 ? 1 : 0;
        }
        EXPECT_GT(dark, shown.height() / 4);

        const QString pdf = path(QStringLiteral("tarama%1.pdf").arg(number));
        saveNextPreviewAsPdf(pdf);
        dialogs().clear();
        press("JvXPButton23");
        ASSERT_EQ(kinds(), (QStringList{QStringLiteral("preview"), QStringLiteral("save")}));
        const report::PreparedReport& prepared = dialogs().previews().back();
        const auto items = prepared.items(0, QStringLiteral("Picture1"));
        ASSERT_EQ(items.size(), 1);
        // Decoded at the print's resolution: the frame's 207.7 mm by 293.3 mm at 300 dpi.
        const QImage printed = QImage::fromData(prepared.styleOf(*items[0]).picture, "BMP");
        // 293.3 / 25.4 × 300 ≈ 3464.2, so the printed picture must be exactly 3465 pixels high.
        // Its width is proportional and capped at qCeil(207.7 / 25.4 × 300) = 2454.
        EXPECT_EQ(printed.height(), qCeil(293.3 / 25.4 * kPrintDotsPerInch));
        EXPECT_LE(printed.width(), qCeil(207.7 / 25.4 * kPrintDotsPerInch));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("EvrakR.bmp"))));

        // The page holds the dark half: the frame's width, half the picture's printed height.
        const RenderedPage page =
            renderPdf(pdf, path(QStringLiteral("taramasayfa%1").arg(number)),
                      [](const QColor& colour) { return qGray(colour.rgb()) < 60; });
        EXPECT_NEAR(page.red.y(), 0, 1);
        EXPECT_NEAR(page.red.height(), 293.3 / 2, 1.5);
        // The picture is fitted by height, so its printed width is 293.3 × 4960 / 7016 ≈ 207.35
        // mm, and the dark half is 146.65 mm high from the top.
        EXPECT_NEAR(page.red.width(), 293.3 * 4960 / 7016, 1.5);
    }
}

// The books on the server, where the ledger follows another desk's saves by itself.
class ResimKasaWindowOnServerTest : public ResimKasaWindowTest {
protected:
    // Selects the server setup for the fixture, where the ledger reacts to other desks' saves on
    // its own.
    bool booksOnServer() const override { return true; }
};

// Another desk's save is followed only once the document being added is stored and the
// question open is answered: the new document is stored as a new one, the one stored before
// keeps its picture, and a delete takes the document the question named.
TEST_F(ResimKasaWindowOnServerTest, AnotherDesksSaveWaitsForTheDocumentBeingAdded)
{
    openDocuments(1);
    const QString red = bmpFile(QStringLiteral("kira.bmp"), filled(40, 30, Qt::red));
    addDocument(QStringLiteral("Kira sözleşmesi"), red);
    ASSERT_EQ(documentCount(), 1);
    // The other desk works on the same day as the seeded movements, 5 January 2021.
    OtherDesk otherDesk(QDate(2021, 1, 5));

    const QString blue = bmpFile(QStringLiteral("makbuz.bmp"), filled(40, 30, Qt::blue));
    press("JvXPButton20");
    typeKeys(field("DBEdit1"), QStringLiteral("Makbuz"));
    // The save happens while the open-file dialog of the next load is up, so its notice arrives
    // while a new document is pending.
    dialogs().whileNextDialogIsOpen([&] {
        otherDesk.save(75);
        OtherDesk::letTheNoticeArrive();
    });
    load(blue);
    // The user looks at the picture before storing it; the notice has long arrived.
    QTest::qWait(1500);
    press("JvXPButton18");
    EXPECT_EQ(documentCount(), 2);
    const auto picture = [this](const QString& name) {
        return queryValue(
                   kBook,
                   QStringLiteral("SELECT resim FROM resimnakit WHERE resimadi = '%1'").arg(name))
            .toByteArray();
    };
    EXPECT_EQ(picture(QStringLiteral("Kira sözleşmesi")), readFile(red));
    // Each name keeps its own picture, so the store did not overwrite the earlier document with
    // the new picture.
    EXPECT_EQ(picture(QStringLiteral("Makbuz")), readFile(blue));
    // Stored, the document holds the ledger no longer: it shows the other desk's movement.
    QTableView* movements = control<QTableView>("kasaRF", "DBGrid1");
    // The ledger gains the other desk's movement only after the store, up to three rows, within
    // five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return movements->model()->rowCount() == 3; }, 5000));

    // "Sil" on the second document while another desk saves: that document goes.
    ASSERT_EQ(documentGrid()->model()->rowCount(), 2);
    QTest::mouseClick(documentGrid()->viewport(), Qt::LeftButton, {},
                      documentGrid()->visualRect(documentGrid()->model()->index(1, 0)).center());
    // This save happens while the delete question is open, so the grid may be refreshed before the
    // Yes answer is acted on.
    dialogs().whileNextDialogIsOpen([&] {
        otherDesk.save(20);
        OtherDesk::letTheNoticeArrive();
    });
    dialogs().answer(Dialogs::Answer::Yes);
    press("JvXPButton19");
    EXPECT_EQ(documentCount(QStringLiteral("resimadi = 'Kira sözleşmesi'")), 1);
    // Only Makbuz, the row the question was asked about, is gone; Kira sözleşmesi survives the
    // refresh.
    EXPECT_EQ(documentCount(QStringLiteral("resimadi = 'Makbuz'")), 0);
}

}  // namespace
}  // namespace tamevo::test
