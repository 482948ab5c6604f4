/*
 * Drives the entry screen through the fixture's helpers: it types or pastes into the code, year
 * and password boxes, presses the entry button, and then checks the recorded dialogs, which
 * windows are shown, and what ends up in FirmaAyar.ini and the Data folder. Each test starts from
 * the program that ProgramTest builds. Cash books are registered with registerCashBook before any
 * entry. Tests that open a ledger close it with kasakapat before entering again. Tests that check
 * what a second start reads replace `program` with a new one.
 */
#include "entry/EntryRules.h"
#include "data/IniFile.h"
#include "ledger/KasaRWindow.h"

#include "support/ProgramFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>

using namespace tamevo;
using tamevo::test::ProgramTest;

// Adds nothing to ProgramTest, so every test here uses the fixture's program, folder and dialog
// recorder as they are.
class EntryScreenTest : public ProgramTest {};

TEST_F(EntryScreenTest, FirstStartShowsEmptyBoxesAndTheWindowsExistInTheirOrder)
{
    // On a first start no FirmaAyar.ini entry exists yet, so the code, year and name fields start
    // empty.
    EXPECT_EQ(windowNamed("girisF")->windowTitle(),
              QStringLiteral("Norvane Tamevo Programı - Giriş"));
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QString());
    EXPECT_EQ(control<QLineEdit>("girisF", "yilEdit")->text(), QString());
    EXPECT_EQ(control<QLabel>("girisF", "Label1")->text(), QString());
    EXPECT_EQ(windowNamed("girisF")->findChild<QLabel*>(QStringLiteral("StatusPanel4"))->text(),
              QStringLiteral("Versiyon 3.4  Güncelleme: 0"));
    // The whole list is compared in order, so adding a window or changing the order in which
    // windows are made fails this test; the F1 test in the help tests walks the same list.
    QStringList names;
    for (QWidget* w : program->windows()) {
        names << w->objectName();
    }
    EXPECT_EQ(names,
              QString::fromLatin1("girisF kasaRF yardimF kasaF resimkasaF ikitarihF nakitnedenF "
                                  "firmaF parabirimiF gelirdetayF raporKasaF giderdetayF sifreF "
                                  "kasaikitarihF kaynakF gecmisF sunucuF")
                  .split(QLatin1Char(' ')));
    // The ledger window stays hidden until an entry succeeds.
    EXPECT_FALSE(isShown("kasaRF"));
}

TEST_F(EntryScreenTest, TheYearBoxTakesOnlyDigitsAndFourOfThem)
{
    QLineEdit* year = control<QLineEdit>("girisF", "yilEdit");
    year->setFocus();
    // Only the digits 2, 0, 2, 1, 9, 5 of this input pass the filter, and the box stops at four of
    // them, so it holds 2021 and drops the 9 and the 5.
    QTest::keyClicks(year, QStringLiteral("2a0-2 1x95"));
    EXPECT_EQ(year->text(), QStringLiteral("2021"));
    // Editing keys still work: Backspace removes the last digit.
    QTest::keyClick(year, Qt::Key_Backspace);
    EXPECT_EQ(year->text(), QStringLiteral("202"));
}

