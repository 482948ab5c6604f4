// The report fonts, drawing prepared pages, and the report preview.
#include "reportengine/ReportFonts.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportPreview.h"

#include "support/PdfText.h"
#include "support/ScriptedDialogs.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tamevo::report {

using test::ScriptedDialogs;

// Times New Roman Tur resolves to Times New Roman when that family is installed, otherwise to
// Liberation Serif; Tahoma resolves to Tahoma or one of two other sans families.
TEST(ReportFontsTest, TemplateFamiliesMapToInstalledFonts)
{
    const bool hasTimes = QFontDatabase::families().contains(QStringLiteral("Times New Roman"));
    EXPECT_EQ(reportFontFamily(QStringLiteral("Times New Roman Tur")),
              hasTimes ? QStringLiteral("Times New Roman") : QStringLiteral("Liberation Serif"));
    const QString sans = reportFontFamily(QStringLiteral("Tahoma"));
    EXPECT_TRUE(sans == QLatin1String("Tahoma") || sans == QLatin1String("DejaVu Sans") ||
                sans == QLatin1String("Liberation Sans"))
        << sans.toStdString();
    // The QFont built for each template family must resolve, as QFontInfo reports it, to the
    // mapped family, bold and at 9 points.
    for (const QString& family :
         {QStringLiteral("Times New Roman Tur"), QStringLiteral("Tahoma")}) {
        const QFont font = reportFont(FontSpec{family, 9, true, 0});
        EXPECT_EQ(QFontInfo(font).family(), reportFontFamily(family));
        EXPECT_TRUE(QFontInfo(font).bold());
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 9);
    }
}

TEST(ReportFontsTest, WrapKeepsWordsWholeAndCutKeepsWhatFits)
{
    // A default FontSpec, so wrap, cut and width all measure with the same default font.
    const FontMeasurer measurer;
    const FontSpec font;
    const QString text = QStringLiteral(
        "Kasadan çıkan paranın açıklaması uzun olduğunda satırlara bölünür ve hiçbir kelime "
        "ortasından kesilmez");
    // Narrow enough that the sentence needs at least three lines.
    const double width = 40;
    const QStringList lines = measurer.wrap(text, font, width);
    ASSERT_GE(lines.size(), 3);
    // Each line fits and has no space at either end; joining with single spaces gives the text
    // back, so every break falls on one space.
    for (const QString& line : lines) {
        EXPECT_LE(measurer.width(line, font), width) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char(' ')));
    }
    EXPECT_EQ(lines.join(QLatin1Char(' ')), text);
    // Each line takes as many words as fit: the next word would not have.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString longer =
            lines[i] + QLatin1Char(' ') + lines[i + 1].section(QLatin1Char(' '), 0, 0);
        EXPECT_GT(measurer.width(longer, font), width);
    }
    // A word wider than the line breaks inside.
    const QString word = QStringLiteral("Çokuzunbirkelimeninsatırasığmadığıdurum");
    const QStringList broken = measurer.wrap(word, font, 20);
    EXPECT_GE(broken.size(), 2);
    EXPECT_EQ(broken.join(QString()), word);
    // A text that fits is left as it is, a space at its end included.
    EXPECT_EQ(measurer.wrap(QStringLiteral("Çay "), font, 40), QStringList{QStringLiteral("Çay ")});
    EXPECT_EQ(measurer.cut(QStringLiteral("Çay "), font, 40), QStringLiteral("Çay "));

    // cut gives the longest prefix that fits: one character more would be wider than 40.
    const QString cut = measurer.cut(text, font, width);
    EXPECT_TRUE(text.startsWith(cut));
    EXPECT_LE(measurer.width(cut, font), width);
    EXPECT_GT(measurer.width(text.left(cut.size() + 1), font), width);
    // Measures agree with the font's own.
    QFontMetricsF metrics(reportFont(font));
    const double ratio = metrics.horizontalAdvance(text) / metrics.height();
    EXPECT_NEAR(measurer.width(text, font) / measurer.lineHeight(font), ratio, ratio * 0.002);
}

