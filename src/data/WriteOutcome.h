#pragma once

#include "data/Connection.h"

#include <QSqlDatabase>

#include <functional>

namespace tamevo {

// What became of a write whose answer the lost connection to the server took with it.
enum class WriteAnswer { Stored, NotStored, Unknown };

// Asks the server, on `connection` made again, whether a write is stored (`wasStored`);
// Unknown when the server cannot be reached or asked yet.
WriteAnswer askWhetherStored(Connection& connection, const Connection::StoredQuestion& wasStored);

// Runs a write of one transaction on `connection` (`write` gets its database, begins and
// commits) so that the user learns what truly became of it. When the commit's answer is lost
// with the connection (CommitAnswerLost), the server is asked again whether the write is
// stored: stored, the write has succeeded and this returns; not stored,
// ConnectionLost(kServerConnectionLost); when it cannot be asked yet,
// CommitAnswerLost(kServerConnectionLostAtCommit), and it is asked once the server is back
// (Connection::askWhenBack). A connection lost before the commit rolled the write back on the
// server: ConnectionLost(kServerConnectionLost) as it comes. A file never loses an answer.
void writeWithKnownOutcome(Connection& connection, const std::function<void(QSqlDatabase&)>& write,
                           const Connection::StoredQuestion& wasStored);

}  // namespace tamevo
