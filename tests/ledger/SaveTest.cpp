/*
 * Checks how Ledger::saveMovement stores a typed movement in the book's nakit table. It covers
 * which columns are filled in from the typed amounts and rate, and which entries are refused with
 * a ValidationError while the row stays pending. It also covers how a date in the next year sends
 * the save to that year's book after a question, and how leaving a changed row with selectDay runs
 * the same checks. The fixture seeds one movement and opens the book, type() fills a new pending
 * row, saveMovement() is then given the date and currency, and storedRow() reads the result back
 * from the book file with SQL, not through the ledger.
 */
#include "LedgerFixture.h"

#include "data/Errors.h"
#include "lists/ReferenceLists.h"

#include <QFile>

using namespace tamevo;
using tamevo::test::LedgerTest;

namespace {

// The seeded movement is on jan5, and jan6 starts as a day with no movements, so saving there adds
// a day to the list.
const QDate jan5(2021, 1, 5), jan6(2021, 1, 6);

// Only the amounts and rate are typed into the entry. The currency is passed to saveMovement with
// the date and is kept here to label failures.
struct Typed {
    const char* currency;
    std::optional<double> in, out, rate;
};

// The five columns read back from one nakit row; in the cases below dovizBorc and dovizAlacak hold
// borc_tutar or alacak_tutar times the stored rate.
struct Stored {
    std::optional<double> in, out, rate, dovizBorc, dovizAlacak;
};

// A NULL column stays nullopt, so an empty column and a stored 0 compare as different.
std::optional<double> read(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// nullopt becomes a null QVariant, which clears the entry field instead of typing 0 into it.
QVariant variant(std::optional<double> v)
{
    return v ? QVariant(*v) : QVariant();
}

}  // namespace

class MovementSaveTest : public LedgerTest {
protected:
    // Every test starts with one TL movement of 10 in on jan5 described as 'ilk', shown in all
    // currencies; several tests find that row again by its aciklama.
    void SetUp() override
    {
        LedgerTest::SetUp();
        // Nothing is seeded when the base setup skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        addMovement(jan5, QStringLiteral("TL"), 10, std::nullopt, QStringLiteral("ilk"));
        ledger->setCurrencySelection(CurrencySelection::all());
        ledger->openBook();
        ledger->yenile();
    }

    // Appends a new pending movement on each call; fields left nullopt are written as null, not
    // skipped.
    void type(const Typed& t)
    {
        ledger->appendMovement();
        ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), variant(t.in));
        ledger->movementEntry().setValue(QStringLiteral("alacak_tutar"), variant(t.out));
        ledger->movementEntry().setValue(QStringLiteral("doviz_kuru"), variant(t.rate));
    }

    // Reads each column with its own query on the book file; `where` is pasted into the SQL
    // unchanged, so it must pick the one row meant.
    Stored storedRow(const QString& where)
    {
        const auto v = [&](const char* column) {
            return read(queryValue(
                bookFile(),
                QStringLiteral("SELECT %1 FROM nakit WHERE %2").arg(QLatin1String(column), where)));
        };
        return {v("borc_tutar"), v("alacak_tutar"), v("doviz_kuru"), v("doviz_borc"),
                v("doviz_alacak")};
    }
};

