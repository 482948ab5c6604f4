/*
 * Tests the movement journal kept in nakit_gecmis and the carry-over check built on the yearly
 * totals. The fixture adds three 2021 movements and opens the book: an income on 5 January, then a
 * rent payment and an income on 6 January. Tests delete or change movements through the ledger or
 * with plain SQL, read entries with readJournalEntry and undo them with bringBack. They compare
 * what the ledger shows before and after. CarryOverCheckTest adds a USD movement and runs the
 * carry-over into 2022 in its set-up, then checks how changes to either year are reported as
 * mismatches and retaken.
 */
#include "LedgerFixture.h"
#include "support/TurkishLocale.h"

#include "data/Errors.h"
#include "data/JournalUpkeep.h"
#include "data/Schema.h"
#include "ledger/CarryOver.h"
#include "ledger/MovementJournal.h"
#include "lists/ReferenceLists.h"

using namespace tamevo;
using tamevo::test::LedgerTest;

namespace {

// jan5 holds a single movement, so deleting it empties the day. jan6 holds two. mar1 is the USD
// day that CarryOverCheckTest adds.
const QDate jan5(2021, 1, 5), jan6(2021, 1, 6), mar1(2021, 3, 1);

}  // namespace

class JournalTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // Returns before adding any movements when the base set-up skipped the test or failed
        // fatally.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Added in this order, the three movements get nid 1, 2 and 3, and later tests use them by
        // number: nid 2 is the rent, nid 3 the second 6 January income.
        addMovement(jan5, QStringLiteral("TL"), 100, std::nullopt, QStringLiteral("satış"));
        // The rent is the only movement given a neden, KİRA, so a restore can be seen to bring
        // that column back too.
        addMovement(jan6, QStringLiteral("TL"), std::nullopt, 30.5, QStringLiteral("kira"),
                    QStringLiteral("KİRA"));
        addMovement(jan6, QStringLiteral("TL"), 12.25, std::nullopt, QStringLiteral("nakit"));
        ledger->openBook();
    }

    // What the ledger shows of the book: the date list, every day's figures, and the
    // per-day totals as stored.
    QString bookAsShown()
    {
        QStringList parts;
        // Selecting each date row in turn makes dayFigures follow that day. The stored per-day
        // kuruş totals are appended afterwards, so a comparison also catches totals that drift
        // from the movements.
        for (int row = 0; row < ledger->dateList().recordCount(); ++row) {
            ledger->selectDay(row);
            const DayFigures f = ledger->dayFigures();
            parts << QStringLiteral("%1 %2 +%3 -%4")
                         .arg(ledger->selectedDay().toString(Qt::ISODate), f.dayStart.text(),
                              amountOrNothing(f.in), amountOrNothing(f.out));
        }
        parts << joinedRows(bookFile(),
                            QStringLiteral("SELECT islem_tarihi, doviz_cinsi, borc_kurus, "
                                           "alacak_kurus, adet FROM nakit_gunluk "
                                           "ORDER BY islem_tarihi, doviz_cinsi"));
        return parts.join(QLatin1Char('|'));
    }

    // The journal, oldest first: kind, nid, changed columns, amount in, description.
    QString journal()
    {
        // Null fields print as "-". A delete therefore shows "-" for its changed columns, and an
        // out movement shows "-" for its in amount.
        return joinedRows(bookFile(),
                          QStringLiteral("SELECT islem, nid, degisen, borc_tutar, aciklama "
                                         "FROM nakit_gecmis ORDER BY gid"),
                          QStringLiteral(";"), QStringLiteral(" "));
    }

    qint64 newestEntry()
    {
        return queryValue(bookFile(), QStringLiteral("SELECT MAX(gid) FROM nakit_gecmis"))
            .toLongLong();
    }

    JournalEntry entry(qint64 gid)
    {
        // Reads through the session's open cash-book connection. For an entry that can no longer
        // be brought back it throws ValidationError, as the first test checks.
        QSqlDatabase db = session.kasaConnection.database();
        return readJournalEntry(db, gid);
    }

    void selectMovement(const QDate& day, const QString& description)
    {
        select(day);
        // Movements are matched by description, so each description used here must be unique on
        // its day.
        for (int row = 0; row < ledger->movements().recordCount(); ++row) {
            if (ledger->movements().valueAt(row, QStringLiteral("aciklama")).toString() ==
                description) {
                ledger->selectMovement(row);
                return;
            }
        }
        FAIL() << "no movement " << description.toStdString();
    }

    tamevo::test::TurkishLocale turkish;
};

