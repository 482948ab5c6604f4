// A cash book's year copied between a local file and the PostgreSQL server, both ways: every
// movement, document and journal entry with its number and its stored values, the per-day
// totals in kuruş, and numbers never given twice; a copy whose figures do not agree is not
// kept.
#include "cashbooks/BookCopy.h"

#include "data/CashBookFiles.h"
#include "data/Errors.h"
#include "data/ProgramFolder.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"

#include "support/ProgramFolderFixture.h"
#include "support/ServerFixture.h"

#include "BookYearFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

using namespace tamevo;
using namespace tamevo::test;

namespace {

const QStringList& kCompared = comparedQueries();

// A local file and the test's own database on the server, with a connection to each.
class BookCopyTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        TAMEVO_REQUIRE_TEST_SERVER();
        server_.emplace();
        serverName_ = QUuid::createUuid().toString();
        server = addServerDatabase(server_->settings(), serverName_);
        ASSERT_TRUE(server.open()) << server.lastError().text().toStdString();
    }
    void TearDown() override
    {
        for (const QString& name : files_) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        server.close();
        server = QSqlDatabase();
        if (!serverName_.isEmpty()) {
            QSqlDatabase::removeDatabase(serverName_);
        }
        server_.reset();
        ProgramFolderTest::TearDown();
    }

    // A connection to a file of the program folder.
    QSqlDatabase file(const QString& relative)
    {
        const QString name = QUuid::createUuid().toString();
        files_ << name;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path(relative));
        EXPECT_TRUE(db.open());
        return db;
    }
    // The server connection reading `schema` unqualified.
    QSqlDatabase& on(const QString& schema)
    {
        useServerSchema(server, schema);
        return server;
    }

    void writeFixture(const QString& relative)
    {
        writeBookYear(path(relative), QStringLiteral("K01"),
                      relative.mid(relative.size() - 8, 4).toInt());
    }

    QSqlDatabase server;

private:
    std::optional<TestServerDatabase> server_;
    QString serverName_;
    QStringList files_;
};

TEST_F(BookCopyTest, AYearGoesToTheServerAndBackWithItsNumbersAmountsJournalAndTotals)
{
    writeFixture(QStringLiteral("Data/K012021.mdb"));
    QSqlDatabase original = file(QStringLiteral("Data/K012021.mdb"));
    const QString schema = cashBookSchemaName(QStringLiteral("K01"), 2021);

    const BookYearFigures there =
        copyFileToServer(path(QStringLiteral("Data/K012021.mdb")), server, schema);
    EXPECT_EQ(there.movements, 5);
    EXPECT_EQ(there.documents, 1);
    EXPECT_EQ(there.journalEntries, 2);  // the change and the delete, nothing of the copy
    // 1500.26 + 0.1 + 0.2 in kuruş, exactly.
    EXPECT_EQ(there.days.value(QStringLiteral("2021-03-01 TL")),
              (std::array<qint64, 3>{150056, 0, 3}));
    EXPECT_EQ(there.days.value(QStringLiteral("2021-03-02 TL")), (std::array<qint64, 3>{0, 30, 1}));

    for (const QString& sql : kCompared) {
        EXPECT_EQ(exactRows(on(schema), sql), exactRows(original, sql)) << sql.toStdString();
    }

    // Back into a new file of another program folder's Data/.
    QDir().mkpath(path(QStringLiteral("Geri")));
    const BookYearFigures back = copyServerToFile(
        server, schema, path(QStringLiteral("Geri/K012021.mdb")), path(QStringLiteral("Kasa.mdb")));
    EXPECT_EQ(back, there);
    QSqlDatabase copy = file(QStringLiteral("Geri/K012021.mdb"));
    for (const QString& sql : kCompared) {
        EXPECT_EQ(exactRows(copy, sql), exactRows(original, sql)) << sql.toStdString();
    }
    EXPECT_EQ(exactRows(copy, QStringLiteral("SELECT firma_kodu, firma_unvani_1 FROM firma")),
              QStringList{QStringLiteral("K01|Çarşı Şubesi")});

    // The deleted movement's number 6 is never given again: not on the server, not in the
    // file that came back.
    const QString add = QStringLiteral(
        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) VALUES ('2021-03-03', 'TL', 1)");
    QSqlQuery onServer(on(schema));
    ASSERT_TRUE(onServer.exec(add + QStringLiteral(" RETURNING nid")));
    ASSERT_TRUE(onServer.next());
    EXPECT_EQ(onServer.value(0).toLongLong(), 7);
    QSqlQuery inFile(copy);
    ASSERT_TRUE(inFile.exec(add));
    EXPECT_EQ(inFile.lastInsertId().toLongLong(), 7);
    // A new journal entry follows the copied ones too.
    ASSERT_TRUE(inFile.exec(QStringLiteral("DELETE FROM nakit WHERE nid = 7")));
    EXPECT_EQ(
        exactRows(copy, QStringLiteral("SELECT gid, islem, nid FROM nakit_gecmis WHERE nid = 7")),
        QStringList{QStringLiteral("3|SİLİNDİ|7")});

    // A number the server gave whose movement and journal entry are gone since (the journal
    // kept for fewer days) is still never given again by a file copied from it.
    ASSERT_TRUE(onServer.exec(QStringLiteral("DELETE FROM nakit WHERE nid = 7")));
    ASSERT_TRUE(onServer.exec(QStringLiteral("DELETE FROM nakit_gecmis WHERE nid = 7")));
    copyServerToFile(server, schema, path(QStringLiteral("Geri/K012021b.mdb")),
                     path(QStringLiteral("Kasa.mdb")));
    QSqlQuery inSecondCopy(file(QStringLiteral("Geri/K012021b.mdb")));
    ASSERT_TRUE(inSecondCopy.exec(add));
    EXPECT_EQ(inSecondCopy.lastInsertId().toLongLong(), 8);
}

