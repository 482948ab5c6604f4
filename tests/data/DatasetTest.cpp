/*
 * Exercises Dataset, the row cache over a Connection, against a copy of the template book file or,
 * when the tests run on the server, against the matching schemas. A dataset opens a table or a
 * read-only query, walks its rows by a current index and holds one pending row in Edit or Insert
 * state. Moving away posts a changed row and drops an unchanged new one, while a refused post
 * keeps both the row and the position. Posts and removes compare the stored row with what was
 * read, and ask through dialogs when another copy changed or deleted it. Master links, calculated,
 * lookup and filtered fields, read-only queries and closing the connection are covered too.
 */
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/JournalUpkeep.h"
#include "data/RowConflict.h"

#include "support/ProgramFolderFixture.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace tamevo;
using tamevo::test::ProgramFolderTest;

namespace {

// A cash book's year, a file made from the template or a schema on the server.
const QString kKasa = QStringLiteral("Data/K012021.mdb");
// The general database; connectTo maps it to the general schema and every other name to the K01
// 2021 book schema.
const QString kGenel = QStringLiteral("AnaData/Genel.mdb");

// Collects firmaadi of every cached row in order, reading by index with valueAt so the current row
// does not move.
QStringList firmsOf(const Dataset& dataset)
{
    QStringList firms;
    for (int i = 0; i < dataset.recordCount(); ++i) {
        firms << dataset.valueAt(i, QStringLiteral("firmaadi")).toString();
    }
    return firms;
}

}  // namespace

class DatasetTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // On local files the year's book is a copy of the folder's Kasa.mdb. On the server the
        // settings file is written first, then the general and the K01 2021 schemas are created,
        // so that connectTo and execute find them.
        if (!tamevo::test::testsOnServer()) {
            ASSERT_TRUE(QFile::copy(path(QStringLiteral("Kasa.mdb")), path(kKasa)));
            return;
        }
        TAMEVO_REQUIRE_TEST_SERVER();
        server.emplace();
        writeServerSettings(programSettingsFile(), server->settings());
        server->createGeneralSchema();
        server->createCashBookSchema(cashBookSchemaName(QStringLiteral("K01"), 2021));
    }

    void TearDown() override
    {
        ProgramFolderTest::TearDown();
        // server.reset() runs after the base teardown, so the test server database outlives the
        // folder's own cleanup.
        server.reset();
    }

    // A connection to a database of the folder (its schema when the tests run on the server),
    // open.
    std::unique_ptr<Connection> connectTo(const QString& file)
    {
        auto connection = std::make_unique<Connection>(QStringLiteral("kasaConnection"));
        // Tests on the server never open a file: kGenel maps to the general schema and any other
        // name to the K01 2021 book schema.
        if (server) {
            connection->setServerSchema(server->settings(),
                                        file == kGenel
                                            ? generalSchemaName()
                                            : cashBookSchemaName(QStringLiteral("K01"), 2021));
        } else {
            connection->setConnectionString(BaglantiMetni(file));
        }
        // open reports failure by throwing, as ConnectionTest shows, so the caller gets a
        // connection that opened.
        connection->open();
        return connection;
    }

    // Set only when the tests run on the server; connectTo checks it to choose between schema and
    // file.
    std::optional<tamevo::test::TestServerDatabase> server;

    // Three movements: A and B on 4 January (B a credit), C on 5 January.
    void addMovements()
    {
        // The rows are inserted in this order, so A, B and C hold nid 1, 2 and 3, which later
        // tests rely on; the next stored row gets 4.
        execute(kKasa, {QStringLiteral("INSERT INTO nakit (islem_tarihi, firmaadi, borc_tutar) "
                                       "VALUES ('2021-01-04', 'A', 10)"),
                        QStringLiteral("INSERT INTO nakit (islem_tarihi, firmaadi, alacak_tutar) "
                                       "VALUES ('2021-01-04', 'B', 20)"),
                        QStringLiteral("INSERT INTO nakit (islem_tarihi, firmaadi, borc_tutar) "
                                       "VALUES ('2021-01-05', 'C', 30)")});
    }

    // The movement table of the book, open, on its first row.
    std::unique_ptr<Dataset> openMovements(Connection& connection)
    {
        // After open the dataset's current row is the first record, which is A once addMovements
        // has run.
        auto nakit = std::make_unique<Dataset>(connection, QStringLiteral("nakitTable"));
        nakit->setTable(QStringLiteral("nakit"));
        nakit->open();
        return nakit;
    }

    // Reads through queryValue on the stored data rather than through any dataset, so assertions
    // see what was actually written.
    QVariant movementsValue(const QString& sql) { return queryValue(kKasa, sql); }
    int movementCount()
    {
        return movementsValue(QStringLiteral("SELECT count(*) FROM nakit")).toInt();
    }
};