// A 200 × 100 picture stretched into an 80 × 90 mm box with its proportions kept becomes 80 × 40
// mm at the box's top-left, covering x 10–90 and y 10–50 mm.
TEST(ReportPainterTest, PicturesKeepTheirProportionsAtTheTopLeft)
{
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(red.save(&buffer, "PNG"));
    }
    PreparedReport report;
    ItemStyle style;
    style.kind = ReportObject::Kind::Picture;
    style.stretchPicture = true;
    style.keepAspectRatio = true;
    style.picture = png;
    report.styles << style;
    // The box is placed at x 10 mm and y 10 mm, 80 wide and 90 high.
    report.pages.append(PreparedPage{{PreparedItem{0, 10, 10, 80, 90, {}}}, {}});

    // A4 at 4 dots per mm is 840 × 1188 pixels, all white before drawing.
    constexpr double kDotsPerMm = 4;
    QImage page(int(210 * kDotsPerMm), int(297 * kDotsPerMm), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        ReportPainter(report).drawPage(painter, 0, kDotsPerMm);
    }
    // Reads the pixel at a point given in millimetres.
    const auto at = [&](double x, double y) {
        return QColor(page.pixel(int(x * kDotsPerMm), int(y * kDotsPerMm)));
    };
    EXPECT_EQ(at(12, 12), QColor(Qt::red));
    EXPECT_EQ(at(88, 48), QColor(Qt::red));  // 80 mm wide, so 40 mm high
    // (50, 60) is below the picture's 50 mm bottom, and (5, 12) is left of the box.
    EXPECT_EQ(at(50, 60), QColor(Qt::white));
    EXPECT_EQ(at(5, 12), QColor(Qt::white));
}

// A prepared report of three pages, each with a title and five rows.
PreparedReport threePages()
{
    // On each page item 0 is the title at y 15, and items 1–5 are the rows at y 27, 34, 41, 48 and
    // 55; the find tests count on these item numbers.
    PreparedReport report;
    report.title = QStringLiteral("Deneme Raporu");
    ItemStyle text;
    text.objectName = QStringLiteral("Memo1");
    report.styles << text;
    for (int p = 1; p <= 3; ++p) {
        PreparedPage page;
        page.items << PreparedItem{0, 15, 15, 180, 6, QStringLiteral("SAYFA %1 BAŞLIĞI").arg(p)};
        for (int row = 1; row <= 5; ++row) {
            page.items << PreparedItem{0,   15, float(20 + row * 7),
                                       180, 6,  QStringLiteral("Hareket %1-%2").arg(p).arg(row)};
        }
        report.pages << page;
    }
    return report;
}

// The preview is shown at 900 × 700 before each test, so its scroll area and buttons have real
// sizes for clicks.
class ReportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preview.resize(900, 700);
        preview.show();
    }
    // The user's click on one of the preview's buttons.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A control of the preview, by its objectName.
    template <class T>
    T* part(const char* name)
    {
        // A missing control is recorded as a failure, and null is returned.
        T* found = preview.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Members are built in the order declared, so dialogs and report exist before the preview is
    // made from report.
    ScriptedDialogs dialogs;
    PreparedReport report = threePages();
    ReportPreview preview{report};
};

TEST_F(ReportPreviewTest, ZoomsInAndOut)
{
    // Starting at 100 percent, one zoom in gives 125 and two zoom outs give 75, steps of 25 here;
    // the scroll area's widget widens and narrows with the zoom.
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Norvane Rapor Önizleme"));
    EXPECT_EQ(preview.zoom(), 100);
    const int width = part<QScrollArea>("scrollArea")->widget()->width();
    click(part<QAbstractButton>("zoomInButton"));
    EXPECT_EQ(preview.zoom(), 125);
    EXPECT_EQ(part<QComboBox>("zoomBox")->currentText(), QStringLiteral("%125"));
    EXPECT_GT(part<QScrollArea>("scrollArea")->widget()->width(), width);
    click(part<QAbstractButton>("zoomOutButton"));
    click(part<QAbstractButton>("zoomOutButton"));
    EXPECT_EQ(preview.zoom(), 75);
    EXPECT_LT(part<QScrollArea>("scrollArea")->widget()->width(), width);
    // %200 chosen from the keyboard: down the list to it.
    const int target = part<QComboBox>("zoomBox")->findData(200);
    for (int i = 0; i < 20 && part<QComboBox>("zoomBox")->currentIndex() < target; ++i) {
        QTest::keyClick(part<QComboBox>("zoomBox"), Qt::Key_Down);
    }
    EXPECT_EQ(preview.zoom(), 200);
    // Zooming leaves the view on the first of three pages.
    EXPECT_EQ(part<QLabel>("pageLabel")->text(), QStringLiteral("Sayfa 1 / 3"));
}