TEST_F(MovementSaveTest, RatesAndLocalAmountsAreCompletedOnSave)
{
    // Worked examples: USD 20 out at rate 30 stores 600 as the local out amount. TL and a rate of
    // 0 both store rate 1, so TL typed at rate 2 keeps 50. Zero or negative amounts get no local
    // amount, so 0 in with 40 out fills only the out side. 0.07 × 1.5 = 0.105 becomes 0.11, and
    // 33.33 × 0.3333 = 11.108889 becomes 11.11.
    const struct {
        Typed typed;
        Stored stored;
    } cases[] = {
        {{"TL", 100, std::nullopt, std::nullopt}, {100, std::nullopt, 1, 100, std::nullopt}},
        {{"USD", std::nullopt, 20, 30}, {std::nullopt, 20, 30, std::nullopt, 600}},
        {{"TL", 50, std::nullopt, 2}, {50, std::nullopt, 1, 50, std::nullopt}},
        {{"USD", 100, std::nullopt, 32.5}, {100, std::nullopt, 32.5, 3250, std::nullopt}},
        {{"EURO", 10, std::nullopt, 0}, {10, std::nullopt, 1, 10, std::nullopt}},
        {{"TL", 0, 40, std::nullopt}, {0, 40, 1, std::nullopt, 40}},
        {{"TL", -5, std::nullopt, std::nullopt}, {-5, std::nullopt, 1, std::nullopt, std::nullopt}},
        // Local amounts are rounded half away from zero to the kuruş.
        {{"USD", 0.07, std::nullopt, 1.5}, {0.07, std::nullopt, 1.5, 0.11, std::nullopt}},
        {{"EURO", std::nullopt, 1.01, 1.5}, {std::nullopt, 1.01, 1.5, std::nullopt, 1.52}},
        {{"USD", 33.33, std::nullopt, 0.3333}, {33.33, std::nullopt, 0.3333, 11.11, std::nullopt}},
    };
    // Each case appends another row to the same book, and the saved row is found again by the nid
    // of the ledger's current movement after the save.
    for (const auto& c : cases) {
        type(c.typed);
        const QString currency = QString::fromLatin1(c.typed.currency);
        EXPECT_EQ(ledger->saveMovement({jan5, currency}), Ledger::SaveResult::Saved);
        const qlonglong nid = ledger->movements().value(QStringLiteral("nid")).toLongLong();
        const Stored s = storedRow(QStringLiteral("nid = %1").arg(nid));
        const Stored& e = c.stored;
        EXPECT_EQ(s.in, e.in) << c.typed.currency;
        EXPECT_EQ(s.out, e.out) << c.typed.currency;
        EXPECT_EQ(s.rate, e.rate) << c.typed.currency;
        EXPECT_EQ(s.dovizBorc, e.dovizBorc) << c.typed.currency;
        EXPECT_EQ(s.dovizAlacak, e.dovizAlacak) << c.typed.currency;
        // Currency and date are never typed; they come from saveMovement's argument, and one
        // concatenating query checks both.
        EXPECT_EQ(queryValue(bookFile(), QStringLiteral("SELECT doviz_cinsi || islem_tarihi FROM "
                                                        "nakit WHERE nid = %1")
                                             .arg(nid))
                      .toString(),
                  currency + QStringLiteral("2021-01-05"));
    }
}

TEST_F(MovementSaveTest, OneSideChecksRefuseAndKeepTheRowPending)
{
    // The row count before the refusals, to show that refused saves write nothing.
    const int before = queryValue(bookFile(), QStringLiteral("SELECT count(*) FROM nakit")).toInt();
    // A row with no amounts and a row with 0 on both sides both count as having no amount.
    for (const Typed& t :
         {Typed{"TL", std::nullopt, std::nullopt, std::nullopt}, Typed{"TL", 0, 0, std::nullopt}}) {
        type(t);
        try {
            ledger->saveMovement({jan5, QStringLiteral("TL")});
            FAIL() << "stored a movement without an amount";
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Borç veya alacak tutarı girmelisiniz."));
        }
        // The refused row is still being edited; cancelPendingMovement drops it so the next case
        // starts from a fresh append.
        EXPECT_TRUE(ledger->movements().isEditing());
        ledger->cancelPendingMovement();
    }

    // 50 in and 10 out together are refused with a message of their own.
    type({"USD", 50, 10, 3});
    try {
        ledger->saveMovement({jan6, QStringLiteral("USD")});
        FAIL() << "stored a movement with both sides";
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Aynı anda hem borç ve alacak işlemi yapamazsınız. "
                                           "Bir tane işlemi iptal ediniz."));
    }
    // The date and currency given to the refused save are already on the pending row, yet the
    // book's row count is unchanged.
    EXPECT_TRUE(ledger->movements().isEditing());
    EXPECT_EQ(ledger->movements().value(QStringLiteral("doviz_cinsi")).toString(),
              QStringLiteral("USD"));
    EXPECT_EQ(ledger->movements().value(QStringLiteral("islem_tarihi")).toDate(), jan6);
    EXPECT_EQ(queryValue(bookFile(), QStringLiteral("SELECT count(*) FROM nakit")).toInt(), before);

    // Once the other side is cleared it is stored, and a day without movements joins the list.
    ledger->movementEntry().setValue(QStringLiteral("alacak_tutar"), QVariant());
    // jan6 had no movements before; after this save the ledger selects it.
    EXPECT_EQ(ledger->saveMovement({jan6, QStringLiteral("USD")}), Ledger::SaveResult::Saved);
    EXPECT_EQ(ledger->selectedDay(), jan6);
    // The day's in figure is the typed 50.
    EXPECT_EQ(ledger->dayFigures().in, lira(50));
    // The current movement is the saved row itself: no aciklama was typed and borc_tutar is 50.
    EXPECT_EQ(ledger->movements().value(QStringLiteral("aciklama")), QVariant());
    EXPECT_DOUBLE_EQ(ledger->movements().value(QStringLiteral("borc_tutar")).toDouble(), 50);
    // A second SAKLA without changes does nothing.
    EXPECT_EQ(ledger->saveMovement({jan6, QStringLiteral("USD")}),
              Ledger::SaveResult::NothingPending);
}