TEST_F(JournalTest, ADeletedMovementComesBackWithItsNumberAndTheFiguresAsBefore)
{
    const QString before = bookAsShown();
    selectMovement(jan5, QStringLiteral("satış"));
    const qint64 nid = ledger->currentMovementId();
    // A scanned document of the movement stays while it is deleted and is its own again when
    // it comes back.
    execute(bookFile(), {QStringLiteral("INSERT INTO resimnakit (resimadi, nakidid) "
                                        "VALUES ('fatura', %1)")
                             .arg(nid)});
    ledger->deleteCurrentMovement();
    // The day had one movement: it leaves the date list and the totals.
    EXPECT_NE(bookAsShown(), before);
    EXPECT_EQ(journal(), QStringLiteral("SİLİNDİ %1 - 100.0 satış").arg(nid));
    // The program's own deletes name the computer and the user.
    EXPECT_EQ(
        joinedRows(bookFile(), QStringLiteral("SELECT bilgisayar, kullanici FROM nakit_gecmis"),
                   QStringLiteral(";"), QStringLiteral("/")),
        computerName() + QLatin1Char('/') + systemUserName());

    // The newest entry is the delete just made. Its action is PutBack, and it needs no question
    // before being carried out.
    const JournalEntry deleted = entry(newestEntry());
    EXPECT_EQ(deleted.action, JournalAction::PutBack);
    EXPECT_EQ(journalQuestion(deleted), QString());
    ledger->bringBack(deleted);
    // Bringing back selects the restored movement on its own day, under its old nid.
    EXPECT_EQ(ledger->selectedDay(), jan5);
    EXPECT_EQ(ledger->currentMovementId(), nid);
    EXPECT_EQ(bookAsShown(), before);
    EXPECT_EQ(journal(),
              QStringLiteral("SİLİNDİ %1 - 100.0 satış;GERİ GELDİ %1 - 100.0 satış").arg(nid));
    EXPECT_EQ(queryValue(bookFile(), QStringLiteral("SELECT n.aciklama FROM resimnakit r JOIN "
                                                    "nakit n ON n.nid = r.nakidid"))
                  .toString(),
              QStringLiteral("satış"));

    // A second "Geri Al" on the same deletion is refused; the bringing back is undone by
    // deleting again.
    EXPECT_THROW(entry(newestEntry() - 1), ValidationError);
    // The delete's entry, now one below the newest, was refused just above because its movement is
    // back. The newest entry, GERİ GELDİ, becomes a DeleteAgain whose question names the day, the
    // in amount and the description.
    const JournalEntry broughtBack = entry(newestEntry());
    EXPECT_EQ(broughtBack.action, JournalAction::DeleteAgain);
    EXPECT_TRUE(journalQuestion(broughtBack)
                    .contains(QStringLiteral("05.01.2021  Giren: 100,00 TL  satış")));
    ledger->bringBack(broughtBack);
    EXPECT_EQ(
        queryValue(bookFile(), QStringLiteral("SELECT count(*) FROM nakit WHERE nid = %1").arg(nid))
            .toInt(),
        0);
}

TEST_F(JournalTest, AMovementChangedTwiceGetsItsFirstValuesBack)
{
    const QString before = bookAsShown();
    // Finds the movement by the description "nakit", which the first change keeps. It then sets
    // the in amount and the description and saves on 6 January in TL.
    const auto change = [&](const char* description, double in) {
        selectMovement(jan6, QStringLiteral("nakit"));
        ASSERT_TRUE(ledger->editCurrentMovement());
        ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), in);
        ledger->movementEntry().setValue(QStringLiteral("aciklama"),
                                         QString::fromUtf8(description));
        ASSERT_EQ(ledger->saveMovement({jan6, QStringLiteral("TL")}), Ledger::SaveResult::Saved);
    };
    change("nakit", 50);
    const qint64 firstChange = newestEntry();
    change("nakit 2", 75);
    // Each entry holds the values before its change and the columns it touched.
    const QString changedColumns =
        joinedRows(bookFile(), QStringLiteral("SELECT degisen FROM nakit_gecmis ORDER BY gid"));
    // The first change kept the description, so only the in amount and its doviz_borc are listed.
    // The second change adds aciklama.
    EXPECT_EQ(changedColumns,
              QStringLiteral("borc_tutar,doviz_borc;borc_tutar,doviz_borc,aciklama"));

    // This is the entry holding the values from before any change: 12.25 and nakit.
    const JournalEntry first = entry(firstChange);
    EXPECT_EQ(first.action, JournalAction::RestoreEarlier);
    EXPECT_TRUE(
        journalQuestion(first).contains(QStringLiteral("06.01.2021  Giren: 12,25 TL  nakit")));
    ledger->bringBack(first);
    EXPECT_EQ(ledger->selectedDay(), jan6);
    EXPECT_EQ(ledger->currentMovementValue(QStringLiteral("aciklama")).toString(),
              QStringLiteral("nakit"));
    EXPECT_EQ(bookAsShown(), before);
    // The restore is a change of its own, journalled with the values it replaced.
    EXPECT_TRUE(
        journal().endsWith(QStringLiteral("DEĞİŞTİ 3 borc_tutar,doviz_borc,aciklama 75.0 nakit 2")))
        << journal().toStdString();
}

