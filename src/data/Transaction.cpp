#include "data/Transaction.h"

#include "data/Errors.h"
#include "data/ServerSchema.h"
#include "data/SqlFailure.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace tamevo {

namespace {

// How many transactions are open on each connection (by its name): a transaction begun inside
// another is a savepoint of it. Qt keeps a connection to the thread that made it.
thread_local QHash<QString, int> openTransactions;

void runStatement(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        throwStatementError(query);
    }
}

QString savepointName(int depth)
{
    return QStringLiteral("tamevo_%1").arg(depth);
}

}  // namespace

bool transactionIsOpen(const QSqlDatabase& db)
{
    return openTransactions.value(db.connectionName()) > 0;
}

Transaction::Transaction(const QSqlDatabase& db, Mode mode) : db_(db)
{
    const int depth = openTransactions.value(db_.connectionName());
    if (depth > 0) {
        // Inside another transaction: a savepoint, so this part is undone alone when it
        // fails, and lasts only when the outer transaction commits.
        runStatement(db_, QStringLiteral("SAVEPOINT ") + savepointName(depth));
        savepoint_ = depth;
    } else if (mode == Mode::Write) {
        // SQLite takes its write lock at once. The server gives the transaction one snapshot
        // instead: a row another desk changed after it was read here is not overwritten, the
        // change fails and nothing of the transaction stays. commit() and the rollback end
        // either as any other transaction.
        QSqlQuery begin(db_);
        if (!begin.exec(onServer(db_) ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")
                                      : QStringLiteral("BEGIN IMMEDIATE"))) {
            throwStatementError(begin);
        }
    } else if (mode == Mode::Snapshot && onServer(db_)) {
        QSqlQuery begin(db_);
        if (!begin.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))) {
            throwStatementError(begin);
        }
    } else if (!db_.transaction()) {
        throwDatabaseError(db_);
    }
    openTransactions[db_.connectionName()] = depth + 1;
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        end();
        if (savepoint_ > 0) {
            QSqlQuery undo(db_);
            undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(savepoint_));
            undo.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(savepoint_));
        } else {
            db_.rollback();
        }
    }
}

void Transaction::end()
{
    active_ = false;
    const int depth = openTransactions.value(db_.connectionName()) - 1;
    if (depth > 0) {
        openTransactions[db_.connectionName()] = depth;
    } else {
        openTransactions.remove(db_.connectionName());
    }
}

void Transaction::commit()
{
    if (savepoint_ > 0) {
        end();
        runStatement(db_, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(savepoint_));
        return;
    }
    end();
    if (!db_.commit()) {
        // Rolled back once the error is read: the rollback would replace the engine's text.
        const auto rollingBack = qScopeGuard([this] { db_.rollback(); });
        throwDatabaseError(db_, FailedAt::Commit);
    }
}

}  // namespace tamevo