TEST_F(ReportPreviewTest, FindsTextFromHitToHitThroughThePages)
{
    // Lower-case "hareket 2-" matches "Hareket 2-1", item 1 of page index 1; foundPage counts from
    // 0 while the label counts from 1.
    part<QLineEdit>("findEdit")->setText(QStringLiteral("hareket 2-"));
    ASSERT_TRUE(preview.findNext());
    EXPECT_EQ(preview.foundPage(), 1);
    EXPECT_EQ(preview.foundItem(), 1);
    EXPECT_EQ(part<QLabel>("pageLabel")->text(), QStringLiteral("Sayfa 2 / 3"));
    // The find button goes on to the next hit on the same page, "Hareket 2-2".
    click(part<QAbstractButton>("findButton"));
    EXPECT_EQ(preview.foundPage(), 1);
    EXPECT_EQ(preview.foundItem(), 2);

    part<QLineEdit>("findEdit")->setText(QStringLiteral("BAŞLIĞI"));
    // From page index 1, the next title hit is on page index 2; the one after that wraps to page 0
    // without a message.
    ASSERT_TRUE(preview.findNext());
    EXPECT_EQ(preview.foundPage(), 2);
    ASSERT_TRUE(preview.findNext());  // from the end back to the first page
    EXPECT_EQ(preview.foundPage(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    part<QLineEdit>("findEdit")->setText(QStringLiteral("yok böyle"));
    // With no hit, foundPage becomes -1 and one message names the text searched for.
    EXPECT_FALSE(preview.findNext());
    EXPECT_EQ(preview.foundPage(), -1);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("\"yok böyle\" bulunamadı.")});
}

// Find compares letters by the Turkish pairs: i with İ, ı with I, never i with I.
TEST(ReportPreviewFindTest, MatchesLettersByTheTurkishCasePairs)
{
    // "istanbul" and "İstanbul" find İSTANBUL but "Istanbul" does not; "isparta" misses ISPARTA
    // while "ısparta" finds it; "ILIK" finds ılık but "ilik" does not.
    ScriptedDialogs dialogs;
    PreparedReport report;
    report.styles << ItemStyle{};
    report.pages.append(PreparedPage{{PreparedItem{0, 15, 15, 180, 6, QStringLiteral("İSTANBUL")},
                                      PreparedItem{0, 15, 25, 180, 6, QStringLiteral("ISPARTA")},
                                      PreparedItem{0, 15, 35, 180, 6, QStringLiteral("ılık")}},
                                     {}});
    ReportPreview preview(report);
    const struct {
        const char* wanted;
        int item;  // -1: not found
    } cases[] = {{"istanbul", 0}, {"İstanbul", 0}, {"Istanbul", -1}, {"isparta", -1},
                 {"ısparta", 1},  {"ILIK", 2},     {"ilik", -1}};
    for (const auto& c : cases) {
        preview.findChild<QLineEdit*>(QStringLiteral("findEdit"))
            ->setText(QString::fromUtf8(c.wanted));
        // findNext is true exactly when an item is expected, and foundItem is -1 on a miss.
        EXPECT_EQ(preview.findNext(), c.item >= 0) << c.wanted;
        EXPECT_EQ(preview.foundItem(), c.item) << c.wanted;
    }
}