TEST_F(JournalTest, ChangesFromOutsideTheProgramAreJournalledAndComeBack)
{
    const QString before = bookAsShown();
    // Another tool on the file: a plain delete, and an update that changes nothing.
    execute(bookFile(), {QStringLiteral("DELETE FROM nakit WHERE aciklama = 'kira'"),
                         QStringLiteral("UPDATE nakit SET aciklama = aciklama")});
    // Only the delete is journalled; the update that sets aciklama to itself leaves no entry. The
    // rent's in amount is null.
    EXPECT_EQ(journal(), QStringLiteral("SİLİNDİ 2 - - kira"));
    // The outside delete has no computer name, so it prints as "-".
    EXPECT_EQ(joinedRows(bookFile(), QStringLiteral("SELECT bilgisayar FROM nakit_gecmis")),
              QStringLiteral("-"));
    ledger->bringBack(entry(newestEntry()));
    EXPECT_EQ(bookAsShown(), before);
    // The whole row returns, including neden, which only the fixture set.
    EXPECT_EQ(queryValue(bookFile(), QStringLiteral("SELECT neden FROM nakit WHERE nid = 2")),
              QStringLiteral("KİRA"));
}

TEST_F(JournalTest, BringingBackRefusesWhatSaklaRefuses)
{
    // A movement of another year (moved there by another tool) and one without an amount.
    execute(bookFile(),
            {QStringLiteral("UPDATE nakit SET islem_tarihi = '2020-12-31' WHERE nid = 1"),
             QStringLiteral("DELETE FROM nakit WHERE nid = 1"),
             QStringLiteral("UPDATE nakit SET alacak_tutar = NULL WHERE nid = 2"),
             QStringLiteral("DELETE FROM nakit WHERE nid = 2")});
    // Refreshed so the baseline already reflects the outside deletes.
    ledger->yenile();
    const QString before = bookAsShown();
    // Four entries were made, a change then a delete per movement. newest is the delete of nid 2,
    // which no longer has an amount. newest - 2 is the delete of nid 1, whose date is now in 2020.
    const qint64 newest = newestEntry();
    const struct {
        qint64 gid;
        QString message;
    } cases[] = {{newest - 2, kJournalOtherYear}, {newest, kNeedAmount}};
    for (const auto& c : cases) {
        try {
            ledger->bringBack(entry(c.gid));
            ADD_FAILURE() << "brought back " << c.gid;
        } catch (const ValidationError& refused) {
            EXPECT_EQ(refused.text(), c.message);
        }
    }
    // A refusal changes neither the figures nor the journal, and no entry is added.
    EXPECT_EQ(bookAsShown(), before);
    EXPECT_EQ(newestEntry(), newest);
}

TEST_F(JournalTest, OldEntriesArePrunedAtOpeningAsTheSettingSays)
{
    // The two deletes make two entries. Only nid 1's entry is backdated, so a 30-day keep prunes
    // it while the fresh entry stays.
    execute(bookFile(), {QStringLiteral("DELETE FROM nakit WHERE nid = 1"),
                         QStringLiteral("DELETE FROM nakit WHERE nid = 2"),
                         QStringLiteral("UPDATE nakit_gecmis SET zaman = '2021-01-10 09:00:00' "
                                        "WHERE nid = 1")});
    const auto reopenAndCount = [&] {
        ledger->closeBook();
        session.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), tamevo::test::merkezRecord());
        return queryValue(bookFile(), QStringLiteral("SELECT count(*) FROM nakit_gecmis")).toInt();
    };
    // The default of 0 keeps every entry.
    EXPECT_EQ(journalKeepingDays(), 0);
    EXPECT_EQ(reopenAndCount(), 2);
    setJournalKeepingDays(30);
    EXPECT_EQ(journalKeepingDays(), 30);
    EXPECT_EQ(reopenAndCount(), 1);
    // A setting that is not a number reads back as 0.
    programSettingsFile().write(QStringLiteral("Gecmis"), QStringLiteral("SaklamaGun"),
                                QStringLiteral("otuz"));
    EXPECT_EQ(journalKeepingDays(), 0);
}

