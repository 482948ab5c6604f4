/*
 * Makes and upgrades the program's SQLite databases from SQL scripts kept as resources under
 * :/schema/. splitSqlScript cuts a script into statements, and executeScript runs them in one
 * transaction. The ensure functions add what an older cash-book file lacks, in the order
 * upgradeCashBookDatabase fixes. writeDatabaseFile builds a new file under a temporary name and
 * renames it into place only after filling succeeds, while checkDatabaseFile opens a file
 * read-only to verify it. Failures surface as Error; a ValidationError raised while filling passes
 * through unchanged.
 */
#include "data/Schema.h"

#include "data/Errors.h"
#include "data/MovementColumns.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace tamevo {

QString resourceText(const QString& name)
{
    // Reads from the compiled-in resources, so no file on disk is involved.
    QFile file(QStringLiteral(":/schema/") + name);
    // Throws rather than returning empty text, so a missing resource never runs as an empty
    // script.
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Veritabanı tanımı okunamadı: %1").arg(file.fileName()));
    }
    return QString::fromUtf8(file.readAll());
}

namespace {

// Runs the script that makes `table` of a cash-book database when the database has movements
// but not that table.
void addMissingTable(QSqlDatabase& db, const QString& table, const QString& script)
{
    const QStringList tables = db.tables();
    // Only a database that already has nakit counts as a cash book; a general database is left
    // untouched.
    if (tables.contains(QStringLiteral("nakit")) && !tables.contains(table)) {
        executeScript(db, resourceText(script));
    }
}

}  // namespace

QString schemaText(SchemaKind kind)
{
    // The cash-book record has one description, shared by both kinds of database.
    const QString firma = resourceText(QStringLiteral("firma.sql"));
    // Genel gets firma.sql plus genel.sql; any other kind gets firma.sql and then the movement,
    // day, year and journal scripts in that order. Newlines join the scripts so one file's last
    // line never runs into the next file's first.
    if (kind == SchemaKind::Genel) {
        return firma + QLatin1Char('\n') + resourceText(QStringLiteral("genel.sql"));
    }
    return firma + QLatin1Char('\n') + resourceText(QStringLiteral("kasa.sql")) +
           QLatin1Char('\n') + resourceText(QStringLiteral("gunluk.sql")) + QLatin1Char('\n') +
           resourceText(QStringLiteral("yillik.sql")) + QLatin1Char('\n') +
           resourceText(QStringLiteral("gecmis.sql"));
}

void ensureDayTotals(QSqlDatabase& db)
{
    // The table is made when it is missing, and made anew in kuruş when it is the older form
    // that summed the amounts as REAL.
    if (!db.tables().contains(QStringLiteral("nakit")) ||
        db.record(QStringLiteral("nakit_gunluk")).contains(QStringLiteral("borc_kurus"))) {
        return;
    }
    executeScript(db, resourceText(QStringLiteral("gunluk.sql")));
}

void ensureYearTotals(QSqlDatabase& db)
{
    addMissingTable(db, QStringLiteral("nakit_yillik"), QStringLiteral("yillik.sql"));
}

void ensureJournal(QSqlDatabase& db)
{
    addMissingTable(db, QStringLiteral("nakit_gecmis"), QStringLiteral("gecmis.sql"));
}