TEST_F(EntryScreenTest, YearAndCodeRulesRefuseBeforeAnyFileIsNamed)
{
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    // The accepted 1970 and 2100 next to the refused 1969 and 2101 pin the year range as inclusive
    // at both ends. An empty code is refused with the company message instead.
    const struct {
        const char* code;
        const char* year;
        const char* message;  // nullptr: the ledger opens
    } cases[] = {
        {"K01", "", "Çalışma yılı girişiniz hatalıdır!"},
        {"K01", "1969", "Çalışma yılı girişiniz hatalıdır!"},
        {"K01", "2101", "Çalışma yılı girişiniz hatalıdır!"},
        {"K01", "20a1", "Çalışma yılı girişiniz hatalıdır!"},  // pasted past the key filter
        {"", "2021", "Firma girişiniz hatalıdır!"},
        {"K01", "1970", nullptr},
        {"K01", "2100", nullptr},
    };
    for (const auto& c : cases) {
        // Cleared per case, so the messages checked below belong only to this case.
        dialogs().clear();
        const QString year = QString::fromLatin1(c.year);
        // The letter case cannot be typed through the key filter, so it goes in by paste.
        if (year.contains(QLatin1Char('a'))) {
            // A paste from the edit's context menu passes the key filter.
            QLineEdit* yearBox = control<QLineEdit>("girisF", "yilEdit");
            // Emptied first so the paste replaces the previous case's year instead of adding to
            // it.
            retype(yearBox, {});
            QGuiApplication::clipboard()->setText(year);
            yearBox->paste();
            // Without this check a filtered paste would make the case test the key filter instead
            // of the year rule.
            ASSERT_EQ(yearBox->text(), year);
            retype(control<QLineEdit>("girisF", "firmaedit"), QString::fromLatin1(c.code));
            // JvXPButton13 is the entry button; the exit test below clicks it to reopen the book.
            click(control<QAbstractButton>("girisF", "JvXPButton13"));
        } else {
            enter(QString::fromLatin1(c.code), year);
        }
        if (c.message != nullptr) {
            // The year is streamed into the failure message so a failing case can be told apart.
            ASSERT_EQ(dialogs().messages(), QStringList{QString::fromUtf8(c.message)}) << c.year;
            EXPECT_EQ(dialogs().last()->title, QStringLiteral("Norvane Tamevo"));
            EXPECT_TRUE(isShown("girisF"));
            EXPECT_FALSE(isShown("kasaRF"));
        } else {
            EXPECT_TRUE(dialogs().messages().isEmpty())
                << dialogs().messages().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(isShown("kasaRF")) << c.year;
            // The book's name is the code followed by the year; for example, K01 with 1970 gives
            // Data/K011970.mdb.
            EXPECT_TRUE(
                databaseExists(QStringLiteral("Data/K01%1.mdb").arg(QLatin1String(c.year))));
            // Closes the book so the next case starts again from the entry screen.
            program->kasakapat();
        }
    }
    // No refused entry made a book: the two years entered are the only ones.
    const int made =
        tamevo::test::testsOnServer()
            ? queryValue(
                  QStringLiteral("AnaData/Genel.mdb"),
                  QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'K01%'"))
                  .toInt()
            : QDir(path(QStringLiteral("Data"))).entryList(QDir::Files).size();
    // On a server each book is a schema whose name starts with K01; otherwise each book is a file
    // in Data. Only the 1970 and 2100 cases got through, so the count is exactly two.
    EXPECT_EQ(made, 2);
}

TEST_F(EntryScreenTest, EnteringOpensTheBookAndRemembersTheEntry)
{
    // The name has a non-ASCII letter so the check covers it through the titles, the ini file and
    // the read-back.
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez Şube"));
    enter(QStringLiteral("K01"), QStringLiteral("2021"));
    ASSERT_TRUE(isShown("kasaRF"));
    EXPECT_FALSE(isShown("girisF"));
    EXPECT_EQ(windowNamed("kasaRF")->windowTitle(),
              QStringLiteral("Norvane Tamevo Programı - Merkez Şube - 2021"));
    EXPECT_EQ(control<QLabel>("kasaRF", "Label11")->text(),
              QStringLiteral("K01 - Merkez Şube - 2021"));
    // The status panel text starts with two spaces, unlike the label.
    EXPECT_EQ(windowNamed<TkasaRF>("kasaRF")->statusPanelText(3),
              QStringLiteral("  K01 - Merkez Şube - 2021"));
    EXPECT_EQ(program->session().CalismaYili, 2021);
    const IniFile ini(path(QStringLiteral("FirmaAyar.ini")));
    EXPECT_EQ(ini.read(QStringLiteral("Giris"), QStringLiteral("Kodu")), QStringLiteral("K01"));
    EXPECT_EQ(ini.read(QStringLiteral("Giris"), QStringLiteral("Yil")), QStringLiteral("2021"));
    EXPECT_EQ(ini.read(QStringLiteral("Giris"), QStringLiteral("Adi")),
              QStringLiteral("Merkez Şube"));

    // The next start reads them back.
    program.reset();
    // The old program is reset before the new one is made, so the second start reads only what the
    // first one wrote to FirmaAyar.ini.
    program = std::make_unique<Program>();
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QStringLiteral("K01"));
    EXPECT_EQ(control<QLineEdit>("girisF", "yilEdit")->text(), QStringLiteral("2021"));
    EXPECT_EQ(control<QLabel>("girisF", "Label1")->text(), QStringLiteral("Merkez Şube"));
}