// Moving the amount from the in side to the out side fills the new side's local amount and leaves
// the old one, while the day figures follow the typed amounts.
TEST_F(MovementSaveTest, MovingAnAmountToTheOtherSideKeepsTheOldLocalAmount)
{
    // The stored movement has its local money-in amount.
    execute(bookFile(),
            {QStringLiteral("UPDATE nakit SET doviz_borc = 10 WHERE aciklama = 'ilk'")});
    // The UPDATE went straight to the file, so the ledger reads the book again before the row is
    // edited.
    ledger->yenile();
    // Precondition: the local in amount is really 10 before the edit.
    ASSERT_EQ(storedRow(QStringLiteral("aciklama = 'ilk'")).dovizBorc, 10);
    // Edits the seeded row instead of appending a new one.
    ASSERT_TRUE(ledger->editCurrentMovement());
    ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), QVariant());
    ledger->movementEntry().setValue(QStringLiteral("alacak_tutar"), 40.0);
    ledger->saveMovement({jan5, QStringLiteral("TL")});
    const Stored s = storedRow(QStringLiteral("aciklama = 'ilk'"));
    EXPECT_EQ(s.dovizBorc, 10);  // the old local money-in amount stays
    EXPECT_EQ(s.dovizAlacak, 40);
    EXPECT_EQ(ledger->dayFigures().out, lira(40));
}

