/*
 * Tests the year-end carry-over run through YilSonuDevri. Movements are added to the 2021 book and
 * the dialog answers are queued in the order the questions come. The rows whose neden is 'DEVİR'
 * are then read back from the next year's file. The fixture's yearText records the year the
 * callback reports, so a test can tell whether the working year moved. The cases cover
 * per-currency balances, a second run over an existing next year, several years in a row, declined
 * questions, a missing template, a failure partway through, and rounding to kuruş.
 */
#include "LedgerFixture.h"

#include "data/Errors.h"
#include "ledger/CarryOver.h"

#include <QFile>

using namespace tamevo;
using tamevo::test::LedgerTest;

class CarryOverTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // Set to the open year so a test can see that a declined or failed run never calls the
        // year callback.
        yearText = QStringLiteral("2021");
    }

    // Runs the carry-over of the open year with the given answers.
    void carryOver(std::initializer_list<Dialogs::Answer> answers)
    {
        // Answers are queued before the run because the dialogs hand them out in question order.
        // Yes then No agrees to start but declines the transfer.
        for (const auto a : answers) {
            dialogs().answer(a);
        }
        ledger->openBook();
        YilSonuDevri(session, *ledger, [this](const QString& y) { yearText = y; });
    }

    // The carry-over rows of a year's file: currency, in, out, day, due day, description.
    QString rows(int year)
    {
        // Ordered by currency and then nid so that runs compare as plain text. This is why the
        // expectations list EURO, TL, USD in that order.
        return joinedRows(bookFile(year),
                          QStringLiteral("SELECT doviz_cinsi, borc_tutar, alacak_tutar, "
                                         "islem_tarihi, islem_vadesi, aciklama FROM nakit "
                                         "WHERE neden = 'DEVİR' ORDER BY doviz_cinsi, nid"));
    }

    void reopen(int year)
    {
        ledger->closeBook();
        // Closes the ledger's book, then opens that year's K01 file through the session, so the
        // next carryOver starts from that year again.
        session.kasaac(QStringLiteral("K01"), QString::number(year), tamevo::test::merkezRecord());
    }

    QString yearText;
};

TEST_F(CarryOverTest, EachCurrencysClosingBalanceOpensTheNextYear)
{
    // Worked balances: TL 1000 - 400 = 600 on the in side. USD 50 - 80 leaves 30 on the out side.
    // EURO 5 - 5 = 0 still gets a row, written as 0.0 on the out side.
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 1000, std::nullopt);
    addMovement(QDate(2021, 5, 1), QStringLiteral("TL"), std::nullopt, 400);
    addMovement(QDate(2021, 3, 1), QStringLiteral("USD"), 50, std::nullopt);
    addMovement(QDate(2021, 6, 1), QStringLiteral("USD"), std::nullopt, 80);
    addMovement(QDate(2021, 6, 1), QStringLiteral("EURO"), 5, std::nullopt);
    addMovement(QDate(2021, 7, 1), QStringLiteral("EURO"), std::nullopt, 5);
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::Yes});

    EXPECT_EQ(dialogs().questions(),
              (QStringList{
                  QStringLiteral("Bu işlem 2021 yılı dönem sonu kasa bakiyelerini 2022\n\r "
                                 "yılı dönembaşına aktaracaktır.Devam edilsinmi?"),
                  QStringLiteral("Yıl sonu devir tutarları alındı.\n\rYeni yıla aktarılsınmı?")}));
    EXPECT_EQ(dialogs().shown().front().title, QStringLiteral("Norvane Tamevo Programı"));
    EXPECT_EQ(dialogs().messages(), QStringList{QStringLiteral("Aktarım tamamlandı")});
    // Each row is dated 1 January of the new year, with the last day of the closed year as its due
    // day and in its description.
    EXPECT_EQ(rows(2022),
              QStringLiteral("EURO|-|0.0|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI;"
                             "TL|600.0|-|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI;"
                             "USD|-|30.0|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI"));
    EXPECT_EQ(session.CalismaYili, 2022);
    EXPECT_EQ(yearText, QStringLiteral("2022"));
    // The closed year gets no carry-over rows of its own.
    EXPECT_EQ(rows(2021), QString());

    // The ledger shows the new year with last year's balance in it.
    ledger->refreshAfterCarryOver();
    // After the refresh, the first day of the new year is selected and its in figure is the TL
    // carry-over of 600.
    EXPECT_EQ(ledger->selectedDay(), QDate(2022, 1, 1));
    EXPECT_EQ(ledger->dayFigures().in, lira(600));
}

TEST_F(CarryOverTest, RunningAgainReplacesTheAmountsInPlaceAndKeepsRowsOfCurrenciesGone)
{
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 100, std::nullopt);
    addMovement(QDate(2021, 3, 1), QStringLiteral("USD"), 7, std::nullopt);
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    // A row that belongs to the new year itself, which the second run has to leave alone.
    execute(bookFile(2022),
            {QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, "
                            "doviz_kuru, neden) VALUES ('2022-02-01', 'TL', 9, 1, 'SATIŞ')")});

    reopen(2021);
    execute(bookFile(2021),
            {QStringLiteral("UPDATE nakit SET borc_tutar = 250 WHERE doviz_cinsi = 'TL'"),
             QStringLiteral("DELETE FROM nakit WHERE doviz_cinsi = 'USD'")});
    // Second run over the existing 2022: TL becomes 250, while USD has no movements left in 2021
    // and keeps its earlier 7.0 row instead of losing it.
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    EXPECT_EQ(rows(2022),
              QStringLiteral("TL|250.0|-|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI;"
                             "USD|7.0|-|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI"));
    // Three rows: the two carry-over rows, replaced in place, and the sale. Nothing was appended
    // or dropped.
    EXPECT_EQ(queryValue(bookFile(2022), QStringLiteral("SELECT count(*) FROM nakit")).toInt(), 3);
}

