#include "cashbooks/BookCopy.h"

#include "data/Errors.h"
#include "data/Money.h"
#include "data/MovementColumns.h"
#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"
#include "data/SqlEngine.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace tamevo {

namespace {

// A table of a cash-book year that a copy carries, with its identity column. The movements
// come before the journal: a movement added while the journal names its number would be
// journalled as brought back.
// A table without one (the general database's master) has an empty key.
struct CopiedTable {
    QString name;
    QString key;
};
const QList<CopiedTable>& bookYearTables()
{
    static const QList<CopiedTable> tables{
        {QStringLiteral("firma"), QStringLiteral("firma_ind")},
        {QStringLiteral("nakit"), movementColumn::id},
        {QStringLiteral("resimnakit"), QStringLiteral("rid")},
        {QStringLiteral("nakit_gecmis"), QStringLiteral("gid")},
    };
    return tables;
}

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Qualifies a table of `schema` ("K01_2021"), or leaves it to the connection for none.
// Names come from the file being read too (a backup's general database), so they are quoted;
// in lower case, as the server folds the names of its tables.
QString qualified(const QString& schema, const QString& table)
{
    const QString name = quotedIdentifier(table.toLower());
    return schema.isEmpty() ? name : quotedIdentifier(schema) + QLatin1Char('.') + name;
}

QSqlQuery exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        throwStatementError(query);
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        throwStatementError(query);
    }
    return query;
}

qint64 single(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query = exec(db, sql, values);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Whether a file has the table: one made before the journal existed has none.
bool hasTable(QSqlDatabase& db, const QString& table)
{
    if (onServer(db)) {
        // A schema on the server is made whole from the current description.
        return true;
    }
    return single(db,
                  QStringLiteral("SELECT COUNT(*) FROM sqlite_master "
                                 "WHERE type = 'table' AND name = ?"),
                  {table}) > 0;
}

// The columns of a table, in lower case: the server folds unquoted names ("fatura_KDV"),
// the file compares them without regard to case, so the lower-case name quoted is the same
// column on both.
QStringList columnsOf(QSqlDatabase& db, const QString& schema, const QString& table)
{
    QSqlQuery query =
        exec(db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(qualified(schema, table)));
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i).toLower();
    }
    return names;
}

// Copies every row of `table` with its values as they are stored, the identity too, into
// the same table of `target` (its own, unqualified). A column only one side has (a file of
// an older program) is left to its default.
void copyTable(QSqlDatabase& source, const QString& schema, QSqlDatabase& target,
               const CopiedTable& table)
{
    const QString& name = table.name;
    if (!hasTable(source, name)) {
        return;
    }
    const QStringList targetColumns = columnsOf(target, QString(), name);
    QStringList columns;
    for (const QString& column : columnsOf(source, schema, name)) {
        if (targetColumns.contains(column)) {
            columns << column;
        }
    }
    QStringList quoted;
    QStringList marks;
    for (const QString& column : columns) {
        quoted << quotedIdentifier(column);
        marks << QStringLiteral("?");
    }
    const QString list = quoted.join(QLatin1Char(','));
    QSqlQuery rows =
        exec(source, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                         .arg(list, qualified(schema, name),
                              table.key.isEmpty() ? QStringLiteral("1")
                                                  : quotedIdentifier(table.key.toLower())));
    QSqlQuery insert(target);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(qualified(QString(), name), list, marks.join(QLatin1Char(','))))) {
        throwStatementError(insert);
    }
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            insert.bindValue(i, rows.value(i));
        }
        if (!insert.exec()) {
            throwStatementError(insert);
        }
    }
    if (rows.lastError().isValid()) {
        throwStatementError(rows);
    }
}

// The highest number the source ever gave in `table`: its rows, the engine's own counter
// (sqlite_sequence, or the identity's sequence), and for the movements the numbers the
// journal keeps of deleted ones.
qint64 highestNumber(QSqlDatabase& source, const QString& schema, const CopiedTable& table)
{
    const QString& name = table.name;
    if (table.key.isEmpty() || !hasTable(source, name)) {
        return 0;
    }
    // The column as the server keeps it: its name in lower case.
    const QString key = table.key.toLower();
    qint64 highest = single(source, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                        .arg(quotedIdentifier(key), qualified(schema, name)));
    if (onServer(source)) {
        highest = std::max(highest, single(source,
                                           QStringLiteral("SELECT COALESCE(pg_sequence_last_value("
                                                          "CAST(pg_get_serial_sequence(?, ?) AS "
                                                          "regclass)), 0)"),
                                           {qualified(schema, name), key}));
    } else {
        highest = std::max(
            highest, single(source,
                            QStringLiteral(
                                "SELECT COALESCE(MAX(seq), 0) FROM sqlite_sequence WHERE name = ?"),
                            {name}));
    }
    if (name == QLatin1String("nakit") && hasTable(source, QStringLiteral("nakit_gecmis"))) {
        highest = std::max(
            highest, single(source, QStringLiteral("SELECT COALESCE(MAX(nid), 0) "
                                                   "FROM %1")
                                        .arg(qualified(schema, QStringLiteral("nakit_gecmis")))));
    }
    return highest;
}

