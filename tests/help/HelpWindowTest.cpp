#include "data/ProgramFolder.h"
#include "help/YardimWindow.h"
#include "ledger/KasaRWindow.h"

#include "support/PdfText.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

using namespace tamevo;
using tamevo::test::ProgramTest;

class HelpWindowTest : public ProgramTest {
protected:
    void writeTopic(const char* name, const QByteArray& text)
    {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A window in front with the keyboard's focus, as the user's click leaves it.
    void activate(QWidget* window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
    }
    // A key to whatever has the focus in the active window.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                 : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    QString helpText() { return control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(); }
};

// The user manual as the build makes it, in the test's program folder, and the manual
// viewer's library where the build puts it.
class ManualTest : public HelpWindowTest {
protected:
    void beforeProgram() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAMEVO_MANUAL_PDF), manual()));
        setProgramFolders({folder(), folder(), false, QStringLiteral(TAMEVO_PROGRAM_FOLDER)});
    }
    QString manual() const { return path(QStringLiteral("TamevoYardim.pdf")); }
    bool openedOutside()
    {
        return std::any_of(dialogs().shown().begin(), dialogs().shown().end(), [](const auto& s) {
            return s.kind == QLatin1String("default-program");
        });
    }
    // Whether the viewer's pages show some of page `page` (1-based); the pages are alike, so
    // each takes the same share of the scroll range.
    bool pageInView(int page, int pageCount)
    {
        const QScrollBar* bar =
            control<QAbstractScrollArea>("kilavuzF", "pdfView")->verticalScrollBar();
        const double span = double(bar->maximum() + bar->pageStep()) / pageCount;
        return (page - 1) * span < bar->value() + bar->pageStep() && page * span > bar->value();
    }
    // The manual's pages as pdftotext reads them, in lower case.
    static QStringList manualPages()
    {
        QStringList pages =
            test::pdfText(QStringLiteral(TAMEVO_MANUAL_PDF)).toLower().split(QLatin1Char('\f'));
        pages.removeLast();  // after the last page's form feed
        return pages;
    }
};

TEST_F(HelpWindowTest, TopicsLoadFromTheirFilesAndAMissingFileKeepsTheText)
{
    writeTopic("ygiris", "Giriş yardımı");
    writeTopic("ykasa", "Kasa yardımı\tsekme");
    click(control<QAbstractButton>("girisF", "tfXPButton1"));
    EXPECT_TRUE(isShown("yardimF"));
    EXPECT_EQ(control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(),
              QStringLiteral("Giriş yardımı"));

    // From the ledger: the ledger's topic, the version text, the list left as it was.
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    enter(QStringLiteral("K01"), QStringLiteral("2021"));
    click(control<QAbstractButton>("kasaRF", "helpButton"));
    EXPECT_EQ(control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(),
              QStringLiteral("Kasa yardımı\tsekme"));
    EXPECT_EQ(control<QComboBox>("yardimF", "ComboBox1")->currentText(),
              QStringLiteral("Giriş ve Yedekleme İşlemleri Kullanımı"));
    EXPECT_EQ(windowNamed<TyardimF>("yardimF")->statusPanelText(2),
              QStringLiteral(" Version: 3.4 Guncelleme: 0"));

    ASSERT_TRUE(QFile::remove(path(QStringLiteral("ygiris"))));
    // Choosing the entry topic again, from the other one: its file is gone, the text stays.
    choose(control<QComboBox>("yardimF", "ComboBox1"),
           QStringLiteral("Kasa İşlemlerinin Kullanımı"));
    choose(control<QComboBox>("yardimF", "ComboBox1"),
           QStringLiteral("Giriş ve Yedekleme İşlemleri Kullanımı"));
    EXPECT_EQ(control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(),
              QStringLiteral("Kasa yardımı\tsekme"));
    click(control<QAbstractButton>("yardimF", "JvXPButton10"));
    EXPECT_FALSE(isShown("yardimF"));
}

TEST_F(HelpWindowTest, AMissingLedgerTopicKeepsTheTextAndStillSetsTheVersion)
{
    writeTopic("ygiris", "<h3>Giriş</h3><p>Kasa <b>kodu</b> ve yıl.</p>");
    click(control<QAbstractButton>("girisF", "tfXPButton1"));
    EXPECT_EQ(control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(),
              QStringLiteral("Giriş\nKasa kodu ve yıl."));  // rich text, shown as such
    ASSERT_FALSE(QFile::exists(path(QStringLiteral("ykasa"))));
    EXPECT_EQ(windowNamed<TyardimF>("yardimF")->statusPanelText(2), QString());

    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    enter(QStringLiteral("K01"), QStringLiteral("2021"));
    click(control<QAbstractButton>("kasaRF", "helpButton"));
    EXPECT_TRUE(isShown("yardimF"));
    EXPECT_EQ(control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(),
              QStringLiteral("Giriş\nKasa kodu ve yıl."));
    EXPECT_EQ(control<QComboBox>("yardimF", "ComboBox1")->currentIndex(), 0);
    EXPECT_EQ(windowNamed<TyardimF>("yardimF")->statusPanelText(2),
              QStringLiteral(" Version: 3.4 Guncelleme: 0"));
}

