/*
 * Gives each test its own copy of a program folder and reads or writes the databases in it outside
 * the program's connections. A prototype folder is laid out once per test program and copied into
 * a new temporary directory in SetUp, which then becomes the program folder, so every helper here
 * needs SetUp to have run. All database helpers go through withDatabase. It maps a relative file
 * path to an SQLite file or, when the folder's settings name a server, to a schema there. It opens
 * a connection under a one-off name, runs the body, then closes and removes the connection.
 */
#include "support/ProgramFolderFixture.h"

#include "data/ProgramFolder.h"
#include "data/JournalUpkeep.h"
#include "data/ProgramLayout.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace tamevo::test {

namespace {

// The build's layout is made once per test program and copied for each test.
QString prototypeFolder()
{
    // Function-local statics: the directory lives until the test program exits, and the flag makes
    // the layout happen only on the first call.
    static QTemporaryDir prototype;
    static bool laidOut = false;
    if (!laidOut) {
        layOutProgramFolder(prototype.path());
        laidOut = true;
    }
    return prototype.path();
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Swaps the prototype's prefix for the target's: from "/tmp/p" and source
        // "/tmp/p/Data/x.mdb", the target is to + "/Data/x.mdb".
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else {
            QFile::copy(source, target);
        }
    }
}

// The schema on the server that a database file of the folder stands for, when the folder's
// FirmaAyar.ini puts the books on a server: "Data/K012021.mdb" is K01_2021, the general
// database is genel. Empty for a folder that keeps its books in files.
QString serverSchemaOf(const QString& relativePath)
{
    // The settings are read again on every call, so a test that rewrites FirmaAyar.ini changes
    // where the next helper call goes.
    if (!readServerSettings(programSettingsFile()).isSet()) {
        return {};
    }
    const QString name = QFileInfo(relativePath).completeBaseName();
    if (name.compare(QLatin1String("Genel"), Qt::CaseInsensitive) == 0) {
        return generalSchemaName();
    }
    // Example: completeBaseName of "Data/K012021.mdb" is "K012021"; left(3) gives "K01" and
    // right(4) gives the year 2021.
    return cashBookSchemaName(name.left(name.size() - 4), name.right(4).toInt());
}

// Runs `body` on the database a file of the folder names: the file, or its schema on the
// server. Fails the test when it does not exist.
template <typename Body>
void withDatabase(const QString& relativePath, Body body)
{
    // A fresh name for each call keeps this connection apart from the program's own connections
    // and from any other helper's.
    const QString name = QUuid::createUuid().toString();
    const QString schema = serverSchemaOf(relativePath);
    {
        QSqlDatabase db;
        if (schema.isEmpty()) {
            const QString file = GetPathPath() + relativePath;
            // ASSERT_TRUE returns from withDatabase itself, so the body never runs on a missing
            // file.
            ASSERT_TRUE(QFile::exists(file)) << relativePath.toStdString();
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        } else {
            db = addServerDatabase(readServerSettings(programSettingsFile()), name);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            // Checks the schema first, so a missing schema fails here instead of the body running
            // somewhere else.
            ASSERT_TRUE(serverSchemaExists(db, schema)) << schema.toStdString();
            useServerSchema(db, schema);
        }
        // An ASSERT inside the body returns only from the lambda; the connection is still closed
        // and removed.
        body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void ProgramFolderTest::SetUp()
{
    // A new temporary directory for each test, so no test sees files written by another.
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    copyTree(prototypeFolder(), dir_->path());
    setProgramFolder(dir_->path());
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void ProgramFolderTest::TearDown()
{
    // The dialogs go first: their destructor uninstalls them and reports unused queued answers as
    // failures of this test.
    dialogs_.reset();
    dir_.reset();
}

QString ProgramFolderTest::folder() const
{
    return GetPathPath();
}

void ProgramFolderTest::execute(const QString& relativePath, const QStringList& statements)
{
    withDatabase(relativePath, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& s : statements) {
            // The first failing statement ends the loop, and the later ones are not run.
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
    });
}

void ProgramFolderTest::execute(const QString& relativePath, const QString& sql,
                                const QVariantList& values)
{
    withDatabase(relativePath, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant& value : values) {
            // Values bind positionally, in list order, to the statement's placeholders.
            q.addBindValue(value);
        }
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    });
}

QVariant ProgramFolderTest::queryValue(const QString& relativePath, const QString& sql)
{
    QVariant value;
    withDatabase(relativePath, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // EXPECT rather than ASSERT: a failed or empty query leaves `value` an invalid QVariant
        // that is still returned.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        if (q.next()) {
            value = q.value(0);
        }
    });
    return value;
}

QString ProgramFolderTest::joinedRows(const QString& relativePath, const QString& sql,
                                      const QString& rowSeparator, const QString& valueSeparator)
{
    QStringList rows;
    withDatabase(relativePath, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant value = q.value(i);
                if (value.isNull()) {
                    values << QStringLiteral("-");
                } else if (value.typeId() == QMetaType::Double) {
                    QString text = QString::number(value.toDouble(), 'g', 15);
                    // Only whole numbers gain ".0": 100 becomes "100.0", while 12.25 and 1e+20 are
                    // left as formatted.
                    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
                        text += QStringLiteral(".0");
                    }
                    values << text;
                } else {
                    values << value.toString();
                }
            }
            rows << values.join(valueSeparator);
        }
    });
    return rows.join(rowSeparator);
}

bool ProgramFolderTest::databaseExists(const QString& relativePath)
{
    const QString schema = serverSchemaOf(relativePath);
    if (schema.isEmpty()) {
        return QFile::exists(path(relativePath));
    }
    bool exists = false;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = addServerDatabase(readServerSettings(programSettingsFile()), name);
        // When the open fails, the test fails and the result is false.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        exists = db.isOpen() && serverSchemaExists(db, schema);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return exists;
}

}  // namespace tamevo::test