TEST_F(JournalTest, AnOlderBookGetsItsJournalAndYearlyTotalsWhenOpened)
{
    SKIP_ON_SERVER("a book on the server is made whole from the description, never older");
    // The book is closed in both the ledger and the session before its journal and yearly-total
    // tables and their triggers are dropped, giving the shape of an older file.
    ledger->closeBook();
    session.closeCashBook();
    QStringList drops;
    for (const char* name : {"nakit_gecmis_sil", "nakit_gecmis_degistir", "nakit_gecmis_geri",
                             "nakit_yillik_ekle", "nakit_yillik_sil", "nakit_yillik_degistir"}) {
        drops << QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(name));
    }
    drops << QStringLiteral("DROP TABLE nakit_gecmis") << QStringLiteral("DROP TABLE nakit_yillik");
    execute(bookFile(), drops);
    // Reopening has to recreate them, which the journalled delete below shows.
    session.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), tamevo::test::merkezRecord());
    execute(bookFile(), {QStringLiteral("DELETE FROM nakit WHERE nid = 3")});
    EXPECT_EQ(journal(), QStringLiteral("SİLİNDİ 3 - 12.25 nakit"));
    // After the delete of the 12,25 income, the TL yearly totals are in 100,00 = 10000 kuruş and
    // out 30,50 = 3050 kuruş.
    const QList<CurrencyTotal> totals = yearTotals(session.kasaConnection);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals[0].inKurus, 10000);
    EXPECT_EQ(totals[0].outKurus, 3050);
}

// Starts from a closed 2021: the fixture's book plus 40 USD on 1 March, carried over into 2022.
// After set-up the session works in 2022.
class CarryOverCheckTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        addMovement(mar1, QStringLiteral("USD"), 40, std::nullopt, QStringLiteral("döviz"));
        // Two Yes answers: one to start the carry-over and one to transfer the amounts.
        for (int i = 0; i < 2; ++i) {
            dialogs().answer(Dialogs::Answer::Yes);
        }
        ledger->openBook();
        YilSonuDevri(session, *ledger, [](const QString&) {});
        ledger->refreshAfterCarryOver();
        ASSERT_TRUE(ledger->carryOverState().agrees());
        ASSERT_EQ(ledger->carryOverState().closedYear, 2021);
    }

    // Switches the working year and shows all currencies, so the day figures add TL and USD
    // together.
    void openYear(int year)
    {
        ledger->closeBook();
        session.kasaac(QStringLiteral("K01"), QString::number(year), tamevo::test::merkezRecord());
        ledger->setCurrencySelection(CurrencySelection::all());
        ledger->openBook();
        ledger->yenile();
    }
};

