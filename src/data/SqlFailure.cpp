#include "data/SqlFailure.h"

#include "data/Errors.h"

#include <QSqlDriver>
#include <QSqlError>

namespace tamevo {

bool serverConnectionLost(const QSqlDriver* driver, const QSqlError& error)
{
    if (driver == nullptr || driver->dbmsType() != QSqlDriver::PostgreSQL) {
        return false;
    }
    if (!driver->isOpen()) {
        return true;
    }
    // The server ended the session (an administrator, a shutdown: class 57P) or the link
    // broke (class 08), before the driver saw the connection's end: it is of no more use, and
    // the driver is closed so that the next use connects again.
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("57P")) || state.startsWith(QLatin1String("08"))) {
        const_cast<QSqlDriver*>(driver)->close();
        return true;
    }
    return false;
}

void throwStatementError(const QSqlQuery& query)
{
    if (serverConnectionLost(query.driver(), query.lastError())) {
        throw ConnectionLost(kServerConnectionLost);
    }
    throw Error(query.lastError().text());
}

void throwDatabaseError(const QSqlDatabase& db, FailedAt where)
{
    if (serverConnectionLost(db.driver(), db.lastError())) {
        if (where == FailedAt::Commit) {
            throw CommitAnswerLost(kServerConnectionLostAtCommit);
        }
        throw ConnectionLost(kServerConnectionLost);
    }
    throw Error(db.lastError().text());
}

}  // namespace tamevo
