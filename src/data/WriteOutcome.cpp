/*
 * Settles writes whose commit answer was lost: on CommitAnswerLost the server is asked again, and
 * its answer decides between success and an exception.
 */
#include "data/WriteOutcome.h"

#include "data/Errors.h"

namespace tamevo {

WriteAnswer askWhetherStored(Connection& connection, const Connection::StoredQuestion& wasStored)
{
    try {
        QSqlDatabase db = connection.database();
        return wasStored(db) ? WriteAnswer::Stored : WriteAnswer::NotStored;
    } catch (const Error&) {
        // Any Error met while connecting again or asking leaves the outcome unknown rather than
        // guessed.
        return WriteAnswer::Unknown;
    }
}

void writeWithKnownOutcome(Connection& connection, const std::function<void(QSqlDatabase&)>& write,
                           const Connection::StoredQuestion& wasStored)
{
    try {
        QSqlDatabase db = connection.database();
        write(db);
    } catch (const CommitAnswerLost&) {
        switch (askWhetherStored(connection, wasStored)) {
            case WriteAnswer::Stored:
                return;
            case WriteAnswer::NotStored:
                throw ConnectionLost(kServerConnectionLost);
            case WriteAnswer::Unknown:
                // Left for the connection to ask once the server is back, then the caught
                // CommitAnswerLost is rethrown as it came.
                connection.askWhenBack(wasStored);
                throw;
        }
    }
}

}  // namespace tamevo