// Sets the target's counter of `table` so its next number is past `highest`.
void setNextNumber(QSqlDatabase& target, const CopiedTable& table, qint64 highest)
{
    const QString& name = table.name;
    if (table.key.isEmpty()) {
        return;
    }
    if (onServer(target)) {
        // The schema is the search path of the copy's transaction.
        if (highest > 0) {
            exec(target, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?)"),
                 {name, table.key.toLower(), highest});
        } else {
            exec(target, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), 1, false)"),
                 {name, table.key.toLower()});
        }
        return;
    }
    if (highest <= 0) {
        return;
    }
    QSqlQuery update = exec(target,
                            QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) "
                                           "WHERE name = ?"),
                            {highest, name});
    if (update.numRowsAffected() == 0) {
        exec(target, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
             {name, highest});
    }
}

// Copies every table of a year from `source` (`schema` on the server, or a file) into the
// target, sets its counters, and compares the figures before the caller commits.
BookYearFigures copyBookYear(QSqlDatabase& source, const QString& schema, QSqlDatabase& target,
                             const QString& bookYear)
{
    for (const CopiedTable& table : bookYearTables()) {
        copyTable(source, schema, target, table);
    }
    for (const CopiedTable& table : bookYearTables()) {
        setNextNumber(target, table, highestNumber(source, schema, table));
    }
    const BookYearFigures expected = readBookYearFigures(source, schema, true);
    // The target's per-day totals are what the ledger reads: kept by its triggers as the
    // movements went in, they must come out as the source's movements sum.
    if (readBookYearFigures(target, QString(), false) != expected ||
        readBookYearFigures(target, QString(), true) != expected) {
        throw Error(copyMismatchMessage(bookYear));
    }
    return expected;
}

BookYearFigures fileToServer(const QString& path, QSqlDatabase& server, const QString& schema,
                             bool replacing)
{
    const ReadOnlyDatabaseFile file(path);
    QSqlDatabase source = file.database();
    // One read transaction: the file as it is at one moment, whatever another copy saves.
    Transaction reading(source, Transaction::Mode::Snapshot);
    BookYearFigures figures;
    const auto fill = [&](QSqlDatabase& target) {
        figures = copyBookYear(source, QString(), target, QFileInfo(path).fileName());
    };
    if (replacing) {
        replaceServerCashBookSchema(server, schema, fill);
    } else {
        createServerCashBookSchema(server, schema, fill);
    }
    return figures;
}

// The tables of a local file in the order they were made, each with its identity column
// (none for a table without one).
QList<CopiedTable> fileTables(QSqlDatabase& file)
{
    QStringList names;
    {
        QSqlQuery query = exec(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                    "'table' AND name NOT LIKE 'sqlite%' "
                                                    "ORDER BY rowid"));
        while (query.next()) {
            names << query.value(0).toString();
        }
    }
    QList<CopiedTable> tables;
    for (const QString& name : names) {
        QSqlQuery key = exec(
            file, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"), {name});
        tables.append({name, key.next() ? key.value(0).toString() : QString()});
    }
    return tables;
}

qint64 rowCount(QSqlDatabase& db, const QString& schema, const QString& table)
{
    return single(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualified(schema, table)));
}

// Copies every table of `tables` from `source` into the emptied tables of `target`, with
// their counters, and compares the number of rows of each.
void copyGeneralTables(QSqlDatabase& source, const QString& schema, QSqlDatabase& target,
                       const QList<CopiedTable>& tables, const QString& what)
{
    for (const CopiedTable& table : tables) {
        exec(target, QStringLiteral("DELETE FROM %1").arg(qualified(QString(), table.name)));
    }
    if (!onServer(target)) {
        exec(target, QStringLiteral("DELETE FROM sqlite_sequence"));
    }
    for (const CopiedTable& table : tables) {
        copyTable(source, schema, target, table);
        setNextNumber(target, table, highestNumber(source, schema, table));
    }
    for (const CopiedTable& table : tables) {
        if (rowCount(source, schema, table.name) != rowCount(target, QString(), table.name)) {
            throw Error(copyMismatchMessage(what));
        }
    }
}

}  // namespace