void ensureMovementIndexes(QSqlDatabase& db)
{
    if (!db.tables().contains(QStringLiteral("nakit"))) {
        return;
    }
    // Static so the pattern compiles once; it matches only index statements on nakit, capturing an
    // optional "UNIQUE " and the index name.
    static const QRegularExpression indexOnNakit(
        QStringLiteral("^CREATE (UNIQUE )?INDEX (\\w+) ON nakit\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString& statement : splitSqlScript(resourceText(QStringLiteral("kasa.sql")))) {
        const QRegularExpressionMatch match = indexOnNakit.match(statement);
        if (match.hasMatch()) {
            // Rewrites "CREATE UNIQUE INDEX x ON nakit(...)" as "CREATE UNIQUE INDEX IF NOT EXISTS
            // x ON nakit(...)", so indexes the file already has stay and only missing ones are
            // made.
            statements << QStringLiteral("CREATE %1INDEX IF NOT EXISTS ").arg(match.captured(1)) +
                              statement.mid(match.capturedStart(2));
        }
    }
    // With no matching statement the joined text is empty, and the transaction commits having run
    // nothing.
    executeScript(db, statements.join(QLatin1Char('\n')));
}

QString columnDefinition(const QString& script, const QString& table, const QString& column)
{
    for (const QString& statement : splitSqlScript(script)) {
        // The statement must begin exactly with "CREATE TABLE <table> ", so both the spacing and
        // the name's case must match the script.
        if (!statement.startsWith(QStringLiteral("CREATE TABLE ") + table + QLatin1Char(' '))) {
            continue;
        }
        for (QString line : statement.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            // Takes the first trimmed line that starts with the column name and a space, and drops
            // one trailing comma: "c TEXT," gives "c TEXT", ready for ADD COLUMN.
            if (line.startsWith(column + QLatin1Char(' '))) {
                return line.endsWith(QLatin1Char(',')) ? line.chopped(1) : line;
            }
        }
    }
    throw Error(QStringLiteral("Veritabanı tanımında %1.%2 yok.").arg(table, column));
}

namespace {

bool lacksColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    // A missing table does not count as lacking the column, so nothing is added to a table that is
    // not there.
    return db.tables().contains(table) && !db.record(table).contains(column);
}

}  // namespace

void ensureMovementIdentity(QSqlDatabase& db)
{
    const QString identity = movementColumn::identity;
    const bool movements = lacksColumn(db, QStringLiteral("nakit"), identity);
    const bool journal = lacksColumn(db, QStringLiteral("nakit_gecmis"), identity);
    // A file whose two tables both already carry the identity column gets no statements and no
    // transaction.
    if (!movements && !journal) {
        return;
    }
    QStringList statements;
    if (movements) {
        statements << QStringLiteral("ALTER TABLE nakit ADD COLUMN %1;")
                          .arg(columnDefinition(resourceText(QStringLiteral("kasa.sql")),
                                                QStringLiteral("nakit"), identity));
    }
    if (journal) {
        // The journal's triggers name every column they keep: made again from today's text.
        const QString journalScript = resourceText(QStringLiteral("gecmis.sql"));
        statements << QStringLiteral("ALTER TABLE nakit_gecmis ADD COLUMN %1;")
                          .arg(columnDefinition(journalScript, QStringLiteral("nakit_gecmis"),
                                                identity));
        for (const QString& statement : splitSqlScript(journalScript)) {
            static const QRegularExpression trigger(QStringLiteral("^CREATE TRIGGER (\\w+)"));
            const QRegularExpressionMatch match = trigger.match(statement);
            if (match.hasMatch()) {
                // Each DROP comes before its CREATE, so old triggers are replaced whether or not
                // they exist; they run in the same transaction as the ALTERs.
                statements << QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(match.captured(1))
                           << statement;
            }
        }
    }
    executeScript(db, statements.join(QLatin1Char('\n')));
}

void upgradeCashBookDatabase(QSqlDatabase& db)
{
    // Later steps find the identity column already added. The journal is only made after
    // ensureMovementIdentity, and from today's gecmis.sql, whose nakit_gecmis has that column
    // (columnDefinition finds it there). Each step checks for itself, so calling this again on a
    // current file changes nothing.
    ensureDayTotals(db);
    ensureYearTotals(db);
    ensureMovementIdentity(db);
    ensureMovementIndexes(db);
    ensureJournal(db);
}

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool inTrigger = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        // Blank and comment-only lines are dropped, so a ';' in a comment never ends a statement.
        if (line.isEmpty() || line.startsWith(QLatin1String("--"))) {
            continue;
        }
        // A trigger body holds statements that end in ';', so inside a trigger only a line that is
        // exactly END; closes it.
        if (current.isEmpty() &&
            line.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive)) {
            inTrigger = true;
        }
        // The untrimmed line keeps its indentation; a statement is trimmed only when it is stored.
        current += rawLine + QLatin1Char('\n');
        const bool ends = inTrigger ? line.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                                    : line.endsWith(QLatin1Char(';'));
        if (ends) {
            statements << current.trimmed();
            current.clear();
            inTrigger = false;
        }
    }
    // Text after the last terminator, such as a final statement without ';', is still returned as
    // a statement.
    if (!current.trimmed().isEmpty()) {
        statements << current.trimmed();
    }
    return statements;
}

