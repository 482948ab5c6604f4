// Backups and restores while the books live on the server: the same archives a desk writes,
// the books' years and the general database copied out of one snapshot, so a backup of the
// server restores into a local program folder with the same figures, and a desk's archive
// loads back into the server.
#include "cashbooks/Backups.h"
#include "cashbooks/BookCopy.h"
#include "cashbooks/ZipArchive.h"

#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/IniFile.h"
#include "data/JournalUpkeep.h"
#include "data/ProgramFolder.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"
#include "data/Session.h"

#include "support/ProgramFolderFixture.h"
#include "support/ServerFixture.h"

#include "ArchiveTools.h"
#include "BookYearFixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <atomic>
#include <optional>
#include <thread>

using namespace tamevo;
using namespace tamevo::test;

namespace {

const QStringList kGeneralQueries{
    QStringLiteral("SELECT firma_ind, firma_kodu, firma_unvani_1, adres_sehir FROM firma "
                   "ORDER BY firma_ind"),
    QStringLiteral("SELECT kasanedeid, kasanedenine FROM kasaneden ORDER BY kasanedeid"),
    QStringLiteral("SELECT pid, kodu FROM parabirimi ORDER BY pid"),
};

class ServerBackupTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        TAMEVO_REQUIRE_TEST_SERVER();
        server.emplace();
        server->createGeneralSchema();
        writeServerSettings(programSettingsFile(), server->settings());
        desk.emplace();
        desk->openStartupConnections();
        // The books K01 (two years) and K02 on the server, with their registry records, and
        // a kind of transaction added there.
        QSqlDatabase db = desk->generalConnection.database();
        for (const auto& [code, year] :
             {std::pair{QStringLiteral("K01"), 2021}, std::pair{QStringLiteral("K01"), 2022},
              std::pair{QStringLiteral("K02"), 2022}}) {
            const QString file = made.filePath(QStringLiteral("%1%2.mdb").arg(code).arg(year));
            writeBookYear(file, code, year);
            copyFileToServer(file, db, cashBookSchemaName(code, year));
        }
        QSqlQuery query(db);
        for (const char* sql :
             {"INSERT INTO firma (firma_kodu, firma_unvani_1, adres_sehir) VALUES ('K01', "
              "'Çarşı Şubesi', 'İzmir')",
              "INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES ('K02', 'Depo')",
              "INSERT INTO kasaneden (kasanedenine) VALUES ('KİRA')"}) {
            ASSERT_TRUE(query.exec(QString::fromUtf8(sql)));
        }
    }

    void TearDown() override
    {
        for (std::optional<Session>* session : {&desk, &local}) {
            if (*session) {
                (*session)->kasaConnection.close();
                (*session)->generalConnection.close();
                session->reset();
            }
        }
        for (const QString& name : connections_) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        ProgramFolderTest::TearDown();
        server.reset();
    }

    // A connection to the server reading `schema`, or to a local file of the folder.
    QSqlDatabase onServer(const QString& schema)
    {
        const QString name = QUuid::createUuid().toString();
        connections_ << name;
        QSqlDatabase db = addServerDatabase(server->settings(), name);
        EXPECT_TRUE(db.open());
        useServerSchema(db, schema);
        return db;
    }
    QSqlDatabase inFile(const QString& relative)
    {
        const QString name = QUuid::createUuid().toString();
        connections_ << name;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir::isAbsolutePath(relative) ? relative : path(relative));
        EXPECT_TRUE(db.open());
        return db;
    }

    // An archive of K012021.mdb as it was made and `year` as made but for its amounts, which
    // are no numbers: it reads whole and passes the check, and fails when it is loaded.
    QString archiveWithUnloadableYear(const QString& name, const QString& year)
    {
        const QString unloadable = archives.filePath(year);
        EXPECT_TRUE(QFile::copy(made.filePath(year), unloadable));
        QSqlQuery amount(inFile(unloadable));
        EXPECT_TRUE(amount.exec(
            QStringLiteral("UPDATE nakit SET borc_tutar = '12,50' WHERE borc_tutar IS NOT NULL")));
        amount.finish();
        const QString archive = archives.filePath(name);
        ZipArchive(archive).writeFiles(
            {{QStringLiteral("K012021.mdb"), made.filePath(QStringLiteral("K012021.mdb"))},
             {year, unloadable}});
        return archive;
    }

    // The program of this folder started again with its books in local files.
    Session& startLocally()
    {
        writeServerSettings(programSettingsFile(), ServerSettings{});
        local.emplace();
        local->openStartupConnections();
        return *local;
    }

    std::optional<TestServerDatabase> server;
    std::optional<Session> desk;
    std::optional<Session> local;
    QTemporaryDir made;
    QTemporaryDir archives;

