// Two desks on one server: a book made at one desk is entered at the other, and what each
// desk saves is in the other's figures once it reads its book again ("BİLGİLERİ GÜNCELLE").
#include "LedgerFixture.h"

#include "data/Errors.h"
#include "data/IniFile.h"
#include "data/JournalUpkeep.h"
#include "data/ServerSettings.h"
#include "ledger/CarryOver.h"
#include "support/ServerFixture.h"

using namespace tamevo;
using namespace tamevo::test;

namespace {

class TwoDesksTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        TAMEVO_REQUIRE_TEST_SERVER();
        server.emplace();
        writeServerSettings(programSettingsFile(), server->settings());
    }

    void TearDown() override
    {
        atFirst.reset();
        atSecond.reset();
        for (Session* desk : {&first, &second}) {
            desk->kasaConnection.close();
            desk->generalConnection.close();
        }
        ProgramFolderTest::TearDown();
        server.reset();
    }

    // The first desk makes K01's 2021, the second enters it.
    void enterTheBookAtBothDesks()
    {
        first.openStartupConnections();
        second.openStartupConnections();
        first.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), merkezRecord());
        second.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), {});
    }

    // Opens both desks' ledgers on TL and `day`.
    static void openLedgers(Ledger& atFirst, Ledger& atSecond, const QDate& day)
    {
        for (Ledger* ledger : {&atFirst, &atSecond}) {
            ledger->setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
            ledger->setPickerDate(day);
            ledger->openBook();
        }
    }

    // Both desks' ledgers on TL and `day`, each counting the other desk's changes it followed.
    void openFollowingLedgers(const QDate& day)
    {
        atFirst.emplace(first);
        atSecond.emplace(second);
        openLedgers(*atFirst, *atSecond, day);
        QObject::connect(&*atFirst, &Ledger::followedOtherDesks, [this] { ++followedAtFirst; });
        QObject::connect(&*atSecond, &Ledger::followedOtherDesks, [this] { ++followedAtSecond; });
    }

    // Saves money in (or out, when negative) on a day of the desk's ledger.
    static void save(Ledger& ledger, const QDate& day, double amount)
    {
        ledger.setPickerDate(day);
        ledger.appendMovement();
        ledger.movementEntry().setValue(
            amount > 0 ? QStringLiteral("borc_tutar") : QStringLiteral("alacak_tutar"),
            std::abs(amount));
        ASSERT_EQ(ledger.saveMovement({day, QStringLiteral("TL")}), Ledger::SaveResult::Saved);
    }

    // The day's figures as the desk shows them (in the tests' own locale): day start, in,
    // out.
    static QString shown(Ledger& ledger, const QDate& day)
    {
        const Dataset& days = ledger.dateList();
        for (int row = 0; row < days.recordCount(); ++row) {
            if (days.valueAt(row, QStringLiteral("islem_tarihi")).toDate() == day) {
                ledger.selectDay(row);
                const DayFigures f = ledger.dayFigures();
                // The figures as the C locale writes them, whatever the desktop's settings.
                const QLocale c = QLocale::c();
                return f.dayStart.text(c) + QLatin1Char('/') + amountOrNothing(f.in, c) +
                       QLatin1Char('/') + amountOrNothing(f.out, c);
            }
        }
        return QStringLiteral("no day");
    }

    std::optional<TestServerDatabase> server;
    Session first;
    Session second;
    std::optional<Ledger> atFirst;
    std::optional<Ledger> atSecond;
    int followedAtFirst = 0;
    int followedAtSecond = 0;
};

}  // namespace