TEST_F(DatasetTest, AppendPostsAndReadsBackTheNewKeyTheDayAndTextIntact)
{
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    ASSERT_TRUE(nakit->isEmpty());
    // A quote, a semicolon and SQL text in the firm name show that values are bound rather than
    // pasted into the statement.
    const QString firm = QStringLiteral("Ali'nin Dükkânı; DROP TABLE nakit; --");

    nakit->append();
    EXPECT_EQ(nakit->state(), DatasetState::Insert);
    // A fresh insert does not count as modified until a field is set.
    EXPECT_FALSE(nakit->isModified());
    // 31 February is not a date: setValue refuses it with a ValidationError and leaves the field
    // unset.
    EXPECT_THROW(nakit->setValue(QStringLiteral("islem_tarihi"), QStringLiteral("31.02.2021")),
                 ValidationError);
    EXPECT_FALSE(nakit->value(QStringLiteral("islem_tarihi")).isValid());
    nakit->setValue(QStringLiteral("islem_tarihi"), QDate(2021, 3, 5));
    nakit->setValue(QStringLiteral("firmaadi"), firm);
    nakit->setValue(QStringLiteral("borc_tutar"), 12.5);
    EXPECT_TRUE(nakit->isModified());
    nakit->post();

    EXPECT_EQ(nakit->state(), DatasetState::Browse);
    EXPECT_FALSE(nakit->isModified());
    const QVariant nid = nakit->value(QStringLiteral("nid"));
    // After the insert the key is read back from the database as a 64-bit integer.
    ASSERT_EQ(nid.typeId(), QMetaType::LongLong);
    // The day is stored as ISO text and joined to the firm with '|', giving "2021-03-05|" followed
    // by the name.
    EXPECT_EQ(movementsValue(QStringLiteral("SELECT islem_tarihi || '|' || firmaadi FROM nakit "
                                            "WHERE nid = %1")
                                 .arg(nid.toLongLong()))
                  .toString(),
              QStringLiteral("2021-03-05|") + firm);

    // A second append and post from Browse gets a different key.
    nakit->append();
    nakit->setValue(QStringLiteral("firmaadi"), QStringLiteral("ikinci"));
    nakit->post();
    EXPECT_NE(nakit->value(QStringLiteral("nid")), nid);

    // Another dataset finds the row by a bound condition and reads the day back as a QDate.
    Dataset again(*connection);
    again.setTable(QStringLiteral("nakit"));
    // The name is bound through '?', so its quote and semicolon match exactly one row.
    again.setCondition(QStringLiteral("firmaadi = ?"), {firm});
    again.open();
    ASSERT_EQ(again.recordCount(), 1);
    EXPECT_EQ(again.value(QStringLiteral("nid")), nid);
    EXPECT_EQ(again.value(QStringLiteral("islem_tarihi")), QVariant(QDate(2021, 3, 5)));
    EXPECT_EQ(again.value(QStringLiteral("borc_tutar")).toDouble(), 12.5);
    // A column that was never set is stored as NULL and read back as an invalid QVariant.
    EXPECT_FALSE(again.value(QStringLiteral("alacak_tutar")).isValid());
    EXPECT_EQ(movementCount(), 2);
}

TEST_F(DatasetTest, EditThenCancelRestoresTheRowAndPostStoresOnlyWhatChanged)
{
    addMovements();
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    // The rows are in nid order A, B, C, so one next lands on B.
    nakit->next();  // B

    // setValue on a browsed row enters Edit by itself.
    nakit->setValue(QStringLiteral("firmaadi"), QStringLiteral("X"));
    EXPECT_EQ(nakit->state(), DatasetState::Edit);
    EXPECT_TRUE(nakit->isModified());
    nakit->cancel();
    EXPECT_EQ(nakit->state(), DatasetState::Browse);
    EXPECT_FALSE(nakit->isModified());
    EXPECT_EQ(nakit->value(QStringLiteral("firmaadi")), QVariant(QStringLiteral("B")));

    // A column changed outside meanwhile: the post asks first; stored, the typed column goes
    // in and the other survives, and is read back.
    execute(kKasa, {QStringLiteral("UPDATE nakit SET neden = 'KİRA' WHERE firmaadi = 'B'")});
    nakit->edit();
    nakit->setValue(QStringLiteral("aciklama"), QStringLiteral("düzeltme"));
    // Yes lets the post go ahead. Only aciklama is written, so neden keeps KİRA and the dataset
    // reads that value back.
    dialogs().answer(Dialogs::Answer::Yes);
    nakit->post();
    EXPECT_EQ(nakit->value(QStringLiteral("neden")), QVariant(QStringLiteral("KİRA")));
    // Rows are joined by ',' and columns by '='; an aciklama that was never set comes out as '-'.
    EXPECT_EQ(joinedRows(kKasa, QStringLiteral("SELECT firmaadi, aciklama FROM nakit ORDER BY nid"),
                         QStringLiteral(","), QStringLiteral("=")),
              QStringLiteral("A=-,B=düzeltme,C=-"));
}