void executeScript(QSqlDatabase& db, const QString& script)
{
    // All statements commit together; a failing one throws before commit() is reached.
    Transaction transaction(db);
    QSqlQuery query(db);
    for (const QString& statement : splitSqlScript(script)) {
        if (!query.exec(statement)) {
            throwStatementError(query);
        }
    }
    // Finishing the query first leaves no statement active when the commit runs.
    query.finish();
    transaction.commit();
}

void writeDatabaseFile(const QString& path, const QString& copyFrom,
                       const std::function<void(QSqlDatabase&)>& fill)
{
    // Writing to path.yeni and renaming at the end leaves the real path untouched when copying,
    // opening or filling fails; a .yeni left by an earlier run is removed first.
    const QString temporary = path + QStringLiteral(".yeni");
    QFile::remove(temporary);
    QString failure;
    if (!copyFrom.isEmpty() && !QFile::copy(copyFrom, temporary)) {
        failure = QStringLiteral("%1 kopyalanamadı.").arg(QDir::toNativeSeparators(copyFrom));
    } else {
        // A copy keeps its source's permissions; adding owner write lets a copy of a read-only
        // file be opened for writing.
        QFile::setPermissions(temporary, QFile::permissions(temporary) | QFileDevice::WriteOwner);
        // A fresh UUID name keeps this connection apart from every other open connection.
        const QString connectionName = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            db.setDatabaseName(temporary);
            if (!db.open()) {
                failure = db.lastError().text();
            } else {
                try {
                    QSqlQuery pragma(db);
                    // DELETE journal mode keeps the database in a single file, with no side files
                    // beside the renamed result.
                    pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
                    pragma.finish();
                    fill(db);
                } catch (const ValidationError&) {
                    db.close();
                    QSqlDatabase::removeDatabase(connectionName);
                    QFile::remove(temporary);
                    throw;
                } catch (const Error& error) {
                    failure = error.text();
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    // QFile::rename does not replace an existing file, so an existing target ends in "Dosyaya ad
    // verilemedi."
    if (failure.isEmpty() && !QFile::rename(temporary, path)) {
        failure = QStringLiteral("Dosyaya ad verilemedi.");
    }
    if (!failure.isEmpty()) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), failure));
    }
}

void checkDatabaseFile(const QString& path)
{
    const QString connectionName = QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // A read-only URI means a missing file fails to open instead of being created, and the
        // check cannot change the file.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("PRAGMA integrity_check"))) {
                failure = query.lastError().text();
            } else {
                QStringList problems;
                while (query.next()) {
                    const QString line = query.value(0).toString();
                    if (line != QLatin1String("ok")) {
                        problems << line;
                    }
                }
                if (query.lastError().isValid()) {
                    problems << query.lastError().text();
                }
                // At most five problem lines are reported; an empty list means integrity_check
                // answered only "ok".
                failure = problems.mid(0, 5).join(QLatin1Char('\n'));
            }
            // A file without tables passes integrity_check, so this count turns an empty database
            // into a failure.
            if (failure.isEmpty() &&
                (!query.exec(
                     QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) ||
                 !query.next() || query.value(0).toInt() == 0)) {
                failure = query.lastError().isValid() ? query.lastError().text()
                                                      : QStringLiteral("Veritabanında tablo yok.");
            }
            query.finish();
            db.close();
        }
    }
    // Runs after the inner scope has ended, once no QSqlDatabase for the connection is left.
    QSqlDatabase::removeDatabase(connectionName);
    if (!failure.isEmpty()) {
        throw Error(failure);
    }
}

void createDatabase(const QString& path, SchemaKind kind)
{
    // Refuses an existing path before any work, so the rename in writeDatabaseFile never meets an
    // existing target from here.
    if (QFileInfo::exists(path)) {
        throw Error(QStringLiteral("Dosya zaten var: %1").arg(QDir::toNativeSeparators(path)));
    }
    const QString script = schemaText(kind);
    writeDatabaseFile(path, {}, [&](QSqlDatabase& db) { executeScript(db, script); });
}

}  // namespace tamevo