TEST_F(TwoDesksTest, ABookMadeAtOneDeskIsEnteredAtTheOtherAndTheirSavesMeet)
{
    const QDate march1(2021, 3, 1), march2(2021, 3, 2);
    first.openStartupConnections();
    second.openStartupConnections();
    // The first desk makes the book's year; the second enters it without a record to make
    // one with, as a book that exists is entered.
    first.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), merkezRecord());
    second.kasaac(QStringLiteral("k01"), QStringLiteral("2021"), {});
    EXPECT_EQ(second.openBookCode, QStringLiteral("K01"));

    Ledger atFirst(first);
    Ledger atSecond(second);
    openLedgers(atFirst, atSecond, march1);
    save(atFirst, march1, 100);
    save(atSecond, march1, -30.25);
    save(atSecond, march2, 7.5);
    atFirst.yenile();
    atSecond.yenile();
    for (Ledger* ledger : {&atFirst, &atSecond}) {
        EXPECT_EQ(shown(*ledger, march1), QStringLiteral(".00/100.00/30.25"));
        EXPECT_EQ(shown(*ledger, march2), QStringLiteral("69.75/7.50/"));
    }
    // The figures are the sums of the movements, to the kuruş.
    EXPECT_EQ(joinedRows(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT islem_tarihi, borc_kurus, alacak_kurus, adet "
                                        "FROM nakit_gunluk ORDER BY islem_tarihi")),
              QStringLiteral("2021-03-01|10000|3025|2;2021-03-02|750|0|1"));
}

