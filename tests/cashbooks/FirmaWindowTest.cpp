// The registry window firmaF driven headless through its controls, and the entry
// screen's three ways into it.
#include "data/Dataset.h"
#include "widgets/DatasetModel.h"
#include "entry/GirisWindow.h"
#include "data/ServerSettings.h"
#include "data/Session.h"
#include "cashbooks/FirmaWindow.h"
#include "cashbooks/Registry.h"

#include "support/ProgramFixture.h"

#include <QBrush>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace tamevo;
using tamevo::test::ProgramTest;
using Answer = Dialogs::Answer;

namespace {

// Counts the Return keys that reach the object it watches.
class KeySpy : public QObject {
public:
    // Starts at zero; the test reads it after sending keys, expecting 0 while only the field edits
    // get Return and 1 once an ordinary line edit does.
    int returns = 0;
    // Only counts and returns false, so the event goes on as if no filter were installed.
    // Installed on the panel, it sees a key press only when a child left it unaccepted and Qt
    // passed it up to the parent.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is checked first because the cast to QKeyEvent is valid only for key events.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            ++returns;
        }
        return false;
    }
};

}  // namespace

// Each test starts from the program's entry screen with the registry window firmaF in hand and the
// year box set to 2021, so books created or saved here land in the 2021 copies, e.g.
// Data/K012021.mdb.
class FirmaWindowTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Looked up after the base SetUp, which builds the program whose windows are searched.
        window = windowNamed<TfirmaF>("firmaF");
        // The year typed here decides which year's database a save on the registry reaches; tests
        // that need a missing year retype it.
        retype(control<QLineEdit>("girisF", "yilEdit"), QStringLiteral("2021"));
    }

    // The session dataset behind the registry window; its state (Insert, Edit, Browse) is what the
    // tests check after each click.
    Dataset& firma() { return session().FirmaTakip; }

    // How an error names a book's year that has no database: its file, or its schema on the
    // server.
    static QString missingBookName(const QString& code, int year)
    {
        // For code "K01" and 2024 this gives "K012024.mdb" in file runs, and the schema name from
        // cashBookSchemaName in server runs.
        return tamevo::test::testsOnServer() ? cashBookSchemaName(code, year)
                                             : QStringLiteral("%1%2.mdb").arg(code).arg(year);
    }

    // A cash book created through the window: "YENİ KASA EKLE", title and code typed,
    // "KAYDET" and Yes.
    void createThroughWindow(const QString& code, const QString& title)
    {
        // This entry-screen button opens firmaF with a new record already in Insert state and the
        // code field unlocked, as the code-field test shows.
        click(control<QAbstractButton>("girisF", "JvXPButton1"));
        typeKeys(control<QLineEdit>("firmaF", "firma_unvani_1"), title);
        typeKeys(control<QLineEdit>("firmaF", "firma_kodu"), code);
        // The answer is queued before the click because the question is asked while the save runs.
        dialogs().answer(Answer::Yes);
        click(control<QAbstractButton>("firmaF", "kaydetBut"));
    }

    // Scans every label of the window for the one whose buddy is the given widget; an empty string
    // means no label names it.
    QString labelFor(QWidget* buddy)
    {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() == buddy) {
                return label->text();
            }
        }
        return {};
    }

    // The registry grid's model and the eleven edits of the upper panel, in their order.
    QAbstractItemModel* gridModel() { return control<QTableView>("firmaF", "DBGrid1")->model(); }
    // Built afresh on each call, in the upper panel's order, which the caption, length and
    // tab-order checks all compare by index.
    QList<QLineEdit*> fieldEdits()
    {
        QList<QLineEdit*> edits;
        for (const char* field : {"firma_unvani_1", "firma_adresi_1", "adres_semt", "adres_sehir",
                                  "telefon1_no", "telefon2_no", "vergi_dairesi", "vergi_no",
                                  "fax_no", "firma_irtibat_kisi", "firma_kodu"}) {
            edits << control<QLineEdit>("firmaF", field);
        }
        return edits;
    }

    // Set in SetUp; null only before it runs.
    TfirmaF* window = nullptr;
};

