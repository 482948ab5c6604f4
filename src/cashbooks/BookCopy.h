#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <array>

namespace tamevo {

// What a copy of a cash book's year must keep, read from one side of the copy: how many
// movements, documents and journal entries it holds, and, per day and currency ("2021-03-01
// TL"), the money-in and money-out in kuruş and the number of movements.
struct BookYearFigures {
    qint64 movements = 0;
    qint64 documents = 0;
    qint64 journalEntries = 0;
    QMap<QString, std::array<qint64, 3>> days;

    bool operator==(const BookYearFigures&) const = default;
};

// A local database file opened for reading only, under a connection name of its own, and
// let go of with the object; never created. Throws Error with the file's name and the
// engine's text.
class ReadOnlyDatabaseFile {
public:
    explicit ReadOnlyDatabaseFile(const QString& path);
    ~ReadOnlyDatabaseFile();
    ReadOnlyDatabaseFile(const ReadOnlyDatabaseFile&) = delete;
    ReadOnlyDatabaseFile& operator=(const ReadOnlyDatabaseFile&) = delete;

    QSqlDatabase database() const;

private:
    QString name_;
};

// The message when a copy's figures do not agree with its source's: the copy is not kept.
QString copyMismatchMessage(const QString& bookYear);

// Copies the cash-book year of the local file `path` into the new schema `schema` on the
// server `server` is connected to, in one transaction: its firma records, movements
// (nakit), documents (resimnakit) and journal (nakit_gecmis) with their numbers, so a
// document stays with its movement. The movements go first, while the journal is still
// empty, so the journal's triggers write nothing of their own, and the journal is copied as
// it was; the totals are kept by the schema's triggers as the movements go in. Every
// number's identity is set past the highest the file ever gave (its rows, its
// sqlite_sequence, and the movements its journal names), so none is given twice. Before the
// commit the schema's per-day totals and counts are compared with the file's movements; a
// difference is an Error and the schema is not made. The file is only read. Throws Error
// (the server is then as it was). Returns the figures copied.
BookYearFigures copyFileToServer(const QString& path, QSqlDatabase& server, const QString& schema);

// The same into a schema that may exist: it is removed and made again from the file in the
// same transaction, so the year is the file's whole or stays as it was.
BookYearFigures replaceServerFromFile(const QString& path, QSqlDatabase& server,
                                      const QString& schema);

// Copies the cash-book year in schema `schema` on the server into the new local file
// `path`, made from the template `templatePath` (its totals kept by the template's
// triggers), with the same numbers, journal and a sqlite_sequence past the highest number
// the server gave. The schema is read with qualified names in whatever transaction `server`
// has open, so the years of one backup are all read from one snapshot. The file is written
// under a temporary name and renamed into place only when the figures agree. Throws Error;
// no file is left then.
BookYearFigures copyServerToFile(QSqlDatabase& server, const QString& schema, const QString& path,
                                 const QString& templatePath);

// Copies the general schema (registry, passwords, lists) into the new local file `path`,
// laid out as a local general database is (Genel.mdb): every table's rows as the server keeps
// them, with their numbers, and the number of rows of each compared. Read in whatever
// transaction `server` has open. Throws Error; no file is left then.
void copyGeneralSchemaToFile(QSqlDatabase& server, const QString& schema, const QString& path);

// Replaces the rows of the general schema's tables with those of the local general database
// `path`, in one transaction, counters and numbers as the file has them. Throws Error; the
// server is then as it was.
void replaceGeneralSchemaFromFile(const QString& path, QSqlDatabase& server, const QString& schema);

// The figures of a cash-book year: counts and per-day sums from its movements
// (`fromMovements`) or from its per-day totals as the ledger reads them. `schema` empty
// reads the connection's own tables (a file, or the schema on its search path). Throws Error.
BookYearFigures readBookYearFigures(QSqlDatabase& db, const QString& schema, bool fromMovements);

}  // namespace tamevo
