// A cash book's year on the PostgreSQL server: made from the local description, keeping the
// same per-day and yearly totals and the same journal as a local file, under any name, and
// exact while eight desks save, change and delete on the same days at once.
#include "data/Errors.h"
#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"

#include "support/ServerFixture.h"

#include <QDeadlineTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

using namespace tamevo;
using namespace tamevo::test;

namespace {

// A fatal assertion inside this void helper ends only the helper, not the calling test, so later
// statements still run and fail on their own; the message carries the statement and the driver's
// error text.
void exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(statement))
        << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

// Every row of a query, each as its values' texts joined by "|".
QStringList rows(QSqlDatabase& db, const QString& statement)
{
    // On a failed query it records a non-fatal failure and returns an empty list, so the caller's
    // comparison fails too instead of stopping the test. SQL NULL becomes the text NULL, so a row
    // with nid 1, amount 5 and no identity reads "1|5|NULL".
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    QStringList result;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) {
            values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        }
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

// Every query here fixes its row order, so rows from SQLite and from PostgreSQL can be compared
// line by line as lists.
const QString kDayTotals = QStringLiteral(
    "SELECT islem_tarihi, doviz_cinsi, borc_kurus, borc_adet, alacak_kurus, alacak_adet, "
    "borc_arti_kurus, alacak_arti_kurus, adet FROM nakit_gunluk "
    "ORDER BY doviz_cinsi, islem_tarihi");
const QString kYearTotals = QStringLiteral(
    "SELECT doviz_cinsi, borc_kurus, alacak_kurus, adet FROM nakit_yillik ORDER BY doviz_cinsi");
// Ordered by gid, the journal reads in the order its rows were written, so both engines must
// journal the same changes in the same order.
const QString kJournal = QStringLiteral(
    "SELECT islem, degisen, nid, islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar, aciklama, "
    "fatura_KDV FROM nakit_gecmis ORDER BY gid");
const QString kMovements = QStringLiteral(
    "SELECT nid, islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar, aciklama, fatura_KDV "
    "FROM nakit ORDER BY nid");
// The per-day totals summed anew from the movements, in kuruş rounded half away from zero.
const QString kDaySums = QStringLiteral(
    "SELECT islem_tarihi, doviz_cinsi, "
    "SUM(CASE WHEN borc_tutar IS NULL THEN 0 ELSE kurus(borc_tutar) END), COUNT(borc_tutar), "
    "SUM(CASE WHEN alacak_tutar IS NULL THEN 0 ELSE kurus(alacak_tutar) END), "
    "COUNT(alacak_tutar), SUM(CASE WHEN borc_tutar > 0 THEN kurus(borc_tutar) ELSE 0 END), "
    "SUM(CASE WHEN alacak_tutar > 0 THEN kurus(alacak_tutar) ELSE 0 END), COUNT(*) FROM nakit "
    "GROUP BY doviz_cinsi, islem_tarihi ORDER BY doviz_cinsi, islem_tarihi");

// The server connection db_ and the base connection name qtName_ come from ServerTest.
class ServerSchemaTest : public ServerTest {
protected:
    // A cash book's year as a new local file in `folder` and as a new schema on the server,
    // the schema made the test connection's search path; the file's connection, open.
    QSqlDatabase openYearOnBothEngines(const QTemporaryDir& folder)
    {
        // The file lives inside the temporary folder, which is removed with it when the
        // QTemporaryDir goes out of scope at the end of the test.
        const QString file = folder.filePath(QStringLiteral("K012021.mdb"));
        createDatabase(file, SchemaKind::Kasa);
        // The connection name derives from qtName_ so it cannot clash with the server connection,
        // and the test removes it by the same name when it ends.
        QSqlDatabase local = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                       qtName_ + QStringLiteral("_local"));
        local.setDatabaseName(file);
        EXPECT_TRUE(local.open());
        const QString schema = schemaNamed(QStringLiteral("K01_2021"));
        // With the schema as the search path, the same unqualified statements run unchanged on
        // both engines.
        createServerCashBookSchema(db_, schema);
        useServerSchema(db_, schema);
        return local;
    }
};

}  // namespace