TEST_F(MovementSaveTest, ADateInTheNextYearIsStoredInThatYearsBook)
{
    // The seeded 2021 row is put into editing and changed, but it is saved under a 2022 date.
    ASSERT_TRUE(ledger->editCurrentMovement());
    ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), 75.0);
    ledger->movementEntry().setValue(QStringLiteral("doviz_kuru"), 2.0);
    ledger->movementEntry().setValue(QStringLiteral("aciklama"), QStringLiteral("yeni yıl"));
    ledger->movementEntry().setValue(QStringLiteral("neden"), QStringLiteral("SATIŞ"));
    ledger->movementEntry().setValue(QStringLiteral("bankaadi"), QStringLiteral("Nakit"));
    const QDate next(2022, 1, 3);

    // Answering No to the year question declines the save: the row stays pending and the working
    // year stays 2021.
    dialogs().answer(Dialogs::Answer::No);
    EXPECT_EQ(ledger->saveMovement({next, QStringLiteral("USD")}), Ledger::SaveResult::Declined);
    EXPECT_TRUE(ledger->movements().isEditing());
    EXPECT_EQ(session.CalismaYili, 2021);

    // With Yes, the question quoted below is asked, the working year and picker date move to 2022,
    // and a 2022 book is made holding only this movement.
    dialogs().answer(Dialogs::Answer::Yes);
    EXPECT_EQ(ledger->saveMovement({next, QStringLiteral("USD")}), Ledger::SaveResult::Saved);
    EXPECT_EQ(dialogs().questions().last(),
              QStringLiteral("Kayıt yılı 2022 olacak. Devam etmek istediğinize eminmisiniz?"));
    EXPECT_EQ(session.CalismaYili, 2022);
    EXPECT_EQ(ledger->pickerDate(), next);
    ASSERT_TRUE(databaseExists(bookFile(2022)));
    EXPECT_EQ(queryValue(bookFile(2022), QStringLiteral("SELECT count(*) FROM nakit")).toInt(), 1);
    EXPECT_EQ(joinedRows(bookFile(2022),
                         QStringLiteral("SELECT borc_tutar, doviz_kuru, aciklama, islem_tarihi, "
                                        "doviz_cinsi, neden, bankaadi, alacak_tutar FROM nakit")),
              QStringLiteral("75.0|2.0|yeni yıl|2022-01-03|USD|-|-|-"));
    // The movement being changed stays as it was in 2021.
    EXPECT_EQ(storedRow(QStringLiteral("aciklama = 'ilk'")).in, 10);
    EXPECT_EQ(ledger->selectedDay(), next);
}

TEST_F(MovementSaveTest, AFailedYearSwitchStoresNothingAndKeepsTheRowPending)
{
    SKIP_ON_SERVER("the switch fails for want of the template file");
    type({"TL", 5, std::nullopt, std::nullopt});
    // Removing Kasa.mdb from the program folder makes the switch to 2022 fail, as the skip reason
    // says.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Kasa.mdb"))));
    dialogs().answer(Dialogs::Answer::Yes);
    // Yes is answered, so the failure comes from the switch itself and surfaces as a
    // ValidationError.
    EXPECT_THROW(ledger->saveMovement({QDate(2022, 2, 1), QStringLiteral("TL")}), ValidationError);
    // After the failure no 2022 book exists, the year stays 2021, the row is still pending, the
    // 2021 book holds only the seeded row, and the picker date is not moved to the typed date.
    EXPECT_FALSE(QFile::exists(path(bookFile(2022))));
    EXPECT_EQ(session.CalismaYili, 2021);
    EXPECT_TRUE(ledger->movements().isEditing());
    EXPECT_EQ(queryValue(bookFile(), QStringLiteral("SELECT count(*) FROM nakit")).toInt(), 1);
    EXPECT_EQ(ledger->pickerDate(), QDate(2021, 6, 1));
}

TEST_F(MovementSaveTest, LeavingAChangedRowStoresItThroughTheSameChecks)
{
    // A second movement makes jan6 a day of the list besides jan5.
    addMovement(jan6, QStringLiteral("TL"), 1, std::nullopt);
    ledger->yenile();  // jan6 selected
    ledger->setEntryValues({jan6, QStringLiteral("TL")});
    type({"TL", 3, 4, std::nullopt});  // both sides: refused
    // Row 1 of the date list is jan5 here, as the selection below shows. Leaving for it saves the
    // pending row first, and the refusal keeps jan6 selected and the row pending.
    EXPECT_THROW(ledger->selectDay(1), ValidationError);
    EXPECT_EQ(ledger->selectedDay(), jan6);
    EXPECT_TRUE(ledger->movements().isEditing());

    ledger->movementEntry().setValue(QStringLiteral("alacak_tutar"), QVariant());
    ledger->selectDay(1);  // now it passes, completed as SAKLA completes it
    EXPECT_EQ(ledger->selectedDay(), jan5);
    // The row is completed as a TL save is: rate 1 and a local in amount of 3.
    const Stored s = storedRow(QStringLiteral("borc_tutar = 3"));
    EXPECT_EQ(s.rate, 1);
    EXPECT_EQ(s.dovizBorc, 3);
}