TEST_F(FirmaWindowTest, TheWindowHasItsCaptionsFieldsButtonsGridAndMenu)
{
    // The registry window is expected at index 7 of the program's window list.
    EXPECT_EQ(program->windows().at(7), window);
    EXPECT_EQ(window->objectName(), QStringLiteral("firmaF"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Norvane Tamevo Programı - Kasa Bilgileri"));
    EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("upperPanel"))->title(),
              QStringLiteral("KAYITLI KASA BİLGİLERİ"));

    // One row per field edit, in the same order as fieldEdits(), pairing each with its caption and
    // its maximum length.
    const struct {
        const char* caption;
        const char* field;
        int maxLength;
    } fields[] = {
        {"Kasa Adı", "firma_unvani_1", 100},
        {"Adresi", "firma_adresi_1", 100},
        {"İlçe", "adres_semt", 30},
        {"Şehir", "adres_sehir", 30},
        {"Telefon", "telefon1_no", 15},
        {"Tel 2", "telefon2_no", 15},
        {"Vergi D.", "vergi_dairesi", 30},
        {"Vergi No:", "vergi_no", 16},
        {"Faks", "fax_no", 15},
        {"İrtibat", "firma_irtibat_kisi", 50},
        {"Kasa Kodu", "firma_kodu", 12},
    };
    // Guards the loop below, which indexes both lists up to 10.
    ASSERT_EQ(fieldEdits().size(), 11);
    for (int i = 0; i < 11; ++i) {
        QLineEdit* edit = fieldEdits()[i];
        EXPECT_EQ(edit->objectName(), QString::fromLatin1(fields[i].field));
        EXPECT_EQ(labelFor(edit), QString::fromUtf8(fields[i].caption));
        EXPECT_EQ(edit->maxLength(), fields[i].maxLength) << fields[i].field;
    }
    // Enter and Tab go from the title to the code, then to the buttons.
    const auto nextTabStop = [](QWidget* w) {
        // Steps along the focus chain past widgets whose policy lacks TabFocus, so labels and
        // frames are skipped.
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // Compares the ten adjacent pairs, title to address and on to the code field.
    for (int i = 0; i + 1 < 11; ++i) {
        EXPECT_EQ(nextTabStop(fieldEdits()[i]), fieldEdits()[i + 1]) << i;
    }
    // From the last field, the code, the next stop is the first button.
    EXPECT_EQ(nextTabStop(control<QLineEdit>("firmaF", "firma_kodu")),
              control<QAbstractButton>("firmaF", "secButton"));
    // Enter is taken by every field (to move on, as Tab does) and never reaches the panel,
    // where an edit without that rule lets it go.
    QWidget* panel = window->findChild<QGroupBox*>(QStringLiteral("upperPanel"));
    // A Return that an edit accepts never reaches the panel, so a count of zero after all eleven
    // edits shows each of them takes the key.
    KeySpy spy;
    panel->installEventFilter(&spy);
    for (QLineEdit* edit : fieldEdits()) {
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(spy.returns, 0);
    // A default line edit does not accept Return, so its key press rises to the panel and the
    // count becomes 1; this shows the spy does see keys that escape.
    auto* plain = new QLineEdit(panel);
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(spy.returns, 1);
    // Removed so the extra edit does not stay in the window's controls.
    delete plain;

    const QStringList buttons{control<QAbstractButton>("firmaF", "secButton")->text(),
                              control<QAbstractButton>("firmaF", "yeniButton")->text(),
                              control<QAbstractButton>("firmaF", "vazgecBut")->text(),
                              control<QAbstractButton>("firmaF", "kaydetBut")->text(),
                              control<QAbstractButton>("firmaF", "kapatBut")->text()};
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("KASAYI SEÇ"), QStringLiteral("YENİ KASA AÇ"),
                                    QStringLiteral("VAZGEÇ"), QStringLiteral("KAYDET"),
                                    QStringLiteral("KAPAT")}));

    EXPECT_EQ(gridModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kasa Kodu"));
    EXPECT_EQ(gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kasa Adı"));
    EXPECT_EQ(control<QTableView>("firmaF", "DBGrid1")->editTriggers(),
              QAbstractItemView::NoEditTriggers);

    // Each entry becomes "text|shortcut", with separators skipped; PortableText gives forms such
    // as "Ctrl+Alt+Y", and an action without a shortcut ends in a bare "|".
    QStringList entries;
    for (QAction* action : control<QMenu>("firmaF", "PopupMenu1")->actions()) {
        if (!action->isSeparator()) {
            entries << action->text() + QLatin1Char('|') +
                           action->shortcut().toString(QKeySequence::PortableText);
        }
    }
    EXPECT_EQ(entries, (QStringList{
                           QStringLiteral("Seç|F2"),
                           QStringLiteral("Kapat|F10"),
                           QStringLiteral("Tek Kasanın Yedeğini Al|Ctrl+Alt+Y"),
                           QStringLiteral("Tek Kasayı Yedekten Geri Yükle|"),
                           QStringLiteral("Tüm Kasaların Yedeğini Al|Ctrl+Alt+T"),
                           QStringLiteral("Tüm Kasaları Yedekten Geri Yükle|"),
                           QStringLiteral("Kasa Firmasını Sil|"),
                       }));
}

TEST_F(FirmaWindowTest, TheCodeFieldIsReadOnlyUntilANewCashBookIsStarted)
{
    // Before any new record the code of a stored cash book cannot be typed over.
    EXPECT_TRUE(control<QLineEdit>("firmaF", "firma_kodu")->isReadOnly());
    EXPECT_FALSE(window->isCodeUnlocked());

    // Starting a new cash book from the entry screen shows firmaF in Insert state and lifts the
    // read-only rule.
    click(control<QAbstractButton>("girisF", "JvXPButton1"));
    EXPECT_TRUE(isShown("firmaF"));
    EXPECT_EQ(firma().state(), DatasetState::Insert);
    EXPECT_FALSE(control<QLineEdit>("firmaF", "firma_kodu")->isReadOnly());

    // Only letters A-Z, a-z and digits type; twelve characters at most.
    typeKeys(control<QLineEdit>("firmaF", "firma_kodu"), QStringLiteral("k-01 Ş"));
    // From "k-01 Ş" the hyphen, the space and the Turkish letter are refused, leaving "k01".
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_kodu")->text(), QStringLiteral("k01"));
    // Turkish letters and punctuation are each refused on their own as well.
    for (const QString& key : {QStringLiteral("ç"), QStringLiteral("İ"), QStringLiteral("ı"),
                               QStringLiteral("."), QStringLiteral("/")}) {
        typeKeys(control<QLineEdit>("firmaF", "firma_kodu"), key);
    }
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_kodu")->text(), QStringLiteral("k01"));
    // The edit is bound to the record, so the dataset field holds what the filter let through.
    EXPECT_EQ(firma().value(QStringLiteral("firma_kodu")).toString(), QStringLiteral("k01"));
    // Ten letters on three make thirteen; the limit of twelve drops the last one, "J".
    typeKeys(control<QLineEdit>("firmaF", "firma_kodu"), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_kodu")->text(), QStringLiteral("k01ABCDEFGHI"));
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_kodu")->text().size(), 12);
    // Backspace passes the key filter, so editing keys still work on the code.
    QTest::keyClick(control<QLineEdit>("firmaF", "firma_kodu"), Qt::Key_Backspace);
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_kodu")->text(), QStringLiteral("k01ABCDEFGH"));

    // Cancelling, hiding and showing again do not lock it.
    dialogs().answer(Answer::Yes);
    // VAZGEÇ asks first; the Yes queued above lets it cancel.
    click(control<QAbstractButton>("firmaF", "vazgecBut"));
    click(control<QAbstractButton>("firmaF", "kapatBut"));
    // The list button of the entry screen shows the same window again, and the code field stays
    // unlocked.
    click(control<QAbstractButton>("girisF", "JvXPButton2"));
    EXPECT_FALSE(control<QLineEdit>("firmaF", "firma_kodu")->isReadOnly());
}

TEST_F(FirmaWindowTest, ANewCashBookIsCreatedThroughTheWindow)
{
    createThroughWindow(QStringLiteral("K01"), QStringLiteral("Merkez"));
    // One question is asked, and only once, for the whole save.
    EXPECT_EQ(dialogs().questions(),
              QStringList{QStringLiteral("Değişiklikler kayıt edilecektir. Eminmisiniz?")});
    // The new cash book gets a database for the year in the year box, holding the typed title.
    EXPECT_TRUE(databaseExists(QStringLiteral("Data/K012021.mdb")));
    EXPECT_EQ(queryValue(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT firma_unvani_1 FROM firma"))
                  .toString(),
              QStringLiteral("Merkez"));
    EXPECT_EQ(firma().state(), DatasetState::Browse);
    EXPECT_EQ(gridModel()->rowCount(), 1);
    EXPECT_EQ(gridModel()->index(0, 0).data().toString(), QStringLiteral("K01"));
    // Creating the book leaves the ledger connection closed.
    EXPECT_FALSE(session().kasaConnection.isOpen());

    // The same again: the three-line message, no second record.
    dialogs().clear();
    // A second record with the same code is refused with the message, and the dataset stays in
    // Insert, so nothing is stored twice.
    createThroughWindow(QStringLiteral("K01"), QStringLiteral("Merkez"));
    EXPECT_EQ(dialogs().messages(), QStringList{kRegistryBookExists});
    EXPECT_EQ(firma().state(), DatasetState::Insert);
    dialogs().answer(Answer::Yes);
    click(control<QAbstractButton>("firmaF", "vazgecBut"));
    EXPECT_EQ(gridModel()->rowCount(), 1);
}

TEST_F(FirmaWindowTest, SavingAnUntouchedNewRecordAsksNothing)
{
    // Shown directly, so the new record below comes from the window's own button rather than the
    // entry screen.
    window->show();
    click(control<QAbstractButton>("firmaF", "yeniButton"));
    click(control<QAbstractButton>("firmaF", "kaydetBut"));
    EXPECT_TRUE(dialogs().shown().empty());
    // An untouched new record is neither saved nor asked about; it stays in Insert.
    EXPECT_EQ(firma().state(), DatasetState::Insert);
    // Cancelling it asks nothing either and leaves it.
    click(control<QAbstractButton>("firmaF", "vazgecBut"));
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(firma().state(), DatasetState::Insert);
}

TEST_F(FirmaWindowTest, TypingIntoAFieldEditsTheRecordAndSavingReachesTheWorkingYearsCopy)
{
    createThroughWindow(QStringLiteral("K01"), QStringLiteral("Merkez"));
    dialogs().clear();
    type(control<QLineEdit>("firmaF", "telefon1_no"), QStringLiteral("0312 555 44 33"));
    // A keystroke in any bound field puts the stored record into Edit.
    EXPECT_EQ(firma().state(), DatasetState::Edit);
    dialogs().answer(Answer::Yes);
    click(control<QAbstractButton>("firmaF", "kaydetBut"));
    EXPECT_EQ(firma().state(), DatasetState::Browse);
    EXPECT_EQ(queryValue(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT telefon1_no FROM firma"))
                  .toString(),
              QStringLiteral("0312 555 44 33"));

    // With the year box on a year without a database: the registry keeps the change and the
    // error names the file.
    retype(control<QLineEdit>("girisF", "yilEdit"), QStringLiteral("2024"));
    // With 2024 in the year box there is no database to reach, so the save must report the missing
    // year's book.
    type(control<QLineEdit>("firmaF", "fax_no"), QStringLiteral("0312 555 44 30"));
    dialogs().answer(Answer::Yes);
    // The error is announced before the click that raises it.
    dialogs().expectError(missingBookName(QStringLiteral("K01"), 2024));
    click(control<QAbstractButton>("firmaF", "kaydetBut"));
    ASSERT_NE(dialogs().last(), nullptr);
    EXPECT_EQ(dialogs().last()->icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs().last()->text.contains(missingBookName(QStringLiteral("K01"), 2024)));
    // No database is created for the missing year, yet the registry in Genel.mdb has the new fax
    // number.
    EXPECT_FALSE(databaseExists(QStringLiteral("Data/K012024.mdb")));
    EXPECT_EQ(
        queryValue(QStringLiteral("AnaData/Genel.mdb"), QStringLiteral("SELECT fax_no FROM firma"))
            .toString(),
        QStringLiteral("0312 555 44 30"));
}

TEST_F(FirmaWindowTest, PickingACashBookFillsTheEntryScreen)
{
    // Three cash books written straight into the registry before the list is opened, so the grid
    // reads them on showing.
    execute(
        QStringLiteral("AnaData/Genel.mdb"),
        {QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES ('K01', 'Merkez')"),
         QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES ('K02', 'Şube')"),
         QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES ('K03', 'Depo')")});
    click(control<QAbstractButton>("girisF", "JvXPButton2"));
    ASSERT_TRUE(isShown("firmaF"));
    ASSERT_EQ(gridModel()->rowCount(), 3);

    // Alternate rows are tinted.
    const auto background = [this](int row) {
        return gridModel()->index(row, 0).data(Qt::BackgroundRole);
    };
    EXPECT_TRUE(background(0).isValid());
    EXPECT_FALSE(background(1).isValid());
    EXPECT_TRUE(background(2).isValid());

    // Selecting a grid row moves the dataset's current record, and the upper panel follows it.
    control<QTableView>("firmaF", "DBGrid1")->selectRow(1);
    EXPECT_EQ(firma().currentIndex(), 1);
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_unvani_1")->text(), QStringLiteral("Şube"));
    // Choosing copies the code to the entry screen's code box and the title to Label1, then hides
    // the registry.
    click(control<QAbstractButton>("firmaF", "secButton"));
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QStringLiteral("K02"));
    EXPECT_EQ(control<QLabel>("girisF", "Label1")->text(), QStringLiteral("Şube"));
    EXPECT_FALSE(isShown("firmaF"));

    // A double click on the code box opens the list on the same cash book; "Seç" picks.
    QTest::mouseDClick(control<QLineEdit>("girisF", "firmaedit"), Qt::LeftButton);
    ASSERT_TRUE(isShown("firmaF"));
    EXPECT_EQ(firma().currentIndex(), 1);
    control<QTableView>("firmaF", "DBGrid1")->selectRow(2);
    // The menu action Se1 chooses just as the button does.
    control<QAction>("firmaF", "Se1")->trigger();
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QStringLiteral("K03"));
    EXPECT_EQ(control<QLabel>("girisF", "Label1")->text(), QStringLiteral("Depo"));
    EXPECT_FALSE(isShown("firmaF"));

    // A double click on a row of the grid picks it too; the year box opens the list as well.
    QTest::mouseDClick(control<QLineEdit>("girisF", "yilEdit"), Qt::LeftButton);
    ASSERT_TRUE(isShown("firmaF"));
    // Gives the grid a real size so the cell below has a rectangle to click in.
    window->resize(640, 620);
    const QRect cell =
        control<QTableView>("firmaF", "DBGrid1")->visualRect(gridModel()->index(0, 1));
    // The single click first selects row 0; the double click then picks that row.
    QTest::mouseClick(control<QTableView>("firmaF", "DBGrid1")->viewport(), Qt::LeftButton, {},
                      cell.center());
    QTest::mouseDClick(control<QTableView>("firmaF", "DBGrid1")->viewport(), Qt::LeftButton, {},
                       cell.center());
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QStringLiteral("K01"));
    EXPECT_EQ(control<QLabel>("girisF", "Label1")->text(), QStringLiteral("Merkez"));
    EXPECT_FALSE(isShown("firmaF"));
}

TEST_F(FirmaWindowTest, AnUnknownCodeOnTheEntryScreenStartsARecordWithThatCode)
{
    // K07 is in no record of the registry, which this test leaves empty.
    auto* code = control<QLineEdit>("girisF", "firmaedit");
    retype(code, QStringLiteral("K07"));
    // Yes is queued for the question the focus loss asks.
    dialogs().answer(Answer::Yes);
    // Tab out of the code box: the focus leaves it for the next control.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(code, &leaving);
    EXPECT_EQ(dialogs().questions(),
              QStringList{QStringLiteral(
                  "Firma Kodunu yalnış girdiniz!\n\rYeni firma oluşturmak istermisiniz?")});
    EXPECT_TRUE(isShown("firmaF"));
    EXPECT_EQ(firma().state(), DatasetState::Insert);
    EXPECT_EQ(control<QLineEdit>("firmaF", "firma_kodu")->text(), QStringLiteral("K07"));
    // This way does not unlock the code field.
    EXPECT_TRUE(control<QLineEdit>("firmaF", "firma_kodu")->isReadOnly());

    typeKeys(control<QLineEdit>("firmaF", "firma_unvani_1"), QStringLiteral("Yeni Şube"));
    dialogs().answer(Answer::Yes);
    click(control<QAbstractButton>("firmaF", "kaydetBut"));
    // Saving it creates the book's database for 2021.
    EXPECT_TRUE(databaseExists(QStringLiteral("Data/K072021.mdb")));
    EXPECT_EQ(firma().state(), DatasetState::Browse);
}

TEST_F(FirmaWindowTest, ClosingKeepsPendingChangesAndDeletingRemovesTheRecordOnly)
{
    createThroughWindow(QStringLiteral("K01"), QStringLiteral("Merkez"));
    dialogs().clear();
    type(control<QLineEdit>("firmaF", "adres_sehir"), QStringLiteral("Bursa"));
    // Closing the window neither saves nor cancels: the record stays in Edit with the typed city.
    click(control<QAbstractButton>("firmaF", "kapatBut"));
    EXPECT_FALSE(isShown("firmaF"));
    EXPECT_EQ(firma().state(), DatasetState::Edit);
    click(control<QAbstractButton>("girisF", "JvXPButton2"));
    // Reopened, the unsaved city is still there.
    EXPECT_EQ(control<QLineEdit>("firmaF", "adres_sehir")->text(), QStringLiteral("Bursa"));
    // The menu action Kapat1 hides the window the same way.
    control<QAction>("firmaF", "Kapat1")->trigger();
    EXPECT_FALSE(isShown("firmaF"));
    window->show();

    dialogs().answer(Answer::Yes);
    // VAZGEÇ with Yes drops the unsaved city, returning to the stored record, which had none.
    click(control<QAbstractButton>("firmaF", "vazgecBut"));
    EXPECT_TRUE(control<QLineEdit>("firmaF", "adres_sehir")->text().isEmpty());

    // Deleting while a new record is being inserted cancels the insertion.
    click(control<QAbstractButton>("firmaF", "yeniButton"));
    typeKeys(control<QLineEdit>("firmaF", "firma_unvani_1"), QStringLiteral("Taslak"));
    dialogs().answer(Answer::Yes);
    // With a new record pending, the delete action with Yes only cancels the insertion, leaving
    // the one stored row.
    control<QAction>("firmaF", "KSil1")->trigger();
    EXPECT_EQ(firma().state(), DatasetState::Browse);
    EXPECT_EQ(gridModel()->rowCount(), 1);

    // No to the delete question keeps the record.
    dialogs().answer(Answer::No);
    control<QAction>("firmaF", "KSil1")->trigger();
    EXPECT_EQ(gridModel()->rowCount(), 1);
    dialogs().answer(Answer::Yes);
    // Yes removes the registry record, while the cash book's database file stays on disk.
    control<QAction>("firmaF", "KSil1")->trigger();
    EXPECT_EQ(gridModel()->rowCount(), 0);
    EXPECT_EQ(queryValue(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT count(*) FROM firma"))
                  .toInt(),
              0);
    EXPECT_TRUE(databaseExists(QStringLiteral("Data/K012021.mdb")));
}

TEST_F(FirmaWindowTest, APastedCodeIsCheckedBeforeItIsStored)
{
    createThroughWindow(QStringLiteral("K01"), QStringLiteral("Merkez"));
    dialogs().clear();
    QLineEdit* code = control<QLineEdit>("firmaF", "firma_kodu");
    // The key filter lets the paste shortcut through, as it does the edit's context menu.
    code->setFocus();
    // Select all, so the paste replaces "K01" instead of adding to it.
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    // "../x" holds characters the key filter refuses, yet a paste is not typing and goes straight
    // into the edit and the record.
    QGuiApplication::clipboard()->setText(QStringLiteral("../x"));
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(code->text(), QStringLiteral("../x"));
    ASSERT_EQ(firma().state(), DatasetState::Edit);

    dialogs().answer(Answer::Yes);
    click(control<QAbstractButton>("firmaF", "kaydetBut"));
    // The save refuses the code with the message, keeps the record in Edit and leaves the stored
    // code as "K01".
    EXPECT_EQ(dialogs().messages(), QStringList{kRegistryBadCode});
    EXPECT_EQ(firma().state(), DatasetState::Edit);
    EXPECT_EQ(queryValue(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT firma_kodu FROM firma"))
                  .toString(),
              QStringLiteral("K01"));
    // Nothing beginning with "x" appears in the test folder, where a book path built from "../x"
    // under Data would end up.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("x*")}), QStringList());

    // Corrected, it is stored and reaches the working year's copy.
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    typeKeys(code, QStringLiteral("K09"));
    dialogs().answer(Answer::Yes);
    // That cash book has no database yet.
    dialogs().expectError(missingBookName(QStringLiteral("K09"), 2021));
    click(control<QAbstractButton>("firmaF", "kaydetBut"));
    // Despite the error about the missing database, the registry record is stored and back in
    // Browse.
    EXPECT_EQ(firma().state(), DatasetState::Browse);
}

// A registry an older program left with two records of one name spelled otherwise: the
// program names them when it starts, and neither is opened as the other.
class FirmaTwinsTest : public ProgramTest {
protected:
    // Registered before the program starts, so its startup check finds both records.
    void beforeProgram() override
    {
        registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
        // The code differs from the one above only in letter case.
        registerCashBook(QStringLiteral("k01"), QStringLiteral("Şube"));
    }
};

TEST_F(FirmaTwinsTest, TwinsAreNamedAtStartAndNotOpened)
{
    // At start the program names the pair in a single message.
    EXPECT_EQ(dialogs().messages(),
              QStringList{codeTwinsMessage({{QStringLiteral("K01"), QStringLiteral("k01")}})});
    dialogs().clear();
    enter(QStringLiteral("k01"), QStringLiteral("2021"));
    // Entering either twin is refused with its own message: the entry screen stays, the ledger
    // does not open, and no 2021 database for K01 is created.
    EXPECT_EQ(dialogs().messages(), QStringList{kCodeTwinOpened});
    EXPECT_TRUE(isShown("girisF"));
    EXPECT_FALSE(isShown("kasaRF"));
    EXPECT_FALSE(databaseExists(QStringLiteral("Data/K012021.mdb")));
}
