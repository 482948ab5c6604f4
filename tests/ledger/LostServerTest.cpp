// The server going away under an open book: the command that meets it is told so once, in
// plain Turkish, and told the truth: a write whose answer the lost connection took is asked of
// the server again (at once, or once it is back) and said to be stored or not; the typed
// movement stays pending only when it is not stored, and a retry never stores it twice; the
// first command after the server is back connects again and carries on.
#include "LedgerFixture.h"

#include "data/Errors.h"
#include "data/JournalUpkeep.h"
#include "ledger/CarryOver.h"
#include "ledger/MovementJournal.h"

using namespace tamevo;
using namespace tamevo::test;

namespace {

class LostServerTest : public LedgerTest {
protected:
    bool bookOnServer() const override { return true; }

    // Types a movement of money in on a day, pending as the movement window leaves it.
    void typeMovement(const QDate& day, double in)
    {
        ledger->setPickerDate(day);
        ledger->appendMovement();
        ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), in);
    }

    // The server goes away at `step` of the program's next work on the book (cutAt).
    void cutAt(const char* step) { server->cutAt(QString::fromLatin1(step), kBook); }

    int movementCount()
    {
        return queryValue(bookFile(), QStringLiteral("SELECT count(*) FROM nakit")).toInt();
    }

    static inline const QString kBook = QStringLiteral("K01_2021");

    // The text of the ConnectionLost a command ends with; empty when it ends otherwise.
    template <typename Command>
    static QString lostConnectionText(Command&& command)
    {
        try {
            command();
        } catch (const ConnectionLost& lost) {
            return lost.text();
        } catch (const Error& other) {
            return QStringLiteral("another error: ") + other.text();
        }
        return {};
    }
};

}  // namespace

TEST_F(LostServerTest, ATypedMovementOutlivesTheServerAndIsSavedOnceItIsBack)
{
    const QDate day(2021, 6, 1);
    const EntryValues entry{day, QStringLiteral("TL"), {}};
    ledger->openBook();
    typeMovement(day, 125.5);

    server->refuseConnections(true);
    server->cutConnections();
    // The save that meets the lost connection cannot be asked about while the server is away,
    // and neither can the next one: each says that it is not known yet.
    EXPECT_EQ(lostConnectionText([&] { ledger->saveMovement(entry); }),
              kServerConnectionLostAtCommit);
    EXPECT_EQ(lostConnectionText([&] { ledger->saveMovement(entry); }),
              kServerConnectionLostAtCommit);
    // The book stays open as the program sees it, with the movement as typed.
    EXPECT_TRUE(session.kasaConnection.isOpen());
    ASSERT_TRUE(ledger->hasPendingMovement());
    EXPECT_EQ(ledger->movementEntry().value(QStringLiteral("borc_tutar")).toDouble(), 125.5);

    server->refuseConnections(false);
    EXPECT_EQ(movementCount(), 0);
    // Back: the server is asked first, says it has no such movement, and the save stores it.
    ASSERT_EQ(ledger->saveMovement(entry), Ledger::SaveResult::Saved);
    EXPECT_EQ(joinedRows(bookFile(), QStringLiteral("SELECT islem_tarihi, borc_kurus, adet "
                                                    "FROM nakit_gunluk")),
              QStringLiteral("2021-06-01|12550|1"));
    EXPECT_EQ(ledger->dayFigures().in, Money::fromKurus(12550));

    // The connection made again names its desk to the journal, as the first one did.
    ledger->deleteCurrentMovement();
    EXPECT_EQ(joinedRows(bookFile(), QStringLiteral("SELECT islem, bilgisayar FROM nakit_gecmis")),
              QStringLiteral("SİLİNDİ|") + computerName());
}

TEST_F(LostServerTest, TheGeneralDatabaseConnectsAgainToo)
{
    // The lists live in the general schema, on a connection of their own.
    server->cutConnections();
    EXPECT_EQ(lostConnectionText([&] {
                  session.parabirimiTable.close();
                  session.currencyCodes();
              }),
              kServerConnectionLost);
    EXPECT_TRUE(session.currencyCodes().contains(QStringLiteral("TL")));
}

TEST_F(LostServerTest, ASaveWhoseAnswerIsLostAfterItsCommitIsSavedAndNeverStoredTwice)
{
    const QDate day(2021, 6, 1);
    const EntryValues entry{day, QStringLiteral("TL"), {}};
    ledger->openBook();
    typeMovement(day, 125.5);
    // The connection ends after the insert is committed, as the program reads the movement
    // back.
    cutAt("yazdiktan_sonra");
    EXPECT_EQ(ledger->saveMovement(entry), Ledger::SaveResult::Saved);
    EXPECT_TRUE(server->cutReached());
    EXPECT_FALSE(ledger->hasPendingMovement());
    EXPECT_EQ(ledger->saveMovement(entry), Ledger::SaveResult::NothingPending);
    EXPECT_EQ(movementCount(), 1);
    EXPECT_EQ(ledger->dayFigures().in, Money::fromKurus(12550));
    EXPECT_EQ(ledger->movements().recordCount(), 1);
}

