// "Sunucuya Aktar" in the registry window: a book of this computer's files goes onto the
// server with every year, its movements and its registry record, its local files untouched;
// an empty code, a code without files and a year the server has already are refused with
// nothing copied.
#include "cashbooks/BookTransfer.h"
#include "cashbooks/FirmaWindow.h"
#include "cashbooks/Registry.h"
#include "data/CashBookFiles.h"
#include "data/Dataset.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"
#include "data/Session.h"

#include "support/ProgramFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace tamevo;
using tamevo::test::ProgramTest;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs statements on a local database file, whatever the program's books are on.
void inFile(const QString& path, const QStringList& statements)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& sql : statements) {
            EXPECT_TRUE(query.exec(sql))
                << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class SunucuyaAktarTest : public ProgramTest {
protected:
    // The shop has put its books on the server and still has a book in its local files.
    bool booksOnServer() const override { return true; }

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        FirmaRecord record;
        record.values.resize(firmaFieldNames().size());
        record.values[1] = QStringLiteral("K01");
        record.values[4] = QStringLiteral("Çarşı Şubesi");
        for (const int year : {2021, 2022}) {
            createCashBookDatabase(local(year), record);
        }
        inFile(local(2021),
               {QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar) VALUES "
                               "('2021-03-01', 'TL', 1500.25), ('2021-03-01', 'USD', 0.1), "
                               "('2021-03-02', 'TL', 0.2)"),
                QStringLiteral("DELETE FROM nakit WHERE nid = 3")});
        inFile(local(2022), {QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, "
                                            "alacak_tutar) VALUES ('2022-01-03', 'TL', 0.3)")});
        // The local registry names the book with its address too.
        inFile(path(QStringLiteral("AnaData/Genel.mdb")),
               {QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1, adres_sehir) "
                               "VALUES ('K01', 'Çarşı Şubesi', 'İzmir')")});
        hashes = {fileHash(local(2021)), fileHash(local(2022))};
        windowNamed<TfirmaF>("firmaF")->showList();
    }

    QString local(int year) const { return path(QStringLiteral("Data/K01%1.mdb").arg(year)); }

    void transfer(const QString& code)
    {
        retype(control<QLineEdit>("firmaF", "sunucuyaAktarKodEdit"), code);
        click(control<QAbstractButton>("firmaF", "sunucuyaAktarBut"));
    }

    bool onServer(const QString& schema)
    {
        QSqlDatabase db = session().generalConnection.database();
        return serverSchemaExists(db, schema);
    }

    QList<QByteArray> hashes;
};

TEST_F(SunucuyaAktarTest, ALocalBookGoesOntoTheServerWithEveryYearAndItsRegistryRecord)
{
    EXPECT_TRUE(control<QAbstractButton>("firmaF", "sunucuyaAktarBut")->isEnabled());
    transfer(QStringLiteral("K01"));

    EXPECT_EQ(dialogs().messages(),
              QStringList{transferDoneMessage(QStringLiteral("K01"), {2021, 2022}, 3)});
    EXPECT_TRUE(onServer(QStringLiteral("K01_2021")));
    EXPECT_TRUE(onServer(QStringLiteral("K01_2022")));
    EXPECT_EQ(joinedRows(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT nid, doviz_cinsi, borc_tutar FROM nakit "
                                        "ORDER BY nid")),
              QStringLiteral("1|TL|1500.25;2|USD|0.1"));
    EXPECT_EQ(joinedRows(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT islem, nid FROM nakit_gecmis")),
              QStringLiteral("SİLİNDİ|3"));
    // The registry the window shows has the book now, with the local registry's record.
    Dataset& registry = session().FirmaTakip;
    ASSERT_EQ(registry.recordCount(), 1);
    EXPECT_EQ(registry.valueAt(0, QStringLiteral("firma_kodu")).toString(), QStringLiteral("K01"));
    EXPECT_EQ(registry.valueAt(0, QStringLiteral("adres_sehir")).toString(),
              QStringLiteral("İzmir"));
    // The local files are as they were.
    EXPECT_EQ(hashes, (QList<QByteArray>{fileHash(local(2021)), fileHash(local(2022))}));
}

TEST_F(SunucuyaAktarTest, AnEmptyCodeACodeWithoutFilesAndAYearOnTheServerAreRefused)
{
    // Another desk has made the book's 2022 on the server already.
    FirmaRecord record;
    record.values.resize(firmaFieldNames().size());
    record.values[1] = QStringLiteral("K01");
    session().createBookYear(QStringLiteral("K01"), 2022, record);
    const struct {
        const char* code;
        QString message;
    } cases[] = {
        {"", kRegistryEmptyCode},
        {"K09", transferNoLocalFilesMessage(QStringLiteral("K09"), path(QStringLiteral("Data")))},
        {"K01", transferYearExistsMessage(QStringLiteral("K01"), 2022)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs().clear();
        transfer(QString::fromLatin1(c.code));
        EXPECT_EQ(dialogs().messages(), QStringList{c.message});
    }
    // Nothing was copied: not the year the server lacked, not the registry record.
    EXPECT_FALSE(onServer(QStringLiteral("K01_2021")));
    EXPECT_EQ(joinedRows(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT COUNT(*) FROM firma")),
              QStringLiteral("0"));
    EXPECT_EQ(hashes, (QList<QByteArray>{fileHash(local(2021)), fileHash(local(2022))}));
}

TEST_F(SunucuyaAktarTest, AYearThatCannotBeCopiedTakesTheWholeBookBack)
{
    // Another tool stored an amount of 2022 as text, which no server amount can be: 2021 is
    // copied first, then the copy of 2022 fails.
    inFile(local(2022), {QStringLiteral("UPDATE nakit SET alacak_tutar = '0,30'")});
    dialogs().expectError(QStringLiteral("0,30"));
    transfer(QStringLiteral("K01"));
    EXPECT_FALSE(onServer(QStringLiteral("K01_2021")));
    EXPECT_FALSE(onServer(QStringLiteral("K01_2022")));
    EXPECT_EQ(joinedRows(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT COUNT(*) FROM firma")),
              QStringLiteral("0"));
}

// With the books in local files there is no server to copy onto.
class SunucuyaAktarLocalTest : public ProgramTest {
protected:
    bool booksOnServer() const override { return false; }
};

TEST_F(SunucuyaAktarLocalTest, TheCommandIsOffWhileTheBooksAreLocal)
{
    program->window(QStringLiteral("firmaF"))->show();
    EXPECT_FALSE(control<QAbstractButton>("firmaF", "sunucuyaAktarBut")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("firmaF", "sunucuyaAktarKodEdit")->isEnabled());
}

}  // namespace

// The connection ends just after the transfer is committed, as the registry is read again: the
// book is on the server and the window says so; a second transfer copies nothing.
TEST_F(SunucuyaAktarTest, ATransferWhoseAnswerIsLostAfterItsCommitIsSaidDone)
{
    server->cutAt(QStringLiteral("yazdiktan_sonra"), QString());
    transfer(QStringLiteral("K01"));
    EXPECT_TRUE(server->cutReached());
    EXPECT_EQ(dialogs().messages(),
              QStringList{transferDoneMessage(QStringLiteral("K01"), {2021, 2022}, 3)});
    EXPECT_TRUE(onServer(QStringLiteral("K01_2021")));

    dialogs().clear();
    transfer(QStringLiteral("K01"));
    EXPECT_EQ(dialogs().messages(),
              QStringList{transferYearExistsMessage(QStringLiteral("K01"), 2021)});
    EXPECT_EQ(queryValue(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT count(*) FROM firma"))
                  .toInt(),
              1);
}