TEST_F(ReportPreviewTest, SavesAsPdfAndOpensASavedReport)
{
    QTemporaryDir dir;
    // The chosen path has no extension, yet the file is written as rapor.pdf.
    const QString pdf = dir.filePath(QStringLiteral("rapor"));
    dialogs.choosePath(pdf);
    click(part<QAbstractButton>("saveButton"));
    const QString text = test::pdfText(pdf + QStringLiteral(".pdf"));
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(text.contains(QStringLiteral("SAYFA %1 BAŞLIĞI").arg(p))) << text.toStdString();
    }
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);  // one form feed after each page

    // The pages written are shown as the save goes; the user may stop it.
    ASSERT_EQ(dialogs.progresses().size(), 1u);
    EXPECT_TRUE(dialogs.progresses()[0].cancellable);
    EXPECT_EQ(dialogs.progresses()[0].lastStep, QStringLiteral("Sayfa 2 / 3 yazıldı"));

    // An empty chosen path stands for a cancelled save dialog, so the folder still holds only the
    // first file.
    dialogs.choosePath({});  // cancelled: nothing written
    click(part<QAbstractButton>("saveButton"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // Stopped after its first page: no file, and nothing said.
    dialogs.choosePath(dir.filePath(QStringLiteral("yarim.pdf")));
    // Cancelling the progress at step 1 leaves no partial file and shows no message.
    dialogs.cancelNextProgressAt(1);
    click(part<QAbstractButton>("saveButton"));
    EXPECT_TRUE(dialogs.progresses().back().cancelled);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Open hands the chosen file to the default program.
    dialogs.choosePath(pdf + QStringLiteral(".pdf"));
    click(part<QAbstractButton>("openButton"));
    EXPECT_EQ(dialogs.last()->kind, QStringLiteral("default-program"));
    EXPECT_EQ(dialogs.last()->text, pdf + QStringLiteral(".pdf"));

    // A path inside a folder that does not exist ends in an error message naming that path.
    dialogs.choosePath(dir.filePath(QStringLiteral("yok/rapor.pdf")));
    dialogs.expectError(QStringLiteral("yok/rapor.pdf"));
    click(part<QAbstractButton>("saveButton"));  // a folder that is not there
    EXPECT_EQ(dialogs.last()->kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.last()->icon, Dialogs::Icon::Error);
}

// The save dialog proposes a name made of the book, the report and its day; a file of the
// chosen name is replaced only after "Evet" (not the default), and "Hayır" brings the dialog
// back with that name.
TEST_F(ReportPreviewTest, SavingOverAFileAsksBeforeReplacingIt)
{
    // The same first and last day give a single date in the proposed name.
    report.subject = {QStringLiteral("K01"), QStringLiteral("Günlük Kasa Raporu"),
                      QDate(2021, 3, 5), QDate(2021, 3, 5)};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("önceki rapor");
    earlier.close();
    const auto content = [&pdf] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The scripted order: the existing pdf is chosen, the replace question is answered No, the
    // dialog comes back and the empty path cancels it, so the old content stays.
    dialogs.choosePath(pdf);
    dialogs.answer(Dialogs::Answer::No);
    dialogs.choosePath({});
    click(part<QAbstractButton>("saveButton"));
    EXPECT_EQ(content(), QByteArray("önceki rapor"));
    QStringList proposed;
    for (const ScriptedDialogs::Shown& shown : dialogs.shown()) {
        if (shown.kind == QLatin1String("save")) {
            proposed << shown.text;
        }
    }
    // The first save dialog proposes the subject's name in the home folder, and the second
    // proposes the path just refused.
    EXPECT_EQ(proposed,
              (QStringList{QDir(QDir::homePath())
                               .filePath(QStringLiteral("K01_Günlük_Kasa_Raporu_2021-03-05.pdf")),
                           pdf}));
    ASSERT_EQ(dialogs.questions().size(), 1);
    // The question names the file with native separators.
    EXPECT_TRUE(dialogs.questions()[0].contains(QDir::toNativeSeparators(pdf)));
    EXPECT_EQ(dialogs.last()->kind, QStringLiteral("save"));

    // This time Yes replaces the earlier file with a PDF.
    dialogs.choosePath(pdf);
    dialogs.answer(Dialogs::Answer::Yes);
    click(part<QAbstractButton>("saveButton"));
    EXPECT_TRUE(content().startsWith("%PDF"));
    const auto question =
        std::find_if(dialogs.shown().begin(), dialogs.shown().end(),
                     [](const auto& s) { return s.kind == QLatin1String("question"); });
    ASSERT_NE(question, dialogs.shown().end());
    // The replace question's default answer is No.
    EXPECT_EQ(question->defaultAnswer, Dialogs::Answer::No);
}

// The preview opens within the screen's free area, whatever the screen, and its page box and
// page buttons go to a page.
TEST_F(ReportPreviewTest, FitsTheScreenAndGoesToAPage)
{
    // A new preview is shown without the fixture's resize, so its own opening size is what gets
    // checked.
    ReportPreview fresh(report);
    fresh.show();
    ASSERT_NE(fresh.screen(), nullptr);
    const QRect free = fresh.screen()->availableGeometry();
    EXPECT_TRUE(free.contains(fresh.frameGeometry()))
        << fresh.frameGeometry().width() << "x" << fresh.frameGeometry().height() << " in "
        << free.width() << "x" << free.height();
    // At most 980 × 900, whatever the screen.
    EXPECT_LE(fresh.width(), 980);
    EXPECT_LE(fresh.height(), 900);

    auto* box = part<QSpinBox>("pageBox");
    // The page box counts from 1, so its maximum is the page count of 3, while currentPage counts
    // from 0.
    EXPECT_EQ(box->maximum(), 3);
    box->setFocus();
    // Ctrl+A selects the box's text so typing 3 replaces it, and Return goes to the third page.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_3);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(part<QLabel>("pageLabel")->text(), QStringLiteral("Sayfa 3 / 3"));
    click(part<QAbstractButton>("previousPageButton"));
    EXPECT_EQ(preview.currentPage(), 1);
    // Previous moves to page index 1, and the box follows to 2.
    EXPECT_EQ(box->value(), 2);
    click(part<QAbstractButton>("nextPageButton"));
    click(part<QAbstractButton>("nextPageButton"));  // the last page stays the last
    EXPECT_EQ(preview.currentPage(), 2);
}

}  // namespace tamevo::report