TEST_F(DatasetTest, RemoveDeletesTheCurrentRowAndOnlyDropsANewOne)
{
    addMovements();
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    // Removing B deletes it from the file and moves the current row to the one after it, C.
    nakit->next();
    nakit->remove();
    EXPECT_EQ(firmsOf(*nakit), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(nakit->value(QStringLiteral("firmaadi")), QVariant(QStringLiteral("C")));
    EXPECT_EQ(movementCount(), 2);
    EXPECT_EQ(movementsValue(QStringLiteral("SELECT count(*) FROM nakit WHERE firmaadi = 'B'")),
              QVariant(0));

    nakit->first();
    // Removing a row that was only appended touches no stored row and leaves the dataset in
    // Browse.
    nakit->append();
    nakit->setValue(QStringLiteral("firmaadi"), QStringLiteral("yeni"));
    nakit->remove();
    EXPECT_EQ(nakit->state(), DatasetState::Browse);
    EXPECT_EQ(nakit->currentIndex(), 0);  // back where it was before append
    EXPECT_EQ(nakit->recordCount(), 2);
    EXPECT_EQ(movementCount(), 2);
}

TEST_F(DatasetTest, RefusedPostLeavesTheRowPendingAndTheFileUnchanged)
{
    // Each case names a field, a value that must be refused, a value that then posts, and text the
    // error must contain.
    struct Case {
        const char* name;
        QString field;
        QVariant refused;
        QVariant accepted;
        QString errorText;
    };
    // The first refusal comes from the beforePost hook. The second comes from the engine: a
    // 51-character firm name breaks the column's length rule, and SQLite and the server report it
    // in different words.
    const std::vector<Case> cases = {
        {"before-post check", QStringLiteral("alacak_tutar"), 5.0, QVariant(),
         QStringLiteral("Borç ve alacak birlikte girilemez.")},
        {"engine constraint", QStringLiteral("firmaadi"), QString(51, QLatin1Char('x')),
         QStringLiteral("kısa"),
         tamevo::test::testsOnServer() ? QStringLiteral("value too long")
                                       : QStringLiteral("CHECK constraint failed")},
    };
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    // The hook throws when both amounts are set. Putting 5 in alacak_tutar beside borc_tutar 5
    // trips it, and a null QVariant clears it again.
    nakit->setBeforePost([](Dataset& row) {
        if (!row.isNull(QStringLiteral("borc_tutar")) &&
            !row.isNull(QStringLiteral("alacak_tutar"))) {
            throw ValidationError(QStringLiteral("Borç ve alacak birlikte girilemez."));
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted afresh for each case, because the previous case posted a row.
        const int stored = movementCount();
        nakit->append();
        nakit->setValue(QStringLiteral("borc_tutar"), 5.0);
        nakit->setValue(c.field, c.refused);
        try {
            nakit->post();
            ADD_FAILURE() << "post was not refused";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text().contains(c.errorText)) << error.what();
        }
        // After a refused post the row stays in Insert, still modified and holding the refused
        // value, and the file gains nothing.
        EXPECT_EQ(nakit->state(), DatasetState::Insert);
        EXPECT_TRUE(nakit->isModified());
        EXPECT_EQ(nakit->value(c.field), c.refused);
        EXPECT_EQ(movementCount(), stored);

        // With the accepted value the same pending row posts, adding exactly one row and receiving
        // a key.
        nakit->setValue(c.field, c.accepted);
        nakit->post();
        EXPECT_EQ(movementCount(), stored + 1);
        EXPECT_FALSE(nakit->value(QStringLiteral("nid")).isNull());
    }
}

// A change of a row that was deleted meanwhile is never stored without a word: No leaves the
// row deleted and gone from the dataset; Yes stores it as a new row with a number of its own.
TEST_F(DatasetTest, PostOfARowDeletedMeanwhileAsksToStoreItAsANewRow)
{
    addMovements();
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    // A and B are deleted behind the dataset, which still shows A as its current row.
    execute(kKasa, {QStringLiteral("DELETE FROM nakit WHERE firmaadi IN ('A', 'B')")});

    // The change is made to A, which the file no longer holds.
    nakit->setValue(QStringLiteral("aciklama"), QStringLiteral("geç kaldı"));
    dialogs().answer(Dialogs::Answer::No);
    // No makes post throw OtherCopyKept, and the question's default answer is No.
    EXPECT_THROW(nakit->post(), OtherCopyKept);
    ASSERT_EQ(dialogs().shown().back().defaultAnswer, Dialogs::Answer::No);
    // The question lists the row's values: A's borc_tutar of 10 in the current locale with two
    // decimals, then the typed explanation.
    EXPECT_TRUE(dialogs().questions().last().contains(
        QStringLiteral("Kasaya Giren Tutar: %1\n\r    Açıklama: \"geç kaldı\"")
            .arg(QLocale().toString(10.0, 'f', 2))))
        << dialogs().questions().last().toStdString();
    // A is dropped from the cache and the dataset stays on B. The cached copy of B is still shown,
    // although the file now holds only C.
    EXPECT_EQ(nakit->state(), DatasetState::Browse);
    EXPECT_EQ(nakit->recordCount(), 2);
    EXPECT_EQ(nakit->value(QStringLiteral("firmaadi")).toString(), QStringLiteral("B"));
    EXPECT_EQ(movementCount(), 1);

    // B is gone from the file too. Yes stores it anew with the typed explanation and nid 4, the
    // next after C's 3.
    nakit->setValue(QStringLiteral("aciklama"), QStringLiteral("yine de"));
    dialogs().answer(Dialogs::Answer::Yes);
    nakit->post();
    EXPECT_EQ(nakit->state(), DatasetState::Browse);
    EXPECT_EQ(nakit->value(QStringLiteral("nid")).toLongLong(), 4);
    EXPECT_EQ(movementsValue(QStringLiteral("SELECT nid || '|' || firmaadi || '|' || aciklama "
                                            "FROM nakit WHERE firmaadi = 'B'"))
                  .toString(),
              QStringLiteral("4|B|yine de"));
    EXPECT_EQ(movementCount(), 2);
}

// Two copies of the program on one file: each change or delete of a stored row checks that
// the file still holds the row as this copy read it, and asks when another copy changed it.
class TwoCopiesTest : public DatasetTest {
protected:
    // Both copies read the same three rows, each through its own connection, and each starts on A.
    void SetUp() override
    {
        DatasetTest::SetUp();
        addMovements();
        firstConnection = connectTo(kKasa);
        secondConnection = connectTo(kKasa);
        first = openMovements(*firstConnection);
        second = openMovements(*secondConnection);
    }

    // Reads one column of the given firm's row straight from the file.
    QVariant stored(const char* field, const char* firm)
    {
        return movementsValue(QStringLiteral("SELECT %1 FROM nakit WHERE firmaadi = '%2'")
                                  .arg(QLatin1String(field), QLatin1String(firm)));
    }

    // Formats an amount the way the questions do: current locale, two decimals.
    static QString amount(double value) { return QLocale().toString(value, 'f', 2); }

    std::unique_ptr<Connection> firstConnection;
    std::unique_ptr<Connection> secondConnection;
    std::unique_ptr<Dataset> first;
    std::unique_ptr<Dataset> second;
};

TEST_F(TwoCopiesTest, AChangeOverAnotherCopysChangeAsksAndKeepsWhatTheUserChooses)
{
    const QString in = QStringLiteral("borc_tutar");
    // The first copy stores 150 on A, while the second still holds A as it was read before.
    first->setValue(in, 150.0);
    first->post();

    // No: the other copy's row stays and is shown; nothing typed here is stored.
    second->setValue(in, 120.0);
    second->setValue(QStringLiteral("aciklama"), QStringLiteral("ikinci"));
    dialogs().answer(Dialogs::Answer::No);
    // The second copy's post finds A changed. Its question shows both the stored values and the
    // typed ones.
    EXPECT_THROW(second->post(), OtherCopyKept);
    ASSERT_EQ(dialogs().shown().back().defaultAnswer, Dialogs::Answer::No);
    const QString question = dialogs().questions().last();
    EXPECT_TRUE(question.contains(QStringLiteral("Diğer kopyanın sakladığı:\n\r    Kasaya Giren "
                                                 "Tutar: ") +
                                  amount(150)))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Sizin yazdığınız:\n\r    Kasaya Giren Tutar: ") +
                                  amount(120) + QStringLiteral("\n\r    Açıklama: \"ikinci\"")))
        << question.toStdString();
    // With No, the file keeps what the first copy stored, and the second copy now shows that row
    // with its aciklama still empty.
    EXPECT_EQ(stored("borc_tutar", "A").toDouble(), 150.0);
    EXPECT_TRUE(stored("aciklama", "A").isNull());
    EXPECT_EQ(second->state(), DatasetState::Browse);
    EXPECT_EQ(second->value(in).toDouble(), 150.0);
    EXPECT_TRUE(second->value(QStringLiteral("aciklama")).isNull());

    // Having seen it, the second copy changes it without a question.
    second->setValue(in, 120.0);
    // The second copy now holds the stored row, so its check matches and no question is asked.
    second->post();
    EXPECT_EQ(stored("borc_tutar", "A").toDouble(), 120.0);

    // Yes: the typed column goes over the other copy's row, whose other changes stay.
    first->setValue(QStringLiteral("aciklama"), QStringLiteral("birinci"));
    dialogs().answer(Dialogs::Answer::Yes);
    first->post();
    EXPECT_EQ(stored("borc_tutar", "A").toDouble(), 120.0);
    EXPECT_EQ(stored("aciklama", "A").toString(), QStringLiteral("birinci"));
    EXPECT_EQ(first->value(in).toDouble(), 120.0);
    // Two questions in all, one for each stale post.
    EXPECT_EQ(dialogs().questions().size(), 2);
}