TEST_F(LostServerTest, ASaveCutInsideItsInsertIsSaidNotStoredAndIsStoredOnceWhenRepeated)
{
    const QDate day(2021, 6, 1);
    const EntryValues entry{day, QStringLiteral("TL"), {}};
    ledger->openBook();
    typeMovement(day, 40);
    cutAt("ekleme");
    // Asked of the server on a connection made again: it has no such movement.
    EXPECT_EQ(lostConnectionText([&] { ledger->saveMovement(entry); }), kServerConnectionLost);
    EXPECT_TRUE(server->cutReached());
    ASSERT_TRUE(ledger->hasPendingMovement());
    EXPECT_EQ(movementCount(), 0);
    EXPECT_EQ(ledger->saveMovement(entry), Ledger::SaveResult::Saved);
    EXPECT_EQ(movementCount(), 1);
}

// A save whose answer is lost while the server stays away is asked about once the server is
// back, without a command: the ledger's line says what became of it, and a movement the server
// has is the movement shown, never stored again.
TEST_F(LostServerTest, AnUnansweredSaveIsAskedWhenTheServerIsBack)
{
    const QDate day(2021, 6, 1);
    const EntryValues entry{day, QStringLiteral("TL"), {}};
    ledger->openBook();
    QStringList lines;
    QObject::connect(&*ledger, &Ledger::serverLineChanged,
                     [&lines](const QString& line) { lines << line; });
    typeMovement(day, 75.25);
    cutAt("ekleme");
    server->refuseConnections(true);
    EXPECT_EQ(lostConnectionText([&] { ledger->saveMovement(entry); }),
              kServerConnectionLostAtCommit);
    ASSERT_TRUE(ledger->hasPendingMovement());
    // The server takes connections again and has the movement, as when a commit went through
    // before its answer was lost; the desk learns it from the message loop.
    server->refuseConnections(false);
    const Dataset& typed = ledger->movementEntry();
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const QString& field : typed.fieldNames()) {
        const QVariant value = typed.value(field);
        if (typed.fieldIndex(field) < typed.rowValues().size() && !value.isNull()) {
            columns << field;
            marks << QStringLiteral("?");
            values << (value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                          : value);
        }
    }
    execute(bookFile(),
            QStringLiteral("INSERT INTO nakit (%1) VALUES (%2)")
                .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    ASSERT_TRUE(waitUntil(
        [&] { return lines.contains(kServerBackLine + QLatin1Char(' ') + kLostWriteStoredLine); },
        20000));
    EXPECT_TRUE(lines.contains(kServerLostLine));
    EXPECT_FALSE(ledger->hasPendingMovement());
    EXPECT_EQ(ledger->saveMovement(entry), Ledger::SaveResult::NothingPending);
    EXPECT_EQ(movementCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return ledger->dayFigures().in == Money::fromKurus(7525); }));
}

TEST_F(LostServerTest, ADeleteAndABringBackCutAfterTheirCommitAreDoneOnce)
{
    const QDate day(2021, 6, 1);
    addMovement(day, QStringLiteral("TL"), 50, std::nullopt);
    ledger->openBook();
    select(day);
    cutAt("yazdiktan_sonra");
    ledger->deleteCurrentMovement();
    EXPECT_TRUE(server->cutReached());
    EXPECT_EQ(movementCount(), 0);
    EXPECT_EQ(ledger->movements().recordCount(), 0);
    EXPECT_EQ(joinedRows(bookFile(), QStringLiteral("SELECT islem FROM nakit_gecmis")),
              QStringLiteral("SİLİNDİ"));

    const qint64 gid =
        queryValue(bookFile(), QStringLiteral("SELECT gid FROM nakit_gecmis")).toLongLong();
    QSqlDatabase db = session.kasaConnection.database();
    const JournalEntry entry = readJournalEntry(db, gid);
    cutAt("yazdiktan_sonra");
    ledger->bringBack(entry);
    EXPECT_TRUE(server->cutReached());
    EXPECT_EQ(movementCount(), 1);
    EXPECT_EQ(ledger->movements().recordCount(), 1);
    // Brought back once: the entry now names a movement that is there.
    QSqlDatabase again = session.kasaConnection.database();
    EXPECT_THROW(readJournalEntry(again, gid), ValidationError);
}

// The carry-over into a year that does not exist makes the year and its rows in one
// transaction: a server lost while the rows go in leaves no year behind, the ledger stays on
// the closed year, and the next try carries the same year over.
TEST_F(LostServerTest, ACarryOverCutWhileMakingTheNextYearLeavesNoYear)
{
    addMovement(QDate(2021, 3, 1), QStringLiteral("TL"), 100, std::nullopt);
    ledger->openBook();
    QString yearText = QStringLiteral("2021");
    const auto carryOver = [&] {
        dialogs().answer(Dialogs::Answer::Yes);
        dialogs().answer(Dialogs::Answer::Yes);
        YilSonuDevri(session, *ledger, [&yearText](const QString& year) { yearText = year; });
    };
    cutAt("ekleme");
    EXPECT_EQ(lostConnectionText(carryOver), kServerConnectionLost);
    EXPECT_TRUE(server->cutReached());
    EXPECT_FALSE(databaseExists(bookFile(2022)));
    EXPECT_EQ(session.CalismaYili, 2021);
    EXPECT_EQ(yearText, QStringLiteral("2021"));

    carryOver();
    EXPECT_EQ(session.CalismaYili, 2022);
    EXPECT_EQ(joinedRows(bookFile(2022), QStringLiteral("SELECT doviz_cinsi, borc_tutar, "
                                                        "islem_tarihi FROM nakit")),
              QStringLiteral("TL|100.0|2022-01-01"));
}
