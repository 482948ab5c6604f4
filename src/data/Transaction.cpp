#include "data/Transaction.h"

#include "data/Errors.h"
#include "data/ServerSchema.h"
#include "data/SqlFailure.h"

#include <QHash>
#include <QList>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace tamevo {

namespace {

// The work open on each connection (by its name): how many transactions are open on it (a
// transaction begun inside another is a savepoint of it) and what is to run once the outermost
// commits. Qt keeps a connection to the thread that made it.
struct AfterCommit {
    int depth;  // the transactions open when it was noted
    QString key;
    std::function<void()> action;
};
struct OpenWork {
    int depth = 0;
    QList<AfterCommit> afterCommit;
};
thread_local QHash<QString, OpenWork> openWork;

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
    const auto work = openWork.constFind(db.connectionName());
    return work != openWork.constEnd() && work->depth > 0;
}

void whenCommitted(const QSqlDatabase& db, const QString& key, std::function<void()> action)
{
    const auto work = openWork.find(db.connectionName());
    if (work == openWork.end() || work->depth == 0) {
        action();
        return;
    }
    for (AfterCommit& noted : work->afterCommit) {
        if (noted.key == key) {
            // Noted again outside the savepoint it was first noted in: it stays when that
            // savepoint is undone.
            noted.depth = std::min(noted.depth, work->depth);
            return;
        }
    }
    work->afterCommit.append({work->depth, key, std::move(action)});
}

Transaction::Transaction(const QSqlDatabase& db, Mode mode) : db_(db)
{
    const int depth = transactionIsOpen(db_) ? openWork[db_.connectionName()].depth : 0;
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
    openWork[db_.connectionName()].depth = depth + 1;
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        end(Outcome::Undone);
        if (savepoint_ > 0) {
            QSqlQuery undo(db_);
            undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(savepoint_));
            undo.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(savepoint_));
        } else {
            db_.rollback();
        }
    }
}

QList<std::function<void()>> Transaction::end(Outcome outcome)
{
    active_ = false;
    const auto work = openWork.find(db_.connectionName());
    const int depth = --work->depth;
    if (depth == 0) {
        // The outermost transaction: what was noted runs after its commit, or never.
        QList<std::function<void()>> actions;
        if (outcome == Outcome::Kept) {
            for (AfterCommit& noted : work->afterCommit) {
                actions.append(std::move(noted.action));
            }
        }
        openWork.erase(work);
        return actions;
    }
    // A savepoint: what was noted inside it goes with its work, into the outer transaction or
    // away.
    if (outcome == Outcome::Kept) {
        for (AfterCommit& noted : work->afterCommit) {
            noted.depth = std::min(noted.depth, depth);
        }
    } else {
        work->afterCommit.removeIf(
            [depth](const AfterCommit& noted) { return noted.depth > depth; });
    }
    return {};
}

void Transaction::commit()
{
    if (savepoint_ > 0) {
        end(Outcome::Kept);
        runStatement(db_, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(savepoint_));
        return;
    }
    const QList<std::function<void()>> afterCommit = end(Outcome::Kept);
    if (!db_.commit()) {
        // Rolled back once the error is read: the rollback would replace the engine's text.
        const auto rollingBack = qScopeGuard([this] { db_.rollback(); });
        throwDatabaseError(db_, FailedAt::Commit);
    }
    for (const std::function<void()>& action : afterCommit) {
        action();
    }
}

}  // namespace tamevo