TEST_F(TwoCopiesTest, ADeleteOfARowAnotherCopyChangedAsksFirst)
{
    // Both copies are on C; the second changes it, so the first one's copy is stale.
    first->last();  // C
    second->last();
    second->setValue(QStringLiteral("aciklama"), QStringLiteral("değişti"));
    second->post();

    dialogs().answer(Dialogs::Answer::No);
    // The first copy's remove finds the change. No keeps the row and refreshes the first copy with
    // the stored aciklama.
    EXPECT_THROW(first->remove(), OtherCopyKept);
    EXPECT_TRUE(dialogs().questions().last().contains(QStringLiteral("Açıklama: \"değişti\"")));
    EXPECT_EQ(movementCount(), 3);
    EXPECT_EQ(first->value(QStringLiteral("aciklama")).toString(), QStringLiteral("değişti"));

    // The second copy changes C again without a question, since it holds the stored row; the first
    // copy's remove asks once more, and Yes deletes C from the file and from its cache.
    second->setValue(QStringLiteral("aciklama"), QStringLiteral("yine"));
    second->post();
    dialogs().answer(Dialogs::Answer::Yes);
    first->remove();
    EXPECT_EQ(movementCount(), 2);
    EXPECT_EQ(first->recordCount(), 2);

    // A row the other copy deleted already is simply gone.
    second->first();
    first->first();
    // Both copies are on A. The second deletes it, and the first copy's delete then finds no row
    // and goes through without a question, as the total of two questions shows.
    second->remove();
    first->remove();
    EXPECT_EQ(movementCount(), 1);
    EXPECT_EQ(dialogs().questions().size(), 2);
}