// Each step runs on both engines, then the stored totals, the journal and the movements must read
// alike, and the server's totals must match a fresh sum.
TEST_F(ServerSchemaTest, AYearOnTheServerKeepsTheTotalsAndTheJournalOfALocalFile)
{
    QTemporaryDir folder;
    QSqlDatabase local = openYearOnBothEngines(folder);

    // Amounts at the kuruş's edges (half a kuruş either way, a value binary floating point
    // holds just below its half, a large one), a movement with no currency, changes of day,
    // currency and amount, an update that changes nothing, deletes and a movement brought back.
    const char* const steps[]{
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, aciklama) "
        "VALUES ('2021-01-04', 'TL', 0.005, 'yarım kuruş')",
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, alacak_tutar, aciklama) "
        "VALUES ('2021-01-04', 'TL', -0.005, 'eksi yarım')",
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, aciklama, fatura_KDV) "
        "VALUES ('2021-01-04', 'TL', 2.675, 'ikili kesir', 18)",
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) "
        "VALUES ('2021-01-05', 'USD', 987654321.99)",
        "INSERT INTO nakit (islem_tarihi, borc_tutar, aciklama) "
        "VALUES ('2021-01-05', 12.34, 'dövizsiz')",
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, alacak_tutar) "
        "VALUES ('2021-01-06', 'TL', 100)",
        "UPDATE nakit SET borc_tutar = 3.335, aciklama = 'değişti' WHERE nid = 3",
        "UPDATE nakit SET islem_tarihi = '2021-01-06', doviz_cinsi = 'USD' WHERE nid = 1",
        "UPDATE nakit SET aciklama = aciklama WHERE nid = 2",
        "DELETE FROM nakit WHERE nid = 6",
        "DELETE FROM nakit WHERE nid = 5",
        "INSERT INTO nakit (nid, islem_tarihi, doviz_cinsi, alacak_tutar) "
        "VALUES (6, '2021-01-06', 'TL', 100)",
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar) "
        "VALUES ('2021-01-04', 'TL', 7, 0)",
    };
    // The UPDATE and DELETE steps name nids 1, 2, 3, 5 and 6, so both engines must hand out nids 1
    // to 6 in insert order; nid 6 is deleted and then inserted again under the same number.
    for (const char* text : steps) {
        const QString step = QString::fromUtf8(text);
        // SCOPED_TRACE makes any failure inside name the step that caused it.
        SCOPED_TRACE(text);
        exec(local, step);
        exec(db_, step);
    }

    for (const QString& statement : {kDayTotals, kYearTotals, kJournal, kMovements}) {
        SCOPED_TRACE(statement.toStdString());
        const QStringList expected = rows(local, statement);
        // An empty result on both sides would compare equal, so every query must return rows on
        // the local file.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(rows(db_, statement), expected);
    }
    // The totals that the server keeps as movements change must equal the totals summed anew from
    // the movements that are left.
    EXPECT_EQ(rows(db_, kDayTotals), rows(db_, kDaySums));
    // Exactly one journal row exists for nid 3, and it names the two columns its update changed,
    // in that order, joined by a comma.
    EXPECT_EQ(rows(db_, QStringLiteral("SELECT degisen FROM nakit_gecmis WHERE nid = 3")),
              QStringList{QStringLiteral("borc_tutar,aciklama")});
    local.close();
    // The copy of the handle is emptied before removeDatabase, because Qt warns and keeps the
    // connection when a handle to it is still alive.
    local = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_ + QStringLiteral("_local"));
}