private:
    QStringList connections_;
};

TEST_F(ServerBackupTest, ABackupOfTheServerRestoresIntoALocalFolderWithTheSameFigures)
{
    const QString archive = archives.filePath(QStringLiteral("NorvaneKasaTumu.zip"));
    dialogs().choosePath(archive);
    EXPECT_TRUE(Backups(*desk).TumunuYedekle());
    EXPECT_EQ(dialogs().messages(), QStringList{kBackupAllDone});
    // The archives a desk writes: the books' year files, and beside them the general
    // database and the other databases of AnaData/, named as a desk names them.
    EXPECT_EQ(archiveNames(archive),
              (QStringList{QStringLiteral("K012021.mdb"), QStringLiteral("K012022.mdb"),
                           QStringLiteral("K022022.mdb")}));
    QStringList general = QDir(path(QStringLiteral("AnaData")))
                              .entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    general.sort();
    EXPECT_EQ(archiveNames(archive + QStringLiteral("Gen")), general);

    // Restored into this folder, the books now local.
    startLocally();
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(Backups(*local).TumFirmalarGeriYukle());
    for (const auto& [file, schema] :
         {std::pair{QStringLiteral("Data/K012021.mdb"), QStringLiteral("K01_2021")},
          std::pair{QStringLiteral("Data/K012022.mdb"), QStringLiteral("K01_2022")},
          std::pair{QStringLiteral("Data/K022022.mdb"), QStringLiteral("K02_2022")}}) {
        QSqlDatabase restored = inFile(file);
        QSqlDatabase original = onServer(schema);
        for (const QString& sql : comparedQueries()) {
            EXPECT_EQ(exactRows(restored, sql), exactRows(original, sql)) << sql.toStdString();
        }
    }
    QSqlDatabase restoredGeneral = inFile(QStringLiteral("AnaData/Genel.mdb"));
    QSqlDatabase serverGeneral = onServer(generalSchemaName());
    for (const QString& sql : kGeneralQueries) {
        EXPECT_EQ(exactRows(restoredGeneral, sql), exactRows(serverGeneral, sql))
            << sql.toStdString();
    }
    EXPECT_EQ(exactRows(restoredGeneral, QStringLiteral("SELECT firma_kodu FROM firma")),
              (QStringList{QStringLiteral("K01"), QStringLiteral("K02")}));
    // The numbers go on after the server's: a new movement is not given the deleted one's.
    QSqlQuery add(inFile(QStringLiteral("Data/K012021.mdb")));
    ASSERT_TRUE(
        add.exec(QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi) "
                                "VALUES ('2021-03-03', 'TL')")));
    EXPECT_EQ(add.lastInsertId().toLongLong(), 7);
}

