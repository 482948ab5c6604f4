#pragma once

#include "data/ServerSettings.h"

#include <QString>

namespace tamevo {

// The message when a connection to the server cannot be made: in Turkish, what went wrong
// (the address not found, no server at the port, the database or the user unknown, the
// password refused or missing from ~/.pgpass, this computer not allowed) and what to check,
// with the server's own text below it. `serverText` is what the client library or the
// server said.
QString serverConnectionFailure(const ServerSettings& settings, const QString& serverText);

}  // namespace tamevo