// A year made before the movements had their identity gets it when it is opened, on a file
// and on the server alike: the column in the movements and their journal, its unique index and
// the journal's triggers that keep it.
TEST_F(ServerSchemaTest, AYearMadeBeforeTheMovementsHadTheirIdentityGetsIt)
{
    QTemporaryDir folder;
    QSqlDatabase local = openYearOnBothEngines(folder);

    // The older form of both, with a movement of its day.
    for (const char* text :
         {"DROP TRIGGER nakit_gecmis_sil", "DROP TRIGGER nakit_gecmis_degistir",
          "DROP TRIGGER nakit_gecmis_geri", "DROP INDEX nakit_kimlik",
          "ALTER TABLE nakit DROP COLUMN kimlik", "ALTER TABLE nakit_gecmis DROP COLUMN kimlik"}) {
        // SQLite refuses to drop a column that an index or a trigger uses, so the journal's
        // triggers and the unique index go before the two columns on the file.
        exec(local, QString::fromLatin1(text));
    }
    for (const char* text :
         {"ALTER TABLE nakit DROP COLUMN kimlik", "ALTER TABLE nakit_gecmis DROP COLUMN kimlik"}) {
        // On the server the two column drops are enough to reach the older form.
        exec(db_, QString::fromLatin1(text));
    }
    // This movement is stored before the identity exists, so it keeps nid 1 and no identity, which
    // is the "1|5|NULL" checked below.
    const QString older = QStringLiteral(
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) VALUES ('2021-01-04', 'TL', 5)");
    exec(local, older);
    exec(db_, older);

    upgradeCashBookDatabase(local);
    ensureServerMovementIdentity(db_);
    ensureServerMovementIdentity(db_);  // a second opening finds it made

    // Save, change, delete and bring back one movement under the identity masa-1; bringing it back
    // with nid 2 shows that a deleted movement's identity is free again.
    const char* const steps[]{
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, kimlik) "
        "VALUES ('2021-01-05', 'TL', 10, 'masa-1')",
        "UPDATE nakit SET borc_tutar = 12 WHERE kimlik = 'masa-1'",
        "DELETE FROM nakit WHERE kimlik = 'masa-1'",
        "INSERT INTO nakit (nid, islem_tarihi, doviz_cinsi, borc_tutar, kimlik) "
        "VALUES (2, '2021-01-05', 'TL', 12, 'masa-1')",
    };
    for (const char* text : steps) {
        SCOPED_TRACE(text);
        exec(local, QString::fromUtf8(text));
        exec(db_, QString::fromUtf8(text));
    }
    const QString journal =
        QStringLiteral("SELECT islem, nid, degisen, kimlik FROM nakit_gecmis ORDER BY gid");
    const QString movements =
        QStringLiteral("SELECT nid, borc_tutar, kimlik FROM nakit ORDER BY nid");
    for (const QString& statement : {journal, movements}) {
        EXPECT_EQ(rows(db_, statement), rows(local, statement)) << statement.toStdString();
    }
    // Three journal rows hold the change, the delete and the return; the plain inserts leave none,
    // as the journal test below also shows.
    EXPECT_EQ(rows(db_, journal).size(), 3);
    EXPECT_EQ(rows(db_, movements).first(), QStringLiteral("1|5|NULL"));
    // An identity is given once.
    const QString twice = QStringLiteral(
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, kimlik) "
        "VALUES ('2021-01-06', 'TL', 1, 'masa-1')");
    // nid 2 holds masa-1, so the unique index rejects a second movement with it on both engines.
    EXPECT_FALSE(QSqlQuery(local).exec(twice));
    EXPECT_FALSE(QSqlQuery(db_).exec(twice));
    local.close();
    local = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_ + QStringLiteral("_local"));
}

// The journal takes the desk and the user from the session settings tamevo.bilgisayar and
// tamevo.kullanici.
TEST_F(ServerSchemaTest, TheJournalNamesTheDeskThatChangedAMovement)
{
    const QString schema = schemaNamed(QStringLiteral("yazan"));
    createServerCashBookSchema(db_, schema);
    useServerSchema(db_, schema);
    exec(db_, QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) "
                             "VALUES ('2021-03-01', 'TL', 5)"));
    // This delete happens before either setting exists, so its journal row has NULL for both.
    exec(db_, QStringLiteral("DELETE FROM nakit"));
    exec(db_, QStringLiteral("SET tamevo.bilgisayar = 'KASA-2'"));
    exec(db_, QStringLiteral("SET tamevo.kullanici = 'ayşe'"));
    // Inserting the deleted nid 1 again is journaled as GERİ GELDİ. The length 19 of zaman fits a
    // date and time to the second, such as 2021-03-01 10:15:30.
    exec(db_, QStringLiteral("INSERT INTO nakit (nid, islem_tarihi, doviz_cinsi, borc_tutar) "
                             "VALUES (1, '2021-03-01', 'TL', 5)"));
    EXPECT_EQ(rows(db_, QStringLiteral("SELECT islem, bilgisayar, kullanici, length(zaman) "
                                       "FROM nakit_gecmis ORDER BY gid")),
              (QStringList{QStringLiteral("SİLİNDİ|NULL|NULL|19"),
                           QStringLiteral("GERİ GELDİ|KASA-2|ayşe|19")}));
}