TEST_F(TwoCopiesTest, LeavingAPendingRowWhoseOtherCopyWasKeptGoesOn)
{
    second->setValue(QStringLiteral("aciklama"), QStringLiteral("öbür kopya"));
    second->post();
    first->setValue(QStringLiteral("aciklama"), QStringLiteral("bu kopya"));
    dialogs().answer(Dialogs::Answer::No);
    // The pending change to A is posted before moving, and the question finds the second copy's
    // change. With No the move still goes on, and row 0 shows the kept value.
    first->next();
    EXPECT_EQ(first->currentIndex(), 1);
    EXPECT_EQ(first->state(), DatasetState::Browse);
    EXPECT_EQ(stored("aciklama", "A").toString(), QStringLiteral("öbür kopya"));
    EXPECT_EQ(first->valueAt(0, QStringLiteral("aciklama")).toString(),
              QStringLiteral("öbür kopya"));
}

// Every way of leaving the current row, from the middle row (B) of three or from a new row
// appended after them.
struct Move {
    const char* name;
    std::function<void(Dataset&)> run;
    // Whether the move, made from a row appended after the three, goes somewhere else; next and
    // last have no row beyond it.
    bool leavesTheLastRow;
};

class PendingRowTest : public DatasetTest {
protected:
    // Runs `check` once for every move, each time on the movement table opened afresh.
    void forEachMove(const std::function<void(const Move&, Dataset&)>& check)
    {
        const std::vector<Move> moves = {
            {"next", [](Dataset& d) { d.next(); }, false},
            {"prior", [](Dataset& d) { d.prior(); }, true},
            {"first", [](Dataset& d) { d.first(); }, true},
            {"last", [](Dataset& d) { d.last(); }, false},
            {"setCurrentIndex", [](Dataset& d) { d.setCurrentIndex(0); }, true},
            {"locate",
             [](Dataset& d) { d.locate(QStringLiteral("firmaadi"), QStringLiteral("A")); }, true},
            {"append", [](Dataset& d) { d.append(); }, true},
            {"refresh", [](Dataset& d) { d.refresh(); }, true},
        };
        // The rows are added once. Each move gets a new Dataset on the shared connection, so
        // whatever an earlier move stored stays in the file for the later ones.
        addMovements();
        auto connection = connectTo(kKasa);
        for (const Move& move : moves) {
            SCOPED_TRACE(move.name);
            auto nakit = openMovements(*connection);
            check(move, *nakit);
        }
    }
};

TEST_F(PendingRowTest, AChangedPendingRowIsPostedBeforeMoving)
{
    forEachMove([&](const Move& move, Dataset& nakit) {
        nakit.next();
        // From B, with aciklama set to the move's name, every move posts first, so afterwards the
        // file holds that name.
        nakit.setValue(QStringLiteral("aciklama"), QString::fromLatin1(move.name));
        move.run(nakit);
        // append leaves the dataset in Insert and the other moves leave it in Browse, so only Edit
        // is ruled out.
        EXPECT_NE(nakit.state(), DatasetState::Edit);
        EXPECT_EQ(movementsValue(QStringLiteral("SELECT aciklama FROM nakit WHERE firmaadi = 'B'")),
                  QVariant(QString::fromLatin1(move.name)));
    });
}