TEST_F(CarryOverCheckTest, AChangedOldYearIsNamedUntilTheCarryOverIsTakenAgain)
{
    openYear(2021);
    QList<CarryOverState> told;
    // Collects every mismatch signal, to count how often the user is told.
    QObject::connect(&*ledger, &Ledger::carryOverMismatchFound,
                     [&](const CarryOverState& s) { told << s; });
    selectMovement(jan6, QStringLiteral("kira"));
    // Deleting the 30,50 rent raises the TL closing balance from 81,75 (100 + 12,25 - 30,50) to
    // 112,25, while 2022 still holds 81,75. The difference is 3050 kuruş.
    ledger->deleteCurrentMovement();

    const CarryOverState state = ledger->carryOverState();
    ASSERT_EQ(state.mismatches.size(), 1);
    EXPECT_EQ(state.closedYear, 2021);
    EXPECT_EQ(state.mismatches[0].currency, QStringLiteral("TL"));
    EXPECT_EQ(state.mismatches[0].difference(), Money::fromKurus(3050));
    EXPECT_EQ(carryOverWarning(state),
              QStringLiteral("2021 yılından 2022 yılına devir tutarları uyuşmuyor: TL fark 30,50"));
    EXPECT_EQ(carryOverQuestion(state),
              QStringLiteral("2021 yılının kapanış bakiyeleri 2022 yılına devredilen tutarlarla "
                             "uyuşmuyor:\n\rTL: kapanış 112,25, devir 81,75, fark 30,50\n\r"
                             "Yıl devri yeniden alınsın mı?"));
    // Said once: another change with the same outcome does not ask again.
    selectMovement(jan5, QStringLiteral("satış"));
    ASSERT_TRUE(ledger->editCurrentMovement());
    ledger->movementEntry().setValue(QStringLiteral("aciklama"), QStringLiteral("satış 2"));
    ledger->saveMovement({jan5, QStringLiteral("TL")});
    // The description change leaves the mismatch as it was, so no second signal is sent.
    EXPECT_EQ(told.size(), 1);

    // The new year, opened, sees the same difference.
    openYear(2022);
    // Opening 2022 finds the same state and signals it again, the second of the three counted
    // below.
    EXPECT_EQ(ledger->carryOverState(), state);
    ledger->retakeCarryOver();
    EXPECT_TRUE(ledger->carryOverState().agrees());
    // Under "Hepsi": TL 112,25 and USD 40,00 on 1 January.
    EXPECT_EQ(ledger->dayFigures().in, Money::fromKurus(15225));
    openYear(2021);
    EXPECT_TRUE(ledger->carryOverState().agrees());

    // Taken again from the old year, the new year's rows are replaced in place.
    selectMovement(mar1, QStringLiteral("döviz"));
    ASSERT_TRUE(ledger->editCurrentMovement());
    ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), 45.0);
    ledger->saveMovement({mar1, QStringLiteral("USD")});
    // Only USD differs now: 45 closing against 40 carried.
    ASSERT_EQ(ledger->carryOverState().mismatches.size(), 1);
    EXPECT_EQ(ledger->carryOverState().mismatches[0].currency, QStringLiteral("USD"));
    // Told at the change, at the opening of 2022, and now of USD.
    EXPECT_EQ(told.size(), 3);
    ledger->retakeCarryOver();
    EXPECT_TRUE(ledger->carryOverState().agrees());
    // The retake from 2021 overwrites both 2022 carry-over rows in place, as TL 112.25 and USD
    // 45.0.
    EXPECT_EQ(joinedRows(bookFile(2022),
                         QStringLiteral("SELECT doviz_cinsi, borc_tutar FROM nakit "
                                        "WHERE neden = 'DEVİR' ORDER BY doviz_cinsi"),
                         QStringLiteral(";"), QString()),
              QStringLiteral("TL112.25;USD45.0"));
}

// The windows that show the book's figures hear of every committed change of the open year's
// movements, carry-over rows taken again into it or written into it at the year's end too; rows
// written into another year leave them as they are.
TEST_F(CarryOverCheckTest, TheWindowsOfTheBookHearOfCarryOverRowsWrittenIntoTheOpenYear)
{
    openYear(2021);
    int heard = 0;
    QObject::connect(&*ledger, &Ledger::movementsChanged, [&heard] { ++heard; });
    selectMovement(jan6, QStringLiteral("kira"));
    ledger->deleteCurrentMovement();
    EXPECT_EQ(heard, 1);
    ledger->retakeCarryOver();  // into 2022, not open here
    EXPECT_EQ(heard, 1);

    const auto changeForeignMoney = [&](double in) {
        selectMovement(mar1, QStringLiteral("döviz"));
        ASSERT_TRUE(ledger->editCurrentMovement());
        ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), in);
        ledger->saveMovement({mar1, QStringLiteral("USD")});
    };
    // A change to the open 2021 is heard, and it also makes USD disagree with 2022.
    changeForeignMoney(45);
    EXPECT_EQ(heard, 2);
    openYear(2022);
    ASSERT_FALSE(ledger->carryOverState().agrees());
    // With 2022 open, the retake writes into the open year, so it is heard.
    ledger->retakeCarryOver();
    EXPECT_EQ(heard, 3);

    openYear(2021);
    changeForeignMoney(50);
    EXPECT_EQ(heard, 4);
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().answer(Dialogs::Answer::Yes);
    // The full carry-over writes into 2022, which then becomes the working year, so it counts as
    // heard too.
    YilSonuDevri(session, *ledger, [](const QString&) {});
    EXPECT_EQ(session.CalismaYili, 2022);
    EXPECT_EQ(heard, 5);
    ledger->refreshAfterCarryOver();
    EXPECT_TRUE(ledger->carryOverState().agrees());
}