// Each name is made into a schema, checked empty, then given one movement, so the next schema's
// count of 0 shows it sees nothing of the one before.
TEST_F(ServerSchemaTest, AnySchemaNameIsOneSchemaOfItsOwn)
{
    // A quote, a space, Turkish letters and an attempt to end the statement stay part of
    // the name; two books never see each other's movements. (A book's code never names such
    // a schema: only a code of the registry's rules names one.)
    const QStringList names{QStringLiteral("K\"0 Ş_2021"),
                            QStringLiteral("x\"; DROP SCHEMA public; --_2021"),
                            cashBookSchemaName(QStringLiteral("k01"), 2021)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString schema = schemaNamed(name);
        createServerCashBookSchema(db_, schema);
        EXPECT_TRUE(serverSchemaExists(db_, schema));
        useServerSchema(db_, schema);
        EXPECT_EQ(rows(db_, QStringLiteral("SELECT COUNT(*) FROM nakit")),
                  QStringList{QStringLiteral("0")});
        exec(db_, QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) "
                                 "VALUES ('2021-02-01', 'TL', 1)"));
    }
    // public still being there shows that the DROP text in the second name stayed part of a name
    // and never ran.
    EXPECT_TRUE(serverSchemaExists(db_, QStringLiteral("public")));
    // A schema that exists already is an error, and nothing of it changes.
    const QString again = made_.last();
    // The existing schema, with its one movement from the loop, must make creation throw and must
    // keep that movement.
    EXPECT_THROW(createServerCashBookSchema(db_, again), Error);
    useServerSchema(db_, again);
    EXPECT_EQ(rows(db_, QStringLiteral("SELECT COUNT(*) FROM nakit")),
              QStringList{QStringLiteral("1")});
}