TEST_F(PendingRowTest, AnUnchangedNewRowIsDroppedWhenLeft)
{
    forEachMove([&](const Move& move, Dataset& nakit) {
        // The new-row hook sets the day, yet the count of three at the end shows that a row
        // changed only by the hook is never stored.
        nakit.setOnNewRow(
            [](Dataset& d) { d.setValue(QStringLiteral("islem_tarihi"), QDate(2021, 1, 6)); });
        nakit.next();
        nakit.append();
        move.run(nakit);
        if (move.leavesTheLastRow) {
            // Only append leaves a new row behind: its own.
            const bool appended = nakit.state() == DatasetState::Insert;
            // append drops the earlier new row and makes one of its own, so four rows are cached;
            // the other moves end with three.
            EXPECT_EQ(nakit.recordCount(), appended ? 4 : 3);
            EXPECT_EQ(firmsOf(nakit).mid(0, 3),
                      QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        } else {
            // Nowhere to go past the last row: the new row stays pending.
            EXPECT_EQ(nakit.state(), DatasetState::Insert);
            // Index 3 is the new row after A, B and C, and eof holds on it.
            EXPECT_EQ(nakit.currentIndex(), 3);
            EXPECT_TRUE(nakit.eof());
        }
        EXPECT_EQ(movementCount(), 3);
    });
}

TEST_F(PendingRowTest, ARefusedPostKeepsThePosition)
{
    forEachMove([&](const Move& move, Dataset& nakit) {
        // Every post is refused, so each move, which posts first, throws and leaves B pending in
        // Edit at index 1 with its value.
        nakit.setBeforePost([](Dataset&) { throw ValidationError(QStringLiteral("Olmaz.")); });
        nakit.next();
        nakit.setValue(QStringLiteral("aciklama"), QStringLiteral("red"));
        EXPECT_THROW(move.run(nakit), ValidationError);
        EXPECT_EQ(nakit.currentIndex(), 1);
        EXPECT_EQ(nakit.recordCount(), 3);
        EXPECT_EQ(nakit.state(), DatasetState::Edit);
        EXPECT_EQ(nakit.value(QStringLiteral("aciklama")), QVariant(QStringLiteral("red")));
    });
    // count(aciklama) counts only non-null values, so zero shows that no move stored anything.
    EXPECT_EQ(movementsValue(QStringLiteral("SELECT count(aciklama) FROM nakit")), QVariant(0));
}

TEST_F(DatasetTest, EofBofAndLocateWalkTheRowsAsClassicDatasetsDo)
{
    addMovements();
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    QStringList forward;
    // eof becomes true only through a next past the last row, and currentIndex then stays on that
    // row, 2.
    for (nakit->first(); !nakit->eof(); nakit->next()) {
        forward << nakit->value(QStringLiteral("firmaadi")).toString();
    }
    EXPECT_EQ(forward.join(QString()), QStringLiteral("ABC"));
    EXPECT_EQ(nakit->currentIndex(), 2);
    QStringList backward;
    for (nakit->last(); !nakit->bof(); nakit->prior()) {
        backward << nakit->value(QStringLiteral("firmaadi")).toString();
    }
    EXPECT_EQ(backward.join(QString()), QStringLiteral("CBA"));

    // locate compares the stored day with a QDate and moves the current row on a match.
    EXPECT_TRUE(nakit->locate(QStringLiteral("islem_tarihi"), QDate(2021, 1, 5)));
    EXPECT_EQ(nakit->currentIndex(), 2);
    // Field names match in any letter case but values only exactly: 'b' finds nothing, and the
    // position stays on B.
    EXPECT_TRUE(nakit->locate(QStringLiteral("FIRMAADI"), QStringLiteral("B")));
    EXPECT_EQ(nakit->currentIndex(), 1);
    EXPECT_FALSE(nakit->locate(QStringLiteral("firmaadi"), QStringLiteral("b")));
    EXPECT_EQ(nakit->currentIndex(), 1);
    // An unknown field name throws rather than giving an invalid value.
    EXPECT_THROW(nakit->value(QStringLiteral("yok")), Error);

    Dataset empty(*connection);
    empty.setTable(QStringLiteral("nakit"));
    // A condition that no row meets gives an empty dataset. eof and bof are both true, the index
    // is -1, and values are invalid rather than errors.
    empty.setCondition(QStringLiteral("1 = 0"));
    empty.open();
    empty.first();
    EXPECT_TRUE(empty.eof() && empty.bof());
    EXPECT_EQ(empty.currentIndex(), -1);
    EXPECT_FALSE(empty.value(QStringLiteral("firmaadi")).isValid());
}

class MasterDetailTest : public DatasetTest {
protected:
    void SetUp() override
    {
        DatasetTest::SetUp();
        addMovements();
        connection = connectTo(kKasa);
        days = std::make_unique<Dataset>(*connection, QStringLiteral("gunler"));
        // The master is a query of the distinct days. setDateField has its day read as a QDate, as
        // the table's day is.
        days->setQuery(QStringLiteral("SELECT DISTINCT islem_tarihi FROM nakit ORDER BY 1"));
        days->setDateField(QStringLiteral("islem_tarihi"));
        nakit = std::make_unique<Dataset>(*connection, QStringLiteral("nakitTable"));
        nakit->setTable(QStringLiteral("nakit"));
        // The link limits nakit to the rows whose islem_tarihi equals the master's current
        // islem_tarihi.
        nakit->setMasterLink(days.get(), QStringLiteral("islem_tarihi"),
                             QStringLiteral("islem_tarihi"));
    }
    // The detail is released before its master, and both before the connection they use.
    void TearDown() override
    {
        nakit.reset();
        days.reset();
        connection.reset();
        DatasetTest::TearDown();
    }

    std::unique_ptr<Connection> connection;
    std::unique_ptr<Dataset> days;
    std::unique_ptr<Dataset> nakit;
};

TEST_F(MasterDetailTest, TheDetailFollowsTheMastersDayAndANewRowTakesIt)
{
    nakit->open();
    EXPECT_TRUE(nakit->isEmpty());  // no master row, no detail rows
    // Opening the master fills the detail with 4 January: A and B.
    days->open();
    EXPECT_EQ(firmsOf(*nakit), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    days->next();
    EXPECT_EQ(firmsOf(*nakit), QStringList({QStringLiteral("C")}));

    // A new detail row takes the master's day, 5 January, without counting as modified.
    nakit->append();
    EXPECT_EQ(nakit->value(QStringLiteral("islem_tarihi")), QVariant(QDate(2021, 1, 5)));
    EXPECT_FALSE(nakit->isModified());
    nakit->setValue(QStringLiteral("firmaadi"), QStringLiteral("D"));
    nakit->post();
    EXPECT_EQ(movementsValue(QStringLiteral("SELECT islem_tarihi FROM nakit WHERE firmaadi = 'D'")),
              QVariant(QStringLiteral("2021-01-05")));

    // Refreshing the master keeps it on 5 January and reloads the detail, which now includes D.
    days->refresh();
    EXPECT_EQ(days->currentIndex(), 1);
    EXPECT_EQ(firmsOf(*nakit), QStringList({QStringLiteral("C"), QStringLiteral("D")}));

    // Closing the master leaves the detail open but with no rows.
    days->close();
    EXPECT_TRUE(nakit->isOpen());
    EXPECT_TRUE(nakit->isEmpty());
}

TEST_F(MasterDetailTest, ADetailsRefusedPostStopsTheMaster)
{
    nakit->setBeforePost([](Dataset&) { throw ValidationError(QStringLiteral("Tutar yok.")); });
    nakit->open();
    days->open();
    nakit->append();
    nakit->setValue(QStringLiteral("firmaadi"), QStringLiteral("E"));

    // Moving the master first posts the detail's changed new row. The refusal propagates, so the
    // master stays at 0 and E stays pending.
    EXPECT_THROW(days->next(), ValidationError);
    EXPECT_EQ(days->currentIndex(), 0);
    EXPECT_EQ(nakit->state(), DatasetState::Insert);
    EXPECT_EQ(nakit->value(QStringLiteral("firmaadi")), QVariant(QStringLiteral("E")));
    EXPECT_EQ(movementCount(), 3);

    // Without a change the new detail row is dropped and the master moves.
    nakit->cancel();
    nakit->append();
    days->next();
    EXPECT_EQ(days->currentIndex(), 1);
    EXPECT_EQ(nakit->state(), DatasetState::Browse);
    EXPECT_EQ(firmsOf(*nakit), QStringList({QStringLiteral("C")}));
}

TEST_F(DatasetTest, RowFilterCalculatedAndLookupFields)
{
    addMovements();
    // Alfa has key 7 and Beta key 9; only A links to a firm.
    execute(kKasa, {QStringLiteral("INSERT INTO firma (firma_ind, firma_adi) VALUES (7, 'Alfa')"),
                    QStringLiteral("INSERT INTO firma (firma_ind, firma_adi) VALUES (9, 'Beta')"),
                    QStringLiteral("UPDATE nakit SET firmaid = 7 WHERE firmaadi = 'A'")});
    auto connection = connectTo(kKasa);
    Dataset firms(*connection);
    firms.setTable(QStringLiteral("firma"));
    firms.open();
    Dataset nakit(*connection);
    nakit.setTable(QStringLiteral("nakit"));
    // bakiye is borc minus alacak, with null read as 0: 10 for A, -20 for B and 30 for C.
    nakit.addCalculatedField(QStringLiteral("bakiye"), [](const DatasetRow& row) {
        return row.value(QStringLiteral("borc_tutar")).toDouble() -
               row.value(QStringLiteral("alacak_tutar")).toDouble();
    });
    // firma is firma_adi from firms, looked up by the row's firmaid.
    nakit.addLookupField(QStringLiteral("firma"), QStringLiteral("firmaid"), &firms,
                         QStringLiteral("firma_ind"), QStringLiteral("firma_adi"));
    // The filter hides B, whose bakiye is negative, leaving A and C.
    nakit.setRowFilter(
        [](const DatasetRow& row) { return row.value(QStringLiteral("bakiye")).toDouble() >= 0; });
    nakit.open();

    // The last three names are kimlik, then the calculated field and the lookup field in the order
    // they were added.
    EXPECT_EQ(
        nakit.fieldNames().mid(nakit.fieldNames().size() - 3),
        QStringList({QStringLiteral("kimlik"), QStringLiteral("bakiye"), QStringLiteral("firma")}));
    EXPECT_EQ(firmsOf(nakit), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(nakit.valueAt(0, QStringLiteral("bakiye")), QVariant(10.0));
    EXPECT_EQ(nakit.valueAt(0, QStringLiteral("firma")), QVariant(QStringLiteral("Alfa")));
    // C has no firmaid, so its lookup value is null.
    EXPECT_TRUE(nakit.valueAt(1, QStringLiteral("firma")).isNull());

    nakit.last();
    // Setting the lookup to Beta finds it in firms and writes its key, 9, to firmaid. A name
    // missing from firms is refused, and firmaid stays 9.
    nakit.setValue(QStringLiteral("firma"), QStringLiteral("Beta"));
    EXPECT_EQ(nakit.value(QStringLiteral("firmaid")), QVariant(9));
    EXPECT_EQ(nakit.value(QStringLiteral("firma")), QVariant(QStringLiteral("Beta")));
    EXPECT_THROW(nakit.setValue(QStringLiteral("firma"), QStringLiteral("Gama")), ValidationError);
    EXPECT_EQ(nakit.value(QStringLiteral("firmaid")), QVariant(9));
    nakit.post();
    EXPECT_EQ(movementsValue(QStringLiteral("SELECT firmaid FROM nakit WHERE firmaadi = 'C'")),
              QVariant(9));

    // A null lookup value clears firmaid; a calculated field cannot be set at all.
    nakit.setValue(QStringLiteral("firma"), QVariant());
    EXPECT_FALSE(nakit.value(QStringLiteral("firmaid")).isValid());
    EXPECT_THROW(nakit.setValue(QStringLiteral("bakiye"), 1.0), Error);
}

TEST_F(DatasetTest, ATableWithoutAKeyColumnIsEditedByItsRowid)
{
    // Two equal rows in a table whose only field is mids.
    execute(kGenel, {QStringLiteral("INSERT INTO master (mids) VALUES ('x')"),
                     QStringLiteral("INSERT INTO master (mids) VALUES ('x')")});
    auto connection = connectTo(kGenel);
    Dataset master(*connection);
    master.setTable(QStringLiteral("master"));
    master.open();
    // The fields and the row values list mids alone; the dataset adds no key field of its own.
    EXPECT_EQ(master.fieldNames(), QStringList({QStringLiteral("mids")}));
    EXPECT_EQ(master.rowValues(), QVariantList({QStringLiteral("x")}));

    const auto stored = [&] {
        return joinedRows(kGenel, QStringLiteral("SELECT mids FROM master ORDER BY mids"),
                          QStringLiteral(","));
    };
    // Only the current, first row changes to y, so the stored rows read x,y.
    master.setValue(QStringLiteral("mids"), QStringLiteral("y"));
    master.post();
    // One of the two equal rows changed, not both.
    EXPECT_EQ(stored(), QStringLiteral("x,y"));
    // A newly posted row can be edited again at once: z becomes z2 with no third row added.
    master.append();
    master.setValue(QStringLiteral("mids"), QStringLiteral("z"));
    master.post();
    master.setValue(QStringLiteral("mids"), QStringLiteral("z2"));
    master.post();
    EXPECT_EQ(stored(), QStringLiteral("x,y,z2"));
    // The cache holds y, x and z2 in that order, so index 1 is the remaining x; after it is
    // removed the current row is the next one, z2.
    master.setCurrentIndex(1);
    master.remove();
    EXPECT_EQ(stored(), QStringLiteral("y,z2"));
    EXPECT_EQ(master.value(QStringLiteral("mids")), QVariant(QStringLiteral("z2")));
}

TEST_F(DatasetTest, ClosingTheConnectionClosesItsDatasetsAndDropsWhatIsPending)
{
    addMovements();
    auto connection = connectTo(kKasa);
    auto nakit = openMovements(*connection);
    execute(kKasa, {QStringLiteral("DELETE FROM nakit WHERE firmaadi = 'A'")});
    nakit->open();  // already open: the rows stay as they were read
    EXPECT_EQ(nakit->recordCount(), 3);
    // refresh reads the file again and drops A.
    nakit->refresh();
    EXPECT_EQ(nakit->recordCount(), 2);

    bool closedSignal = false;
    QObject::connect(nakit.get(), &Dataset::closed, [&] { closedSignal = true; });
    nakit->append();
    nakit->setValue(QStringLiteral("firmaadi"), QStringLiteral("bekleyen"));
    // Closing the connection closes the dataset, drops the pending bekleyen row without storing it
    // and empties the cache.
    connection->close();
    EXPECT_TRUE(closedSignal);
    EXPECT_FALSE(nakit->isOpen());
    EXPECT_EQ(nakit->recordCount(), 0);
    EXPECT_EQ(nakit->currentIndex(), -1);
    // A closed dataset refuses append.
    EXPECT_THROW(nakit->append(), Error);
    EXPECT_EQ(movementCount(), 2);

    // Reopening reads the file again: B and C, with no pending row.
    connection->open();
    nakit->open();
    EXPECT_EQ(firmsOf(*nakit), QStringList({QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(DatasetTest, AQueryIsReadOnlyWithBoundValuesAndDays)
{
    auto connection = connectTo(kGenel);
    Dataset reasons(*connection, QStringLiteral("nedenler"));
    // The two '?' values are bound in order: the day text for gun, then 3 as the highest id.
    reasons.setQuery(QStringLiteral("SELECT kasanedenine, ? AS gun FROM kasaneden "
                                    "WHERE kasanedeid <= ? ORDER BY kasanedeid"),
                     {QStringLiteral("2021-02-03"), 3});
    // Because of setDateField, gun comes back as a QDate rather than as text.
    reasons.setDateField(QStringLiteral("gun"));
    reasons.open();
    ASSERT_EQ(reasons.recordCount(), 3);
    EXPECT_EQ(reasons.valueAt(1, QStringLiteral("kasanedenine")),
              QVariant(QStringLiteral("TAHSİLAT")));
    EXPECT_EQ(reasons.value(QStringLiteral("gun")), QVariant(QDate(2021, 2, 3)));

    // Every change to a query dataset throws and leaves it in Browse with its three rows.
    const std::vector<std::function<void()>> changes = {
        [&] { reasons.edit(); },
        [&] { reasons.append(); },
        [&] { reasons.post(); },
        [&] { reasons.remove(); },
        [&] { reasons.setValue(QStringLiteral("kasanedenine"), QStringLiteral("x")); },
    };
    for (const auto& change : changes) {
        EXPECT_THROW(change(), Error);
    }
    EXPECT_EQ(reasons.state(), DatasetState::Browse);
    EXPECT_EQ(reasons.recordCount(), 3);
}

TEST_F(DatasetTest, RefreshStaysOnTheSameRowWhenRowsMoveAround)
{
    addMovements();
    auto connection = connectTo(kKasa);
    Dataset byName(*connection);
    // The second argument orders the rows by firmaadi, so the table is read A, B, C.
    byName.setTable(QStringLiteral("nakit"), QStringLiteral("firmaadi"));
    byName.open();
    Dataset names(*connection);
    names.setQuery(QStringLiteral("SELECT firmaadi FROM nakit ORDER BY firmaadi"));
    names.open();
    byName.last();
    names.last();
    // '0' sorts before A, so C moves from index 2 to index 3 in both datasets.
    execute(kKasa, {QStringLiteral("INSERT INTO nakit (firmaadi) VALUES ('0')")});

    // Both refreshes find C again at its new index, the table and the query alike.
    byName.refresh();
    names.refresh();
    EXPECT_EQ(byName.currentIndex(), 3);
    EXPECT_EQ(byName.value(QStringLiteral("firmaadi")), QVariant(QStringLiteral("C")));
    EXPECT_EQ(names.currentIndex(), 3);
    EXPECT_EQ(names.value(QStringLiteral("firmaadi")), QVariant(QStringLiteral("C")));
}