TEST_F(CarryOverTest, BalancesRollForwardOverYears)
{
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 100, std::nullopt);
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    addMovement(QDate(2022, 4, 1), QStringLiteral("TL"), std::nullopt, 30);
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    // 100 carried into 2022, less the 30 paid out there, gives 70 in 2023, dated from the closing
    // of 2022.
    EXPECT_EQ(rows(2023),
              QStringLiteral("TL|70.0|-|2023-01-01|2022-12-31|31/12/2022 TARİHLİ DEVİR TUTARI"));
    EXPECT_EQ(session.CalismaYili, 2023);
}

TEST_F(CarryOverTest, DecliningTheQuestions)
{
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 100, std::nullopt);
    // Declined at the first question: there is no 2022 file, and the working year and the
    // callback's year are unchanged.
    carryOver({Dialogs::Answer::No});
    EXPECT_FALSE(QFile::exists(path(bookFile(2022))));
    EXPECT_EQ(session.CalismaYili, 2021);
    EXPECT_EQ(yearText, QStringLiteral("2021"));

    // Yes then No: the new year's file is made and the session moves to it, but no rows are
    // written.
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::No});
    EXPECT_EQ(session.CalismaYili, 2022);
    EXPECT_EQ(yearText, QStringLiteral("2022"));
    EXPECT_EQ(queryValue(bookFile(2022), QStringLiteral("SELECT count(*) FROM nakit")).toInt(), 0);
}

TEST_F(CarryOverTest, AMissingTemplateWritesNothingAnywhere)
{
    SKIP_ON_SERVER("a year on the server is made from the description, not from a template file");
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 100, std::nullopt);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Kasa.mdb"))));
    // Only one Yes is queued, because the run is expected to stop with the template error before
    // any second question.
    dialogs().answer(Dialogs::Answer::Yes);
    ledger->openBook();
    try {
        YilSonuDevri(session, *ledger, [this](const QString& y) { yearText = y; });
        FAIL() << "no message";
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Kasa oluşturulması için gerekli dosya bulunamadı!"));
    }
    EXPECT_FALSE(QFile::exists(path(bookFile(2022))));
    EXPECT_EQ(session.CalismaYili, 2021);
    EXPECT_EQ(yearText, QStringLiteral("2021"));
    EXPECT_EQ(rows(2021), QString());
    // After the refusal the ledger stays usable: the picker is on 1 June 2021 and the date list is
    // still open.
    EXPECT_EQ(ledger->pickerDate(), QDate(2021, 6, 1));
    EXPECT_TRUE(ledger->dateList().isOpen());
}

TEST_F(CarryOverTest, AFailureInTheMiddleLeavesTheNextYearAsItWas)
{
    SKIP_ON_SERVER("the failure is made by a trigger in SQLite's own words");
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 100, std::nullopt);
    addMovement(QDate(2021, 3, 1), QStringLiteral("USD"), 7, std::nullopt);
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::No});  // 2022 exists, without rows
    // The trigger aborts only the USD insert. For the count below to be zero, any TL row written
    // earlier in the same run must be rolled back with it.
    execute(bookFile(2022), {QStringLiteral("CREATE TRIGGER no_usd BEFORE INSERT ON nakit "
                                            "WHEN NEW.doviz_cinsi = 'USD' BEGIN "
                                            "SELECT RAISE(ABORT, 'disk dolu'); END")});
    reopen(2021);
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().answer(Dialogs::Answer::Yes);
    ledger->openBook();
    // Only the base Error type is expected for the trigger's abort.
    EXPECT_THROW(YilSonuDevri(session, *ledger, [](const QString&) {}), Error);
    EXPECT_EQ(queryValue(bookFile(2022), QStringLiteral("SELECT count(*) FROM nakit")).toInt(), 0);
}

TEST_F(CarryOverTest, BalancesAreDecidedInKurusNotInBinarySums)
{
    // 0,10 + 0,20 in and 0,30 out is zero; 1,005, 2,675 and 0,335 from an older file count as
    // the grid shows them (1,00, 2,68 and 0,34: the value times 100, half away from zero).
    addMovement(QDate(2021, 2, 1), QStringLiteral("TL"), 0.10, std::nullopt);
    addMovement(QDate(2021, 2, 2), QStringLiteral("TL"), 0.20, std::nullopt);
    addMovement(QDate(2021, 2, 3), QStringLiteral("TL"), std::nullopt, 0.30);
    addMovement(QDate(2021, 2, 1), QStringLiteral("USD"), 1.005, std::nullopt);
    addMovement(QDate(2021, 2, 2), QStringLiteral("USD"), 2.675, std::nullopt);
    addMovement(QDate(2021, 2, 3), QStringLiteral("USD"), 0.335, std::nullopt);
    carryOver({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    // Summed in kuruş per item: TL 10 + 20 - 30 = 0, written as 0.0 on the out side. USD 100 + 268
    // + 34 = 402, carried in as 4.02.
    EXPECT_EQ(rows(2022).toStdString(),
              "TL|-|0.0|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI;"
              "USD|4.02|-|2022-01-01|2021-12-31|31/12/2021 TARİHLİ DEVİR TUTARI");
}