// The seeded rows take pids 1 to 3, and the next insert must get 4, so the general schema's pid
// numbering continues after the seeded rows.
TEST_F(ServerSchemaTest, TheGeneralSchemaHasTheListsFirstValues)
{
    const QString schema = schemaNamed(generalSchemaName());
    createServerGeneralSchema(db_, schema);
    useServerSchema(db_, schema);
    EXPECT_EQ(rows(db_, QStringLiteral("SELECT kodu FROM parabirimi ORDER BY pid")),
              (QStringList{QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO")}));
    exec(db_, QStringLiteral("INSERT INTO parabirimi (kodu) VALUES ('GBP')"));
    EXPECT_EQ(rows(db_, QStringLiteral("SELECT pid FROM parabirimi WHERE kodu = 'GBP'")),
              QStringList{QStringLiteral("4")});
}

// Eight threads, each with its own connection, work on one schema until a shared deadline;
// afterwards each movement must hold what its desk last stored, and the server's totals must equal
// fresh sums.
TEST_F(ServerSchemaTest, EightDesksOnTheSameThreeDaysKeepEveryDayExact)
{
    const QString schema = schemaNamed(QStringLiteral("desks"));
    createServerCashBookSchema(db_, schema);

    // Each desk saves, changes and deletes its own movements on the same three days and two
    // currencies for a bounded time, and remembers what the server said it stored.
    struct Desk {
        // Only the desk that stored a nid changes or deletes it, so this map is the whole truth
        // for that nid once the threads end.
        std::map<qlonglong, QString> stored;  // nid -> "day|currency|amount"
        QStringList failures;
        int operations = 0;
    };
    constexpr int kDesks = 8;
    std::vector<Desk> desks(kDesks);
    const QStringList days{QStringLiteral("2021-05-03"), QStringLiteral("2021-05-04"),
                           QStringLiteral("2021-05-05")};
    const QStringList currencies{QStringLiteral("TL"), QStringLiteral("USD")};
    // All desks share one 3000 ms deadline, which starts before any thread runs, so every desk
    // stops at about the same moment.
    const QDeadlineTimer deadline(3000);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int d = 0; d < kDesks; ++d) {
        // d is captured by value so each thread keeps its own desk number; the rest is shared by
        // reference and outlives the threads, because they are all waited for below.
        threads.emplace_back(QThread::create([&, d] {
            Desk& desk = desks[d];
            // A Qt connection may be used only in the thread that made it, so each desk opens its
            // own connection under a name of its own.
            const QString name = qtName_ + QStringLiteral("_desk%1").arg(d);
            {
                QSqlDatabase db = addServerDatabase(ServerSettings{}, name);
                if (!db.open()) {
                    desk.failures << db.lastError().text();
                    return;
                }
                // The query lives on the heap so it can be destroyed before the connection is
                // closed and removed.
                auto query = std::make_unique<QSqlQuery>(db);
                // The schema name is quoted as an identifier, because schemaNamed may return a
                // name that is not a plain identifier.
                query->exec(QStringLiteral("SET search_path TO %1").arg(quotedIdentifier(schema)));
                // A fixed seed per desk (1000 to 1007) gives each desk its own sequence, and the
                // same sequence on every run.
                QRandomGenerator random(quint32(1000 + d));
                while (!deadline.hasExpired()) {
                    const QString day = days[random.bounded(days.size())];
                    const QString currency = currencies[random.bounded(currencies.size())];
                    // Amounts with three decimals too, as a paste may bring them.
                    const double amount = double(random.bounded(1, 2000000)) / 1000.0;
                    // With nothing stored, the desk always saves; otherwise choices 0 to 4 save
                    // (half), 5 to 7 change (three in ten) and 8 and 9 delete (one in five).
                    const int choice = desk.stored.empty() ? 0 : random.bounded(10);
                    bool ok = false;
                    if (choice < 5) {
                        query->prepare(QStringLiteral(
                            "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) "
                            "VALUES (?, ?, ?) RETURNING nid"));
                        query->addBindValue(day);
                        query->addBindValue(currency);
                        query->addBindValue(amount);
                        // RETURNING nid hands back the number the server gave, which next() must
                        // reach before it can be read.
                        ok = query->exec() && query->next();
                        if (ok) {
                            // The shortest text of the double, so 1234.5 is kept as "1234.5", is
                            // the form the final comparison expects from the server's borc_tutar.
                            desk.stored[query->value(0).toLongLong()] =
                                day + QLatin1Char('|') + currency + QLatin1Char('|') +
                                QString::number(amount, 'g', QLocale::FloatingPointShortest);
                        }
                    } else {
                        auto it = desk.stored.begin();
                        // bounded(size) picks 0 to size−1, and std::advance walks the ordered map
                        // to that entry.
                        std::advance(it, random.bounded(int(desk.stored.size())));
                        if (choice < 8) {
                            query->prepare(QStringLiteral(
                                "UPDATE nakit SET islem_tarihi = ?, doviz_cinsi = ?, "
                                "borc_tutar = ? WHERE nid = ?"));
                            query->addBindValue(day);
                            query->addBindValue(currency);
                            query->addBindValue(amount);
                            query->addBindValue(it->first);
                            // Exactly one row must change; zero would mean the movement had been
                            // lost under the other desks' work.
                            ok = query->exec() && query->numRowsAffected() == 1;
                            if (ok) {
                                it->second =
                                    day + QLatin1Char('|') + currency + QLatin1Char('|') +
                                    QString::number(amount, 'g', QLocale::FloatingPointShortest);
                            }
                        } else {
                            query->prepare(QStringLiteral("DELETE FROM nakit WHERE nid = ?"));
                            query->addBindValue(it->first);
                            ok = query->exec() && query->numRowsAffected() == 1;
                            if (ok) {
                                desk.stored.erase(it);
                            }
                        }
                    }
                    if (!ok) {
                        // Errors are collected here and reported by the main thread once all desks
                        // have ended.
                        desk.failures << query->lastError().text();
                    }
                    ++desk.operations;
                }
                query.reset();
                db.close();
            }
            // The connection can be removed only after the handle's scope has closed, which is why
            // the block above ends first.
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto& thread : threads) {
        thread->wait();
    }

    // The test connection has kept its own search path until now, so the schema is set on it only
    // after the desks are done.
    useServerSchema(db_, schema);
    int operations = 0;
    QStringList expected;
    for (int d = 0; d < kDesks; ++d) {
        EXPECT_TRUE(desks[d].failures.isEmpty()) << desks[d].failures.join(u'\n').toStdString();
        operations += desks[d].operations;
        for (const auto& [nid, values] : desks[d].stored) {
            expected << QString::number(nid) + QLatin1Char('|') + values;
        }
    }
    // More than 160 operations in all shows the desks really overlapped, rather than failing early
    // or barely running.
    EXPECT_GT(operations, kDesks * 20);
    // Both lists are sorted as text, not by nid, which is enough because they are sorted the same
    // way.
    std::sort(expected.begin(), expected.end());
    QStringList actual = rows(db_, QStringLiteral("SELECT nid, islem_tarihi, doviz_cinsi, "
                                                  "borc_tutar FROM nakit"));
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(rows(db_, kDayTotals), rows(db_, kDaySums));
    // The desks write only borc_tutar, so the yearly credit total must be 0 and the count must
    // equal the movements left in each currency.
    EXPECT_EQ(rows(db_, kYearTotals),
              rows(db_, QStringLiteral("SELECT doviz_cinsi, SUM(kurus(borc_tutar)), 0, COUNT(*) "
                                       "FROM nakit GROUP BY doviz_cinsi ORDER BY doviz_cinsi")));
}