TEST_F(ServerBackupTest, OneBooksBackupTakesItsYearsAndADesksArchiveLoadsBackIntoTheServer)
{
    const QString single = archives.filePath(QStringLiteral("K01.ydk"));
    dialogs().choosePath(single);
    EXPECT_TRUE(Backups(*desk).TekKasaYedekle(QStringLiteral("K01")));
    EXPECT_EQ(dialogs().messages(), QStringList{singleBackupDoneMessage(QStringLiteral("K01"))});
    EXPECT_EQ(archiveNames(single),
              (QStringList{QStringLiteral("K012021.mdb"), QStringLiteral("K012022.mdb")}));

    // The server's year changes after the backup; loading the archive brings it back whole,
    // the other book untouched.
    QSqlDatabase year = onServer(QStringLiteral("K01_2021"));
    const QStringList before = exactRows(year, comparedQueries().first());
    QSqlQuery change(year);
    ASSERT_TRUE(change.exec(QStringLiteral("DELETE FROM nakit WHERE nid = 2")));
    QSqlQuery other(onServer(QStringLiteral("K02_2022")));
    ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM nakit WHERE nid = 3")));
    // Another desk has the year open: it hears of the restore as of another desk's change.
    Session otherDesk;
    otherDesk.openStartupConnections();
    otherDesk.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), std::nullopt);
    int heard = 0;
    QObject::connect(&otherDesk.kasaConnection, &Connection::changedElsewhere, [&] { ++heard; });
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(single);
    EXPECT_TRUE(Backups(*desk).TekKasaGeriYukle());
    EXPECT_TRUE(waitUntil([&] { return heard == 1; }));
    otherDesk.kasaConnection.close();
    otherDesk.generalConnection.close();
    EXPECT_EQ(exactRows(year, comparedQueries().first()), before);
    EXPECT_EQ(exactRows(year, QStringLiteral("SELECT islem, nid FROM nakit_gecmis ORDER BY gid")),
              (QStringList{QStringLiteral("DEĞİŞTİ|1"), QStringLiteral("SİLİNDİ|6")}));
    QSqlDatabase otherYear = onServer(QStringLiteral("K02_2022"));
    EXPECT_EQ(exactRows(otherYear, QStringLiteral("SELECT COUNT(*) FROM nakit")),
              QStringList{QStringLiteral("4")});

    // An archive with a database that names no book's year changes nothing.
    const QString foreign = archives.filePath(QStringLiteral("yabanci.ydk"));
    QFile::copy(made.filePath(QStringLiteral("K012021.mdb")),
                archives.filePath(QStringLiteral("Yedek.mdb")));
    ZipArchive(foreign).writeFiles(
        {{QStringLiteral("K012021.mdb"), made.filePath(QStringLiteral("K012021.mdb"))},
         {QStringLiteral("Yedek.mdb"), archives.filePath(QStringLiteral("Yedek.mdb"))}});
    ASSERT_TRUE(change.exec(QStringLiteral("DELETE FROM nakit WHERE nid = 2")));
    const QStringList kept = folderEntries(path(QStringLiteral("Yedek")));
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(foreign);
    try {
        Backups(*desk).TekKasaGeriYukle();
        ADD_FAILURE() << "restored";
    } catch (const ValidationError& refusal) {
        EXPECT_EQ(refusal.text(), notABookYearMessage(QStringLiteral("Yedek.mdb")));
    }
    EXPECT_EQ(exactRows(year, QStringLiteral("SELECT COUNT(*) FROM nakit")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))), kept);  // refused before any copy
}

