#pragma once

#include "data/ServerSchema.h"
#include "data/ServerSettings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

namespace tamevo::test {

// Lets the message loop run, where the server's notices arrive, until `done` holds, for at
// most `ms` milliseconds; whether it holds.
template <typename Condition>
bool waitUntil(Condition done, int ms = 5000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// The PostgreSQL server the tests use: the one the client library's environment names
// (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE), as scripts/test sets it from a throwaway
// cluster. Without one the server tests are skipped, unless TAMEVO_SERVER_TESTS=required
// (set by scripts/test, and so in CI), where they fail.
inline bool serverRequired()
{
    return qEnvironmentVariable("TAMEVO_SERVER_TESTS") == QLatin1String("required");
}

inline bool serverNamed()
{
    return !qEnvironmentVariable("PGHOST").isEmpty() ||
           !qEnvironmentVariable("PGSERVICE").isEmpty();
}

// Ends a test's set-up when no server is named: with a failure where the server is required
// (TAMEVO_SERVER_TESTS=required), else with a skip.
#define TAMEVO_REQUIRE_TEST_SERVER()                                                         \
    do {                                                                                     \
        if (!::tamevo::test::serverNamed()) {                                                \
            if (::tamevo::test::serverRequired()) {                                          \
                FAIL() << "TAMEVO_SERVER_TESTS=required, but no PostgreSQL server is named " \
                          "(PGHOST or PGSERVICE)";                                           \
            }                                                                                \
            GTEST_SKIP() << "no PostgreSQL server named (PGHOST or PGSERVICE)";              \
        }                                                                                    \
    } while (false)

// A connection to the test server under a name of its own, open. Fails the test when it
// cannot connect.
inline QSqlDatabase openTestServerConnection(const QString& qtName)
{
    QSqlDatabase db = addServerDatabase(ServerSettings{}, qtName);
    if (!db.open()) {
        ADD_FAILURE() << "PostgreSQL: " << db.lastError().text().toStdString();
    }
    return db;
}

// Whether the tests of the books run against the server (TAMEVO_TEST_ENGINE=server, as the
// second run of those tests sets it) rather than against local files.
inline bool testsOnServer()
{
    return qEnvironmentVariable("TAMEVO_TEST_ENGINE") == QLatin1String("server");
}

// A database of its own on the test server for one test, dropped after it, with the settings
// that name it as FirmaAyar.ini's [Sunucu] would (the rest comes from the environment).
class TestServerDatabase {
public:
    TestServerDatabase()
    {
        static QAtomicInt serial;
        name_ = QStringLiteral("tamevo_test_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(serial.fetchAndAddRelaxed(1));
        run(QStringLiteral("CREATE DATABASE %1").arg(name_));
    }
    ~TestServerDatabase()
    {
        run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    ServerSettings settings() const
    {
        ServerSettings settings;
        settings.database = name_;
        return settings;
    }

    // Makes the program's general schema with its first values, as a first start does.
    void createGeneralSchema()
    {
        withConnection(
            [](QSqlDatabase& db) { createServerGeneralSchema(db, generalSchemaName()); });
    }
    // Makes an empty cash-book schema, as a book's year is made without its firma record.
    void createCashBookSchema(const QString& schema)
    {
        withConnection([&schema](QSqlDatabase& db) { createServerCashBookSchema(db, schema); });
    }

    // The server going away for the program, as far as it can see: with `refused` no new
    // connection to the database is accepted, as when the server is down.
    void refuseConnections(bool refused)
    {
        run(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS %2")
                .arg(name_, refused ? QStringLiteral("false") : QStringLiteral("true")));
    }
    // Ends every connection to the database, as a server restart or a cut cable does.
    void cutConnections()
    {
        run(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                           "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                .arg(name_));
    }

    // The server going away at an exact step of the program's work, once, the next time a
    // connection of the program reaches that step after this call:
    //   "ekleme": inside an insert of a movement of `book` or of a year made after this call,
    //     which is then not stored;
    //   "kayit": inside an insert into the general registry, which is then not stored;
    //   "yazdiktan_sonra": just after a write of the movements of `book` or of the general
    //     registry is committed, at the connection's next reading of those movements, their
    //     day totals or the registry, before the program learns anything more.
    // A hold in the test's database does it: triggers that end their own server process, and
    // for the last step a role the committed write's session takes on, which row security
    // stops at its first reading. Set up in `book` (none when empty) and the general schema
    // on the first call.
    void cutAt(const QString& step, const QString& book)
    {
        if (!cutsReady_) {
            withConnection([this, &book](QSqlDatabase& db) { installCuts(db, book); });
            cutsReady_ = true;
        }
        withConnection([&step](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("DELETE FROM public.tamevo_kesinti"));
            query.prepare(QStringLiteral("INSERT INTO public.tamevo_kesinti VALUES (?)"));
            query.addBindValue(step);
            if (!query.exec() || !query.exec(QStringLiteral(
                                     "SELECT setval('public.tamevo_kesinti_sayaci', 1, false)"))) {
                ADD_FAILURE() << query.lastError().text().toStdString();
            }
        });
    }
    // Whether the step of the last cutAt was reached.
    bool cutReached()
    {
        bool reached = false;
        withConnection([&reached](QSqlDatabase& db) {
            QSqlQuery query(db);
            reached =
                query.exec(QStringLiteral("SELECT is_called FROM public.tamevo_kesinti_sayaci")) &&
                query.next() && query.value(0).toBool();
        });
        return reached;
    }

private:
    // The hold of cutAt.
    void installCuts(QSqlDatabase& db, const QString& book)
    {
        const QString schema = quotedIdentifier(book);
        const QString role = name_ + QStringLiteral("_kesik");
        QStringList statements{
            QStringLiteral("CREATE TABLE public.tamevo_kesinti (adim text)"),
            QStringLiteral("CREATE SEQUENCE public.tamevo_kesinti_sayaci"),
            QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role),
            // Ends the server process it runs in, whoever calls it.
            QStringLiteral("CREATE FUNCTION public.tamevo_kes() RETURNS boolean LANGUAGE plpgsql "
                           "SECURITY DEFINER AS $$ BEGIN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); "
                           "RETURN true; END $$"),
            // At an armed step, once: the process ends now, or (after a write) its session
            // takes on the role that the next reading stops at.
            QStringLiteral(
                "CREATE FUNCTION public.tamevo_kesinti_tetik() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN "
                "IF EXISTS (SELECT 1 FROM public.tamevo_kesinti k WHERE k.adim = TG_ARGV[0]) THEN "
                "IF nextval('public.tamevo_kesinti_sayaci') = 1 THEN "
                "IF TG_ARGV[0] = 'yazdiktan_sonra' THEN "
                "PERFORM set_config('role', '%1', false); "
                "ELSE PERFORM public.tamevo_kes(); END IF; END IF; END IF; "
                "RETURN NEW; END $$")
                .arg(role),
            // A year made later (the carry-over's next year) gets the step of its inserts too.
            QStringLiteral(
                "CREATE FUNCTION public.tamevo_kesinti_yeni_tablo() RETURNS event_trigger "
                "LANGUAGE plpgsql AS $$ DECLARE r record; BEGIN "
                "FOR r IN SELECT object_identity FROM pg_event_trigger_ddl_commands() "
                "WHERE command_tag = 'CREATE TABLE' AND object_identity LIKE '%.nakit' LOOP "
                "EXECUTE format('CREATE TRIGGER tamevo_kesinti_ekleme BEFORE INSERT ON %s "
                "FOR EACH ROW EXECUTE FUNCTION public.tamevo_kesinti_tetik(%L)', "
                "r.object_identity, 'ekleme'); END LOOP; END $$"),
            QStringLiteral("CREATE EVENT TRIGGER tamevo_kesinti_yeni_tablo ON ddl_command_end "
                           "WHEN TAG IN ('CREATE TABLE') "
                           "EXECUTE FUNCTION public.tamevo_kesinti_yeni_tablo()"),
            QStringLiteral("CREATE TRIGGER tamevo_kesinti_kayit BEFORE INSERT ON genel.firma "
                           "FOR EACH ROW EXECUTE FUNCTION public.tamevo_kesinti_tetik('kayit')"),
            QStringLiteral("CREATE TRIGGER tamevo_kesinti_sonra AFTER INSERT OR UPDATE OR DELETE "
                           "ON genel.firma FOR EACH STATEMENT "
                           "EXECUTE FUNCTION public.tamevo_kesinti_tetik('yazdiktan_sonra')"),
            QStringLiteral("GRANT USAGE ON SCHEMA public, genel TO %1").arg(role),
            QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA genel TO %1").arg(role),
            QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA genel TO %1").arg(role),
        };
        QStringList tables{QStringLiteral("genel.firma")};
        if (!book.isEmpty()) {
            statements << QStringList{
                QStringLiteral(
                    "CREATE TRIGGER tamevo_kesinti_ekleme BEFORE INSERT ON %1.nakit "
                    "FOR EACH ROW EXECUTE FUNCTION public.tamevo_kesinti_tetik('ekleme')")
                    .arg(schema),
                QStringLiteral(
                    "CREATE TRIGGER tamevo_kesinti_sonra AFTER INSERT OR UPDATE OR DELETE "
                    "ON %1.nakit FOR EACH STATEMENT "
                    "EXECUTE FUNCTION public.tamevo_kesinti_tetik('yazdiktan_sonra')")
                    .arg(schema),
                QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, role),
                QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, role),
                QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, role),
                // The day totals are read through views: read as their reader, the role stops
                // there too.
                QStringLiteral("ALTER VIEW %1.nakit_gunluk SET (security_invoker = true)")
                    .arg(schema),
                QStringLiteral("ALTER VIEW %1.nakit_yillik SET (security_invoker = true)")
                    .arg(schema),
            };
            tables << schema + QStringLiteral(".nakit")
                   << schema + QStringLiteral(".nakit_gunluk_parca")
                   << schema + QStringLiteral(".nakit_yillik_parca");
        }
        for (const QString& table : tables) {
            statements << QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table)
                       << QStringLiteral(
                              "CREATE POLICY kesinti ON %1 FOR SELECT TO %2 "
                              "USING (public.tamevo_kes())")
                              .arg(table, role);
        }
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (!query.exec(statement)) {
                ADD_FAILURE() << statement.toStdString() << ": "
                              << query.lastError().text().toStdString();
            }
        }
    }

    // Runs `body` on a connection of its own to the test's database.
    template <typename Body>
    void withConnection(Body body)
    {
        const QString qtName = QStringLiteral("server_setup_") + name_;
        {
            QSqlDatabase db = addServerDatabase(settings(), qtName);
            if (!db.open()) {
                ADD_FAILURE() << "PostgreSQL: " << db.lastError().text().toStdString();
            } else {
                body(db);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(qtName);
    }

    void run(const QString& statement)
    {
        const QString qtName = QStringLiteral("server_admin_") + name_;
        {
            QSqlDatabase db = addServerDatabase(ServerSettings{}, qtName);
            if (!db.open()) {
                ADD_FAILURE() << "PostgreSQL: " << db.lastError().text().toStdString();
            } else {
                QSqlQuery query(db);
                if (!query.exec(statement)) {
                    ADD_FAILURE() << statement.toStdString() << ": "
                                  << query.lastError().text().toStdString();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(qtName);
    }

    QString name_;
    bool cutsReady_ = false;
};

// A test on the server with a schema of its own, made empty for it and dropped after it, so
// tests running side by side never meet.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAMEVO_REQUIRE_TEST_SERVER();
        static QAtomicInt serial;
        const QString tag = QStringLiteral("%1_%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(serial.fetchAndAddRelaxed(1));
        qtName_ = QStringLiteral("server_test_") + tag;
        schema_ = QStringLiteral("test_") + tag;
        db_ = openTestServerConnection(qtName_);
        ASSERT_TRUE(db_.isOpen());
    }

    void TearDown() override
    {
        if (db_.isOpen()) {
            QSqlQuery(db_).exec(QStringLiteral("SET client_min_messages = warning"));
            for (const QString& schema : made_) {
                QSqlQuery(db_).exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")
                                        .arg(quotedIdentifier(schema)));
            }
            db_.close();
        }
        db_ = QSqlDatabase();
        if (!qtName_.isEmpty()) {
            QSqlDatabase::removeDatabase(qtName_);
        }
    }

    // A schema name of this test (dropped after it), from a part of the name.
    QString schemaNamed(const QString& part)
    {
        const QString name = schema_ + QLatin1Char('_') + part;
        made_ << name;
        return name;
    }

    QSqlDatabase db_;
    QString schema_;
    QString qtName_;
    QStringList made_;
};

}  // namespace tamevo::test