TEST_F(HelpWindowTest, AnInstalledProgramReadsItsHelpAndManualFromItsOwnFiles)
{
    // The help texts in the data folder are not the program's; its own lie elsewhere.
    writeTopic("ygiris", "eski kopya");
    QTemporaryDir programFiles;
    QFile topic(programFiles.filePath(QStringLiteral("ygiris")));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.write("Kurulu programın yardımı");
    topic.close();
    setProgramFolders({programFiles.path(), folder(), true});

    click(control<QAbstractButton>("girisF", "tfXPButton1"));
    EXPECT_EQ(control<QTextEdit>("yardimF", "RichEdit1")->toPlainText(),
              QStringLiteral("Kurulu programın yardımı"));
    // The manual is looked for there too; one that is not there is said so.
    dialogs().expectError(
        QDir::toNativeSeparators(programFiles.filePath(QStringLiteral("TamevoYardim.pdf"))));
    click(control<QAbstractButton>("girisF", "JvXPButton5"));
}

// F1 in any window, whichever control has the focus, opens the help window: with the entry
// screen's topic from the entry screen and the windows it opens, with the ledger's from the
// ledger and the windows opened from there; in the help window it keeps what it shows.
TEST_F(HelpWindowTest, F1OpensTheHelpWindowFromEveryWindow)
{
    writeTopic("ygiris", "Giriş yardımı");
    writeTopic("ykasa", "Kasa yardımı");
    const QString entry = QStringLiteral("Giriş yardımı");
    const QString ledger = QStringLiteral("Kasa yardımı");
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    enter(QStringLiteral("K01"), QStringLiteral("2021"));
    ASSERT_TRUE(isShown("kasaRF"));
    const struct {
        const char* window;
        QString topic;
    } cases[] = {
        {"girisF", entry},       {"kasaRF", ledger},        {"yardimF", QString()},
        {"kasaF", ledger},       {"resimkasaF", ledger},    {"ikitarihF", ledger},
        {"nakitnedenF", ledger}, {"firmaF", entry},         {"parabirimiF", entry},
        {"gelirdetayF", ledger}, {"raporKasaF", ledger},    {"giderdetayF", ledger},
        {"sifreF", entry},       {"kasaikitarihF", ledger}, {"kaynakF", entry},
        {"gecmisF", ledger},     {"sunucuF", entry},
    };
    QStringList covered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        covered << QString::fromLatin1(c.window);
        windowNamed("yardimF")->hide();
        control<QTextEdit>("yardimF", "RichEdit1")->clear();
        activate(windowNamed(c.window));
        press(Qt::Key_F1);
        EXPECT_TRUE(isShown("yardimF"));
        EXPECT_EQ(helpText(), c.topic);
    }
    // Every window of the program is in the table.
    QStringList windows;
    for (QWidget* w : program->windows()) {
        windows << w->objectName();
    }
    EXPECT_EQ(covered, windows);
}