// A restore of all into the server loads every year and the general schema in one
// transaction: an archive whose one year cannot be loaded changes nothing, a sound one brings
// the server back to the backup.
TEST_F(ServerBackupTest, ARestoreOfAllIntoTheServerIsWholeOrNothing)
{
    const QString archive = archives.filePath(QStringLiteral("NorvaneKasaTumu.zip"));
    dialogs().choosePath(archive);
    ASSERT_TRUE(Backups(*desk).TumunuYedekle());
    QSqlDatabase year = onServer(QStringLiteral("K01_2021"));
    QSqlDatabase general = onServer(generalSchemaName());
    const QStringList movements = exactRows(year, comparedQueries().first());
    QList<QStringList> lists;
    for (const QString& sql : kGeneralQueries) {
        lists << exactRows(general, sql);
    }

    // After the backup: a movement deleted, a book registered.
    QSqlQuery change(year);
    ASSERT_TRUE(change.exec(QStringLiteral("DELETE FROM nakit WHERE nid = 2")));
    QSqlQuery registration(general);
    ASSERT_TRUE(registration.exec(
        QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES ('K03', 'Yeni')")));
    const QStringList changedMovements = exactRows(year, comparedQueries().first());
    const QStringList changedRegistry = exactRows(general, kGeneralQueries.first());

    // An archive whose second book holds an amount that is no number.
    const QString damaged =
        archiveWithUnloadableYear(QStringLiteral("Bozuk.zip"), QStringLiteral("K022022.mdb"));
    ASSERT_TRUE(QFile::copy(archive + QStringLiteral("Gen"), damaged + QStringLiteral("Gen")));
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(damaged);
    EXPECT_THROW(Backups(*desk).TumFirmalarGeriYukle(), Error);
    EXPECT_EQ(exactRows(year, comparedQueries().first()), changedMovements);
    EXPECT_EQ(exactRows(general, kGeneralQueries.first()), changedRegistry);

    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(Backups(*desk).TumFirmalarGeriYukle());
    EXPECT_EQ(exactRows(year, comparedQueries().first()), movements);
    for (int i = 0; i < kGeneralQueries.size(); ++i) {
        EXPECT_EQ(exactRows(general, kGeneralQueries[i]), lists[i]) << i;
    }
}

// A single restore into the server keeps the years it replaces first, with the work typed
// after the backup; the year the desk has open reads the backup's figures after, and a year
// that cannot be loaded leaves every year as it was.
TEST_F(ServerBackupTest, ASingleRestoreIntoTheServerKeepsTheYearsItReplaces)
{
    Backups backups(*desk);
    backups.setClock([] { return QDateTime(QDate(2021, 5, 3), QTime(14, 30)); });
    const QString single = archives.filePath(QStringLiteral("K01.ydk"));
    dialogs().choosePath(single);
    ASSERT_TRUE(backups.TekKasaYedekle(QStringLiteral("K01")));
    QSqlDatabase year = onServer(QStringLiteral("K01_2021"));
    QSqlDatabase nextYear = onServer(QStringLiteral("K01_2022"));
    const QStringList backedUp = exactRows(year, comparedQueries().first());
    // The day's work after the backup, at the desk that has the year open.
    desk->kasaac(QStringLiteral("K01"), QStringLiteral("2021"), std::nullopt);
    const auto typedAtTheDesk = [&] {
        QSqlQuery query(desk->kasaConnection.database());
        EXPECT_TRUE(
            query.exec(QStringLiteral("SELECT COUNT(*) FROM nakit WHERE aciklama = 'sonra'")));
        return query.next() ? query.value(0).toInt() : -1;
    };
    {
        QSqlQuery typed(desk->kasaConnection.database());
        ASSERT_TRUE(typed.exec(
            QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, aciklama) "
                           "VALUES ('2021-03-03', 'TL', 250, 'sonra')")));
    }
    const auto bothYears = [&] {
        QStringList rows;
        for (const QString& sql : comparedQueries()) {
            rows << exactRows(year, sql) << exactRows(nextYear, sql);
        }
        return rows;
    };
    const QStringList typed = bothYears();

    // "Hayır": nothing changes and no copy is kept.
    dialogs().clear();
    dialogs().answer(Dialogs::Answer::No);
    EXPECT_FALSE(backups.TekKasaGeriYukle());
    EXPECT_EQ(dialogs().questions(), QStringList{kRestoreWarning});
    EXPECT_EQ(bothYears(), typed);
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))), QStringList());

    // A second year that cannot be loaded: both years as they were, the open one read on.
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(
        archiveWithUnloadableYear(QStringLiteral("Bozuk.ydk"), QStringLiteral("K012022.mdb")));
    EXPECT_THROW(backups.TekKasaGeriYukle(), Error);
    EXPECT_EQ(bothYears(), typed);
    EXPECT_EQ(typedAtTheDesk(), 1);
    for (const QString& name : folderEntries(path(QStringLiteral("Yedek")))) {
        QFile::remove(path(QStringLiteral("Yedek/") + name));
    }

    dialogs().clear();
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(single);
    EXPECT_TRUE(backups.TekKasaGeriYukle());
    EXPECT_EQ(exactRows(year, comparedQueries().first()), backedUp);
    EXPECT_TRUE(desk->kasaConnection.isOpen());
    EXPECT_EQ(typedAtTheDesk(), 0);
    // The years it replaced, kept as a single backup a desk restores: the day's work is there.
    const QString kept =
        path(QStringLiteral("Yedek/K01_GeriYuklemeOncesi_2021_05_03_14_30_00.ydk"));
    EXPECT_EQ(archiveNames(kept),
              (QStringList{QStringLiteral("K012021.mdb"), QStringLiteral("K012022.mdb")}));
    ASSERT_TRUE(QDir().mkpath(archives.filePath(QStringLiteral("Acilan"))));
    ZipArchive(kept).extractAll(archives.filePath(QStringLiteral("Acilan")));
    QSqlDatabase keptYear = inFile(archives.filePath(QStringLiteral("Acilan/K012021.mdb")));
    EXPECT_EQ(exactRows(keptYear,
                        QStringLiteral("SELECT borc_tutar FROM nakit WHERE aciklama = 'sonra'")),
              QStringList{QStringLiteral("250")});
    ASSERT_EQ(dialogs().messages().size(), 1);
    const QStringList lines = dialogs().messages().first().split(QStringLiteral("\n\r"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("\"K01\" kodlu firmanın geri yükleme işlemi"));
    EXPECT_EQ(lines[2], QStringLiteral("Geri yüklenen yıllar: 2021, 2022"));
    EXPECT_EQ(lines[5], QDir::toNativeSeparators(kept));
}

