#pragma once

#include <QSqlDatabase>
#include <QString>

namespace tamevo {

// Names listed in Turkish alphabetical order by the database itself, with one statement for
// both engines: the server has the ICU collation "tr-TR-x-icu" whatever locale it was made
// under, and every connection of the program to a file (Connection) gets a SQLite collation
// of the same name that compares as compareTurkish does. Texts that order alike keep the order of
// their bytes, as the server's collation keeps them, so both engines list the same rows in the same
// order. Nothing stored in a file names the collation (no index, view or column), so other SQLite
// tools read and write the files without it.

// `expression` ordered as Turkish names: for an ORDER BY, after any GROUP BY (which keeps
// grouping by the exact texts).
QString inTurkishOrder(const QString& expression);

// Gives an open SQLite connection the Turkish collation. Throws Error when the engine refuses
// it.
void addTurkishCollation(const QSqlDatabase& db);

}  // namespace tamevo