TEST_F(EntryScreenTest, AnUnregisteredCodeAsksAndNoCreatesNothing)
{
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    // No and Cancel must both leave without opening or creating a book.
    for (const auto answer : {Dialogs::Answer::No, Dialogs::Answer::Cancel}) {
        dialogs().answer(answer);
        enter(QStringLiteral("K99"), QStringLiteral("2021"));
        ASSERT_FALSE(dialogs().questions().isEmpty());
        EXPECT_EQ(
            dialogs().questions().last(),
            QStringLiteral("Firma Kodunu yalnış girdiniz!\n\rYeni firma oluşturmak istermisiniz?"));
        // This question's title carries "Programı", unlike the "Norvane Tamevo" title of the error
        // messages.
        EXPECT_EQ(dialogs().last()->title, QStringLiteral("Norvane Tamevo Programı"));
        EXPECT_EQ(dialogs().last()->buttons, Dialogs::Buttons::YesNoCancel);
        EXPECT_FALSE(isShown("kasaRF"));
    }
    // Neither answer left a book file in Data.
    EXPECT_TRUE(QDir(path(QStringLiteral("Data"))).entryList(QDir::Files).isEmpty());
}

TEST_F(EntryScreenTest, PasswordsAreComparedExactlyAndTheFourthWrongOneEndsTheProgram)
{
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    // A single password row is enough to make the entry ask for it.
    execute(QStringLiteral("AnaData/Genel.mdb"),
            {QStringLiteral("INSERT INTO sifre (sifre) VALUES ('Gizli 1')")});
    int backups = 0;
    // Counts calls to the automatic backup hook, so the exit path can be seen to pass through it.
    program->setAutomaticBackup([&] { ++backups; });
    // The three wrong passwords differ only by letter case, a trailing space, or being empty. Each
    // is refused, so the comparison neither folds case nor trims, and an empty box is wrong once a
    // password exists.
    for (const char* wrong : {"gizli 1", "Gizli 1 ", ""}) {
        dialogs().clear();
        dialogs().expectError(QStringLiteral("Şifreyi yalnış girdiniz!"));
        enter(QStringLiteral("K01"), QStringLiteral("2021"), QString::fromLatin1(wrong));
        ASSERT_EQ(dialogs().messages().size(), 1) << wrong;
        EXPECT_EQ(dialogs().last()->text,
                  QStringLiteral("Şifreyi yalnış girdiniz!\n\rŞifre belirlemediyseniz boş geçin!"));
        EXPECT_EQ(dialogs().last()->icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs().last()->title, QStringLiteral("Norvane Tamevo"));
        // After each refusal the password box is emptied for the next try.
        EXPECT_EQ(control<QLineEdit>("girisF", "sifreEdit")->text(), QString());
        EXPECT_FALSE(program->ended());
    }
    dialogs().clear();
    // The fourth wrong password in a row ends the program.
    enter(QStringLiteral("K01"), QStringLiteral("2021"), QStringLiteral("yanlış"));
    EXPECT_TRUE(program->ended());
    EXPECT_TRUE(dialogs().questions().isEmpty());  // no exit question
    EXPECT_EQ(backups, 1);  // the exit sequence still checks the automatic backup
    EXPECT_FALSE(program->session().generalConnection.isOpen());
}