TEST_F(BookCopyTest, ACopyThatCannotBeMadeWholeLeavesNothing)
{
    writeFixture(QStringLiteral("Data/K012021.mdb"));
    const QString schema = cashBookSchemaName(QStringLiteral("K01"), 2021);
    // An amount another tool stored as text cannot be a server amount: the copy fails in its
    // transaction and the schema is not made.
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("UPDATE nakit SET borc_tutar = '12,50' WHERE nid = 2")});
    EXPECT_THROW(copyFileToServer(path(QStringLiteral("Data/K012021.mdb")), server, schema), Error);
    EXPECT_FALSE(serverSchemaExists(server, schema));

    // A year that exists is never written over by a copy.
    writeFixture(QStringLiteral("Data/K012022.mdb"));
    const QString year2022 = cashBookSchemaName(QStringLiteral("K01"), 2022);
    copyFileToServer(path(QStringLiteral("Data/K012022.mdb")), server, year2022);
    execute(QStringLiteral("Data/K012022.mdb"), {QStringLiteral("DELETE FROM nakit")});
    EXPECT_THROW(copyFileToServer(path(QStringLiteral("Data/K012022.mdb")), server, year2022),
                 Error);
    EXPECT_EQ(exactRows(on(year2022), QStringLiteral("SELECT COUNT(*) FROM nakit")),
              QStringList{QStringLiteral("5")});

    // A template whose per-day totals hold a stray day gives a file whose figures are not
    // its movements': it is not kept, nor its temporary file.
    execute(QStringLiteral("Kasa.mdb"),
            {QStringLiteral("INSERT INTO nakit_gunluk (islem_tarihi, doviz_cinsi, borc_kurus, "
                            "borc_adet, adet) VALUES ('2021-03-01', 'TL', 100, 1, 1)")});
    try {
        copyServerToFile(server, year2022, path(QStringLiteral("K012022.mdb")),
                         path(QStringLiteral("Kasa.mdb")));
        ADD_FAILURE() << "a copy with other figures was kept";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text().contains(copyMismatchMessage(QStringLiteral("K012022.mdb"))))
            << error.text().toStdString();
    }
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("K012022*")}, QDir::Files), QStringList{});
}

}  // namespace