ReadOnlyDatabaseFile::ReadOnlyDatabaseFile(const QString& path)
    : name_(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=ro"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw Error(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), reason));
    }
}

ReadOnlyDatabaseFile::~ReadOnlyDatabaseFile()
{
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase ReadOnlyDatabaseFile::database() const
{
    return QSqlDatabase::database(name_, false);
}

QString copyMismatchMessage(const QString& bookYear)
{
    return QStringLiteral(
               "%1 kopyalanırken tutarlar ya da kayıt sayıları kaynağıyla uyuşmadı; kopya "
               "saklanmadı.")
        .arg(bookYear);
}

BookYearFigures readBookYearFigures(QSqlDatabase& db, const QString& schema, bool fromMovements)
{
    BookYearFigures figures;
    figures.movements =
        single(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualified(schema, text("nakit"))));
    figures.documents = single(
        db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualified(schema, text("resimnakit"))));
    if (hasTable(db, text("nakit_gecmis"))) {
        figures.journalEntries = single(
            db,
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualified(schema, text("nakit_gecmis"))));
    }
    const SqlEngine engine = engineOf(db);
    const QString days =
        fromMovements
            ? QStringLiteral(
                  "SELECT islem_tarihi, doviz_cinsi, COALESCE(%1, 0), "
                  "COALESCE(%2, 0), COUNT(*) FROM %3 "
                  "GROUP BY islem_tarihi, doviz_cinsi")
                  .arg(kurusSumSql(movementColumn::in, engine),
                       kurusSumSql(movementColumn::out, engine), qualified(schema, text("nakit")))
            : QStringLiteral(
                  "SELECT islem_tarihi, doviz_cinsi, borc_kurus, alacak_kurus, adet "
                  "FROM %1 WHERE adet <> 0")
                  .arg(qualified(schema, text("nakit_gunluk")));
    QSqlQuery query = exec(db, days);
    while (query.next()) {
        const QString key =
            query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
        figures.days.insert(key, {query.value(2).toLongLong(), query.value(3).toLongLong(),
                                  query.value(4).toLongLong()});
    }
    return figures;
}

BookYearFigures copyFileToServer(const QString& path, QSqlDatabase& server, const QString& schema)
{
    return fileToServer(path, server, schema, false);
}

BookYearFigures replaceServerFromFile(const QString& path, QSqlDatabase& server,
                                      const QString& schema)
{
    return fileToServer(path, server, schema, true);
}

BookYearFigures copyServerToFile(QSqlDatabase& server, const QString& schema, const QString& path,
                                 const QString& templatePath)
{
    if (QFileInfo::exists(path)) {
        throw Error(QStringLiteral("%1 zaten var.").arg(QDir::toNativeSeparators(path)));
    }
    BookYearFigures figures;
    writeDatabaseFile(path, templatePath, [&](QSqlDatabase& target) {
        // A template of an older program gets what a cash book has today first.
        upgradeCashBookDatabase(target);
        Transaction writing(target);
        figures = copyBookYear(server, schema, target, QFileInfo(path).fileName());
        writing.commit();
    });
    return figures;
}

void copyGeneralSchemaToFile(QSqlDatabase& server, const QString& schema, const QString& path)
{
    if (QFileInfo::exists(path)) {
        throw Error(QStringLiteral("%1 zaten var.").arg(QDir::toNativeSeparators(path)));
    }
    writeDatabaseFile(path, QString(), [&](QSqlDatabase& target) {
        // The tables a local general database has, emptied of their delivered first values.
        executeScript(target, schemaText(SchemaKind::Genel));
        Transaction writing(target);
        copyGeneralTables(server, schema, target, fileTables(target), QFileInfo(path).fileName());
        writing.commit();
    });
}

void replaceGeneralSchemaFromFile(const QString& path, QSqlDatabase& server, const QString& schema)
{
    const ReadOnlyDatabaseFile file(path);
    QSqlDatabase source = file.database();
    Transaction reading(source, Transaction::Mode::Snapshot);
    const QList<CopiedTable> tables = fileTables(source);
    Transaction writing(server, Transaction::Mode::Write);
    const QString outerSearchPath = setTransactionSearchPath(server, quotedIdentifier(schema));
    copyGeneralTables(source, QString(), server, tables, QFileInfo(path).fileName());
    setTransactionSearchPath(server, outerSearchPath);
    writing.commit();
}

}  // namespace tamevo