// Another desk saving while a single restore replaces its year: every save it was told of is in
// the copy kept of the year or in the restored year, none lost between the two.
TEST_F(ServerBackupTest, AnotherDesksSavesDuringASingleRestoreAreKeptOrInTheRestoredYear)
{
    Backups backups(*desk);
    const QString single = archives.filePath(QStringLiteral("K01.ydk"));
    dialogs().choosePath(single);
    ASSERT_TRUE(backups.TekKasaYedekle(QStringLiteral("K01")));

    std::atomic<bool> stop{false};
    std::atomic<int> saved{0};
    QStringList reported;
    std::thread otherDesk([&] {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = addServerDatabase(server->settings(), name);
            if (db.open()) {
                useServerSchema(db, QStringLiteral("K01_2021"));
                QSqlQuery insert(db);
                for (int n = 1; !stop; ++n) {
                    // A statement of its own each time, resolved anew against the schema.
                    if (insert.exec(QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, "
                                                   "borc_tutar, aciklama) VALUES ('2021-03-04', "
                                                   "'TL', 1, 'masa %1')")
                                        .arg(n))) {
                        reported << QStringLiteral("masa %1").arg(n);
                        ++saved;
                    }
                }
                insert.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    });
    const auto stopSaving = [&] {
        stop = true;
        if (otherDesk.joinable()) {
            otherDesk.join();
        }
    };
    const auto stopAtAnyEnd = qScopeGuard(stopSaving);
    ASSERT_TRUE(waitUntil([&] { return saved >= 3; }));
    dialogs().answer(Dialogs::Answer::Yes);
    dialogs().choosePath(single);
    ASSERT_TRUE(backups.TekKasaGeriYukle());
    // The desk saves on after the restore, into the restored year.
    const int before = saved;
    EXPECT_TRUE(waitUntil([&] { return saved > before; }));
    stopSaving();

    const QString kept = folderEntries(path(QStringLiteral("Yedek"))).value(0);
    ASSERT_TRUE(QDir().mkpath(archives.filePath(QStringLiteral("Acilan"))));
    ZipArchive(path(QStringLiteral("Yedek/") + kept))
        .extractAll(archives.filePath(QStringLiteral("Acilan")));
    const QString sql = QStringLiteral("SELECT aciklama FROM nakit WHERE aciklama LIKE 'masa %'");
    QSqlDatabase restoredYear = onServer(QStringLiteral("K01_2021"));
    QSqlDatabase keptYear = inFile(archives.filePath(QStringLiteral("Acilan/K012021.mdb")));
    const QStringList found = exactRows(restoredYear, sql) + exactRows(keptYear, sql);
    for (const QString& save : reported) {
        EXPECT_TRUE(found.contains(save)) << save.toStdString();
    }
}

}  // namespace
