#include "data/BookStore.h"

#include "data/ConnectionString.h"
#include "data/Errors.h"
#include "data/ProgramFolder.h"
#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "data/WriteOutcome.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>

namespace tamevo {

namespace {

// The books as files of the data folder: AnaData/Genel.mdb and Data/<code><year>.mdb, named
// relative to the data folder, where the connections resolve them.
class FileBookStore final : public BookStore {
public:
    void openGeneral(Connection& general) override
    {
        general.setConnectionString(BaglantiMetni(QStringLiteral("AnaData\\Genel.mdb")));
        general.open();
    }

    bool yearExists(Connection&, const QString& code, int year) override
    {
        return QFileInfo::exists(yearName(code, year));
    }

    void createYear(Connection&, const QString& code, int year, const FirmaRecord& record,
                    const std::function<void(QSqlDatabase&)>& alsoWrite) override
    {
        createCashBookDatabase(yearName(code, year), record, alsoWrite);
    }

    void removeYear(Connection&, const QString& code, int year) override
    {
        QFile::remove(yearName(code, year));
    }

    void pointAt(Connection& connection, const QString& code, int year) const override
    {
        connection.setConnectionString(
            BaglantiMetni(cashBookRelativePath(code, QString::number(year))));
    }

    QString yearName(const QString& code, int year) const override
    {
        return GetPathPath() + cashBookRelativePath(code, QString::number(year));
    }

    bool canMakeYears() const override
    {
        return QFileInfo(GetPathPath() + QStringLiteral("Kasa.mdb")).isFile();
    }
};

// Makes a schema on the server when it is missing, on a connection of its own. Two desks
// starting at once may both try: the one that finds it made meanwhile goes on.
void ensureServerSchema(const ServerSettings& server, const QString& schema,
                        const std::function<void(QSqlDatabase&)>& create)
{
    const QString name = QStringLiteral("tamevo_sunucu_kurulum");
    // Let go of after the connection below, whichever way the block is left.
    const auto removing = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    {
        QSqlDatabase db = openServerDatabase(server, name);
        const auto closing = qScopeGuard([&db] { db.close(); });
        if (!serverSchemaExists(db, schema)) {
            try {
                create(db);
            } catch (const Error&) {
                if (!serverSchemaExists(db, schema)) {
                    throw;
                }
            }
        }
    }
}

// The books as schemas on the server: genel, and <CODE>_<year> for each book's year.
class ServerBookStore final : public BookStore {
public:
    explicit ServerBookStore(const ServerSettings& server) : server_(server) {}

    void openGeneral(Connection& general) override
    {
        ensureServerSchema(server_, generalSchemaName(), [](QSqlDatabase& db) {
            createServerGeneralSchema(db, generalSchemaName());
        });
        general.setServerSchema(server_, generalSchemaName());
        general.open();
    }

    bool yearExists(Connection& general, const QString& code, int year) override
    {
        QSqlDatabase db = general.database();
        return serverSchemaExists(db, yearName(code, year));
    }

    void createYear(Connection& general, const QString& code, int year, const FirmaRecord& record,
                    const std::function<void(QSqlDatabase&)>& alsoWrite) override
    {
        // A commit whose answer is lost is asked of the server: the year is made when its
        // schema is there.
        const QString schema = yearName(code, year);
        writeWithKnownOutcome(
            general,
            [&](QSqlDatabase& db) {
                createServerCashBookSchema(db, schema, [&](QSqlDatabase& book) {
                    insertFirmaRecord(book, record);
                    if (alsoWrite) {
                        alsoWrite(book);
                    }
                });
            },
            [&schema](QSqlDatabase& db) { return serverSchemaExists(db, schema); });
    }

    void removeYear(Connection& general, const QString& code, int year) override
    {
        QSqlQuery(general.database())
            .exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")
                      .arg(quotedIdentifier(yearName(code, year))));
    }

    void pointAt(Connection& connection, const QString& code, int year) const override
    {
        connection.setServerSchema(server_, yearName(code, year));
    }

    QString yearName(const QString& code, int year) const override
    {
        return cashBookSchemaName(code, year);
    }

    bool canMakeYears() const override { return true; }

private:
    ServerSettings server_;
};

}  // namespace

std::unique_ptr<BookStore> chooseBookStore(const ServerSettings& server)
{
    if (server.isSet()) {
        return std::make_unique<ServerBookStore>(server);
    }
    return std::make_unique<FileBookStore>();
}

}  // namespace tamevo
