#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace tamevo {

// One transaction on a database, held by a scope: begun when made, rolled back when the scope
// is left without commit(), by an exception too. Every write of several statements runs in
// one, so a failure midway leaves the database as it was.
class Transaction {
public:
    // Deferred takes the engine's locks as the statements need them; Write takes the write
    // lock at once (waiting for another copy's write to end), so what the transaction reads
    // stays as read until it commits: a row checked before it is changed is the row changed.
    // Snapshot reads only, every statement from the same moment: on the server one
    // REPEATABLE READ READ ONLY transaction, over every schema the connection reads; in a
    // file a read transaction, whose first read keeps other writers out until it ends.
    enum class Mode { Deferred, Write, Snapshot };

    // Begins the transaction. Throws Error with the engine's text.
    explicit Transaction(const QSqlDatabase& db, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A transaction begun on a connection that has one open already is a savepoint of it
    // (whatever its mode, as the outer transaction decided that): its commit keeps its work
    // for the outer transaction's commit, and leaving it without one undoes only its own.
    //
    // Makes the writes lasting. Throws Error with the engine's text; everything is then
    // rolled back.
    void commit();

private:
    enum class Outcome { Kept, Undone };
    // No longer open: the connection's count of open transactions goes down, and what was
    // noted inside goes with the transaction's work (whenCommitted). Returns what is to run
    // after the commit of an outermost transaction that is kept.
    QList<std::function<void()>> end(Outcome outcome);

    QSqlDatabase db_;
    bool active_ = false;
    int savepoint_ = 0;  // the depth of this savepoint; 0 for a transaction of its own
};

// Whether a Transaction is open on the connection `db` names: work of a command is under way
// on it, which a look from the message loop must leave alone.
bool transactionIsOpen(const QSqlDatabase& db);

// Runs `action` once the write under way on the connection `db` names lasts: after the
// outermost transaction open on it commits, or at once when none is open. Dropped when that
// transaction rolls back, or the savepoint open when it was noted is undone. Noted again under
// the same `key` before the commit, it runs once.
void whenCommitted(const QSqlDatabase& db, const QString& key, std::function<void()> action);

}  // namespace tamevo