TEST_F(TwoDesksTest, AnotherDesksSaveReachesTheFiguresWithoutAClickButNeverAMovementBeingTyped)
{
    const QDate march1(2021, 3, 1);
    enterTheBookAtBothDesks();
    openFollowingLedgers(march1);

    // A save at the first desk: the second's date list and figures follow by themselves.
    save(*atFirst, march1, 100);
    ASSERT_TRUE(waitUntil([&] { return followedAtSecond == 1; }));
    EXPECT_EQ(atSecond->selectedDay(), march1);
    EXPECT_EQ(atSecond->dayFigures().in, Money::fromKurus(10000));
    EXPECT_EQ(atSecond->movements().recordCount(), 1);

    // A movement typed at the second desk waits, never stored by the reading, while the
    // first desk saves again; once it is dropped the figures follow.
    atSecond->appendMovement();
    atSecond->movementEntry().setValue(QStringLiteral("alacak_tutar"), 5.0);
    save(*atFirst, march1, 20.5);
    EXPECT_FALSE(waitUntil([&] { return followedAtSecond == 2; }, 1500));
    EXPECT_TRUE(atSecond->hasPendingMovement());
    EXPECT_EQ(joinedRows(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT borc_kurus, alacak_kurus, adet FROM nakit_gunluk")),
              QStringLiteral("12050|0|2"));
    atSecond->cancelPendingMovement();
    ASSERT_TRUE(waitUntil([&] { return followedAtSecond == 2; }));
    EXPECT_EQ(atSecond->dayFigures().in, Money::fromKurus(12050));

    // A desk's own saves are not read again as another's.
    QCoreApplication::processEvents();
    EXPECT_EQ(followedAtFirst, 0);
}

// The server went away and came back: once each desk has reached it again, each follows the
// other's saves as before (the listening is taken up again with the new session).
TEST_F(TwoDesksTest, AfterTheServerCameBackTheDesksFollowEachOtherAgain)
{
    const QDate march1(2021, 3, 1);
    enterTheBookAtBothDesks();
    openFollowingLedgers(march1);

    server->cutConnections();
    // The first command after the cut says the connection was lost; the next one reaches the
    // server again.
    int lost = 0;
    for (Ledger* ledger : {&*atFirst, &*atSecond}) {
        try {
            ledger->yenile();
        } catch (const ConnectionLost&) {
            ++lost;
            ledger->yenile();
        }
    }
    EXPECT_EQ(lost, 2);
    save(*atFirst, march1, 42.5);
    ASSERT_TRUE(waitUntil([&] { return followedAtSecond == 1; }));
    EXPECT_EQ(atSecond->dayFigures().in, Money::fromKurus(4250));
}

// The server restarts in the middle of the day while a desk does nothing: it notices by
// itself, says so on its ledger's line, connects again once the server takes connections,
// listens again, says it is back, and shows the other desk's save without a click.
TEST_F(TwoDesksTest, AnIdleDeskNoticesTheLostServerAndIsBackInStepWithoutAClick)
{
    const QDate march1(2021, 3, 1);
    enterTheBookAtBothDesks();
    openFollowingLedgers(march1);
    save(*atFirst, march1, 10);
    ASSERT_TRUE(waitUntil([&] { return followedAtSecond == 1; }));
    QStringList linesAtFirst;
    QStringList linesAtSecond;
    QObject::connect(&*atFirst, &Ledger::serverLineChanged,
                     [&linesAtFirst](const QString& line) { linesAtFirst << line; });
    QObject::connect(&*atSecond, &Ledger::serverLineChanged,
                     [&linesAtSecond](const QString& line) { linesAtSecond << line; });

    server->refuseConnections(true);
    server->cutConnections();
    ASSERT_TRUE(waitUntil(
        [&] {
            return linesAtFirst.contains(kServerLostLine) &&
                   linesAtSecond.contains(kServerLostLine);
        },
        20000));
    server->refuseConnections(false);
    ASSERT_TRUE(waitUntil(
        [&] {
            return linesAtFirst.contains(kServerBackLine) &&
                   linesAtSecond.contains(kServerBackLine);
        },
        20000));

    save(*atFirst, march1, 42.5);
    ASSERT_TRUE(
        waitUntil([&] { return atSecond->dayFigures().in == Money::fromKurus(5250); }, 10000));
    EXPECT_EQ(atSecond->movements().recordCount(), 2);
}

// The carry-over rows of the next year reach the desk that has that year open without a click,
// whether the carry-over is taken again from the closed year or written at the year's end.
TEST_F(TwoDesksTest, CarryOverRowsReachTheDeskThatHasTheNextYearOpen)
{
    const QDate march1(2021, 3, 1), january1(2022, 1, 1);
    enterTheBookAtBothDesks();
    atFirst.emplace(first);
    atFirst->setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
    atFirst->setPickerDate(march1);
    atFirst->openBook();
    save(*atFirst, march1, 100);
    // The first desk carries 2021 over into a new 2022 and goes back to 2021.
    const auto carryOver = [this, march1] {
        dialogs().answer(Dialogs::Answer::Yes);
        dialogs().answer(Dialogs::Answer::Yes);
        YilSonuDevri(first, *atFirst, [](const QString&) {});
        ASSERT_EQ(first.CalismaYili, 2022);
        atFirst->closeBook();
        first.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), {});
        atFirst->setPickerDate(march1);
        atFirst->openBook();
    };
    carryOver();
    // The second desk works in 2022.
    second.kasaac(QStringLiteral("K01"), QStringLiteral("2022"), {});
    atSecond.emplace(second);
    atSecond->setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
    atSecond->setPickerDate(january1);
    atSecond->openBook();
    QObject::connect(&*atSecond, &Ledger::followedOtherDesks, [this] { ++followedAtSecond; });
    ASSERT_EQ(atSecond->dayFigures().in, Money::fromKurus(10000));

    // 2021 changes at the first desk, which takes the carry-over again.
    save(*atFirst, march1, 50);
    ASSERT_EQ(atFirst->carryOverState().mismatches.size(), 1);
    atFirst->retakeCarryOver();
    ASSERT_TRUE(waitUntil([&] { return followedAtSecond == 1; }));
    EXPECT_EQ(atSecond->selectedDay(), january1);
    EXPECT_EQ(atSecond->dayFigures().in, Money::fromKurus(15000));

    // Changed again, and carried over at the year's end into the 2022 the second desk shows.
    save(*atFirst, march1, 25);
    carryOver();
    ASSERT_TRUE(waitUntil([&] { return followedAtSecond == 2; }));
    EXPECT_EQ(atSecond->dayFigures().in, Money::fromKurus(17500));
}