// "KULLANIM KILAVUZU" shows the manual inside the program, never waiting on a PDF program
// of the desktop; its find box lists the hits of a word and goes to each on its page.
TEST_F(ManualTest, TheManualShowsInsideAndItsFindGoesFromHitToHit)
{
    click(control<QAbstractButton>("girisF", "JvXPButton5"));
    ASSERT_TRUE(isShown("kilavuzF"));
    EXPECT_FALSE(openedOutside());
    const QStringList pages = manualPages();
    EXPECT_EQ(control<QLabel>("kilavuzF", "pageCountLabel")->text(),
              QStringLiteral("/ %1").arg(pages.size()));
    auto* pageBox = control<QSpinBox>("kilavuzF", "pageBox");
    EXPECT_EQ(pageBox->value(), 1);

    // The pages (1-based) of the word's hits, in order, as pdftotext reads the manual.
    const QString word = QStringLiteral("excel");
    QList<int> hitPages;
    for (int page = 0; page < pages.size(); ++page) {
        for (qsizetype n = pages[page].count(word); n > 0; --n) {
            hitPages << page + 1;
        }
    }
    ASSERT_GE(hitPages.size(), 3);
    ASSERT_NE(hitPages[0], hitPages[2]);

    activate(windowNamed("kilavuzF"));
    auto* find = control<QLineEdit>("kilavuzF", "findEdit");
    type(find, word);
    press(Qt::Key_Return);
    auto* hits = control<QLabel>("kilavuzF", "hitLabel");
    EXPECT_EQ(hits->text(), QStringLiteral("1 / %1").arg(hitPages.size()));
    EXPECT_EQ(pageBox->value(), hitPages[0]);
    EXPECT_TRUE(pageInView(hitPages[0], pages.size()));
    EXPECT_EQ(control<QListView>("kilavuzF", "hitList")->model()->rowCount(), hitPages.size());
    // Enter again and F3 go on; Shift+F3 goes back; "Önceki" from the first goes round.
    press(Qt::Key_Return);
    press(Qt::Key_F3);
    EXPECT_EQ(hits->text(), QStringLiteral("3 / %1").arg(hitPages.size()));
    EXPECT_EQ(pageBox->value(), hitPages[2]);
    EXPECT_TRUE(pageInView(hitPages[2], pages.size()));
    EXPECT_FALSE(pageInView(hitPages[0], pages.size()));
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(pageBox->value(), hitPages[1]);
    click(control<QAbstractButton>("kilavuzF", "previousButton"));
    click(control<QAbstractButton>("kilavuzF", "previousButton"));
    EXPECT_EQ(hits->text(), QStringLiteral("%1 / %1").arg(hitPages.size()));
    EXPECT_EQ(pageBox->value(), hitPages.last());

    retype(find, QStringLiteral("böylesiyok"));
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(hits->text(), QStringLiteral("Bulunamadı"));
    EXPECT_EQ(control<QListView>("kilavuzF", "hitList")->model()->rowCount(), 0);
}

// The viewer is one of the program's tool windows: Esc closes it, F1 brings the help window,
// whose "KULLANIM KILAVUZU" shows it again where it was; "PDF PROGRAMINDA AÇ" hands the
// manual to the desktop's program and says so when that cannot open it.
TEST_F(ManualTest, TheViewerComesFromTheHelpWindowAndHandsTheManualOut)
{
    click(control<QAbstractButton>("girisF", "JvXPButton5"));
    activate(windowNamed("kilavuzF"));
    auto* pageBox = control<QSpinBox>("kilavuzF", "pageBox");
    pageBox->setFocus();
    QTest::keyClick(pageBox, Qt::Key_Up);
    QTest::keyClick(pageBox, Qt::Key_Up);
    ASSERT_EQ(pageBox->value(), 3);

    press(Qt::Key_F1);
    EXPECT_TRUE(isShown("yardimF"));
    activate(windowNamed("kilavuzF"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(isShown("kilavuzF"));
    click(control<QAbstractButton>("yardimF", "kilavuzButton"));
    EXPECT_TRUE(isShown("kilavuzF"));
    EXPECT_EQ(pageBox->value(), 3);
    EXPECT_FALSE(openedOutside());

    dialogs().failNextOpen();
    dialogs().expectError(QDir::toNativeSeparators(manual()));
    click(control<QAbstractButton>("kilavuzF", "openOutsideButton"));
    EXPECT_TRUE(isShown("kilavuzF"));
    click(control<QAbstractButton>("kilavuzF", "openOutsideButton"));
    EXPECT_EQ(dialogs().last()->kind, QStringLiteral("default-program"));
    EXPECT_EQ(dialogs().last()->text, manual());
}

// A manual that is no PDF is said with its path, and no viewer shows.
TEST_F(ManualTest, ADamagedManualIsSaidWithItsPath)
{
    QFile damaged(manual());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("%PDF-1.4 yarım kalmış");
    damaged.close();
    dialogs().expectError(QDir::toNativeSeparators(manual()));
    click(control<QAbstractButton>("girisF", "JvXPButton5"));
    EXPECT_FALSE(program->window(QStringLiteral("kilavuzF"))->isVisible());
    EXPECT_FALSE(openedOutside());
}

// A program whose viewer library is missing (a program file brought up to date by itself)
// hands the manual to the desktop's PDF program; when that cannot open it either, the user is
// told why the manual cannot be shown.
TEST_F(ManualTest, WithoutItsViewerTheManualGoesToTheDesktopsProgram)
{
    QTemporaryDir noLibraries;
    setProgramFolders({folder(), folder(), false, noLibraries.path()});
    click(control<QAbstractButton>("girisF", "JvXPButton5"));
    EXPECT_EQ(dialogs().last()->kind, QStringLiteral("default-program"));
    EXPECT_EQ(dialogs().last()->text, manual());

    dialogs().failNextOpen();
    dialogs().expectError(QStringLiteral("Kullanım kılavuzu gösterilemedi"));
    click(control<QAbstractButton>("girisF", "JvXPButton5"));
    EXPECT_EQ(program->window(QStringLiteral("kilavuzF")), nullptr);
}