TEST_F(EntryScreenTest, TheRightPasswordOrAnEmptyTableLetsTheUserIn)
{
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    // With the sifre table empty, any password gets in.
    enter(QStringLiteral("K01"), QStringLiteral("2021"), QStringLiteral("herhangi"));
    EXPECT_TRUE(isShown("kasaRF"));
    program->kasakapat();
    execute(QStringLiteral("AnaData/Genel.mdb"),
            {QStringLiteral("INSERT INTO sifre (sifre) VALUES ('Gizli 1')")});
    // The row was written straight to the database, so the session's sifreTable is refreshed
    // before the entry is expected to see it.
    program->session().sifreTable.refresh();
    enter(QStringLiteral("K01"), QStringLiteral("2021"), QStringLiteral("Gizli 1"));
    EXPECT_TRUE(isShown("kasaRF"));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(EntryScreenTest, ExitQuestionNoReturnsToTheEntryScreenWithTheBookClosed)
{
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    enter(QStringLiteral("K01"), QStringLiteral("2021"), QStringLiteral("parola"));
    ASSERT_TRUE(isShown("kasaRF"));

    // The answer is set before the click, because the question is asked during the click.
    dialogs().answer(Dialogs::Answer::No);
    click(control<QAbstractButton>("kasaRF", "kapat"));
    EXPECT_EQ(dialogs().questions(),
              QStringList{QStringLiteral("Programı kapatmak istediğinize eminmisiniz?")});
    EXPECT_EQ(dialogs().last()->title, QStringLiteral("Norvane Tamevo"));
    EXPECT_FALSE(program->ended());
    EXPECT_FALSE(isShown("kasaRF"));
    EXPECT_TRUE(isShown("girisF"));
    // The book's connection is closed even though the program goes on.
    EXPECT_FALSE(program->session().kasaConnection.isOpen());
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QStringLiteral("K01"));
    EXPECT_EQ(control<QLineEdit>("girisF", "yilEdit")->text(), QStringLiteral("2021"));
    // All three boxes keep their values, so the entry button alone reopens the same book.
    EXPECT_EQ(control<QLineEdit>("girisF", "sifreEdit")->text(), QStringLiteral("parola"));

    // Entering again reopens the book; Yes ends the program.
    click(control<QAbstractButton>("girisF", "JvXPButton13"));
    EXPECT_TRUE(isShown("kasaRF"));
    EXPECT_TRUE(program->session().kasaConnection.isOpen());
    // Yes closes the book's connection as the program ends.
    dialogs().answer(Dialogs::Answer::Yes);
    click(control<QAbstractButton>("kasaRF", "kapat"));
    EXPECT_TRUE(program->ended());
    EXPECT_FALSE(program->session().kasaConnection.isOpen());
}

TEST_F(EntryScreenTest, AnErrorOfTheGeneralDatabaseOnEntryIsShownAndTheProgramGoesOn)
{
    registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
    // Renaming sifre makes the password lookup on entry fail inside the general database.
    execute(QStringLiteral("AnaData/Genel.mdb"),
            {QStringLiteral("ALTER TABLE sifre RENAME TO sifre_eski")});
    // The error shown is expected to name the sifre table.
    dialogs().expectError(QStringLiteral("sifre"));
    enter(QStringLiteral("K01"), QStringLiteral("2021"));
    EXPECT_TRUE(isShown("girisF"));
    EXPECT_FALSE(isShown("kasaRF"));
    // The failure comes before the book is created, so no file is left behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Data/K012021.mdb"))));

    execute(QStringLiteral("AnaData/Genel.mdb"),
            {QStringLiteral("ALTER TABLE sifre_eski RENAME TO sifre")});
    // The same entry succeeds once the table is back, so the failed attempt left no state that
    // blocks it.
    enter(QStringLiteral("K01"), QStringLiteral("2021"));
    EXPECT_TRUE(isShown("kasaRF"));
}

TEST_F(EntryScreenTest, RememberedValuesLongerThanTheirFieldsAreCutOnReading)
{
    QFile ini(path(QStringLiteral("FirmaAyar.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Writes CRLF lines holding 40 K's, the year 20211999, and "Şube " repeated 1,048,576 times.
    ini.write("[Giris]\r\nKodu=" + QByteArray(40, 'K') +
              "\r\nYil=20211999\r\nAdi=" + QByteArray("Şube ").repeated(1 << 20) + "\r\n");
    ini.close();
    program.reset();
    program = std::make_unique<Program>();
    // The code is cut to 20 characters and the year to 4. The name is cut to 100 characters, which
    // is 20 copies of "Şube ". Ş is two bytes in UTF-8, so 100 bytes would hold fewer than 17
    // copies; the cut therefore counts characters.
    EXPECT_EQ(control<QLineEdit>("girisF", "firmaedit")->text(), QString(20, QLatin1Char('K')));
    EXPECT_EQ(control<QLineEdit>("girisF", "yilEdit")->text(), QStringLiteral("2021"));
    EXPECT_EQ(control<QLabel>("girisF", "Label1")->text(), QStringLiteral("Şube ").repeated(20));
}
