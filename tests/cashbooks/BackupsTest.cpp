// The backup and restore commands over a real program folder: archive names and contents,
// dialogs, messages and remembered folders, the automatic backup and its due test, restores
// with the connections closed and opened again, and failures that change nothing.
#include "data/ConnectionString.h"
#include "data/Dataset.h"
#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/Session.h"
#include "cashbooks/BackupSettings.h"
#include "cashbooks/Backups.h"
#include "cashbooks/Registry.h"
#include "cashbooks/ZipArchive.h"

#include "ArchiveTools.h"
#include "support/BookChecks.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

using namespace tamevo;
using namespace tamevo::test;
using Answer = Dialogs::Answer;

namespace {

// The single moment the fixture's clock returns, so the dates in archive names (2021_05_03) and
// the times in the names of kept copies (14_30_00) are known in advance.
const QDateTime k3May2021(QDate(2021, 5, 3), QTime(14, 30));

// A fixture over a program folder. It opens a session with its start-up connections and binds the
// backup commands to that session and a fixed clock. Dialog answers and chosen paths are queued in
// the order the commands will ask for them, and shown() reads back what the commands displayed, in
// order.
class BackupsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Connections are open before every test, so each test can check which ones a command
        // leaves open, closes or opens again.
        session.openStartupConnections();
        backups.setClock([] { return k3May2021; });
    }

    // A cash-book database in Data/, a copy of the template with one movement naming it.
    void addBook(const QString& fileName)
    {
        // Kasa.mdb at the root of the program folder serves as the template. The inserted row,
        // which holds the file's own name, makes every book's bytes differ.
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("Kasa.mdb")),
                                path(QStringLiteral("Data/") + fileName)));
        execute(QStringLiteral("Data/") + fileName,
                {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('%1')").arg(fileName)});
    }

    void registerBook(const QString& code)
    {
        // Each registered code adds one row to the firma table of the general database, which the
        // registry dataset later counts.
        execute(QStringLiteral("AnaData/Genel.mdb"),
                {QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES ('%1', "
                                "'Merkez')")
                     .arg(code)});
    }

    QString setting(const QString& section, const QString& key)
    {
        return backupSettingsFile().read(section, key);
    }

    // The backup of all into Yedek/<name>, without questions.
    QString backUpAll(const QString& name)
    {
        const QString archive = path(QStringLiteral("Yedek/") + name);
        // The queued path answers the save dialog. clear() afterwards leaves the dialog records
        // empty for whatever the test runs next.
        dialogs().choosePath(archive);
        EXPECT_TRUE(backups.TumunuYedekle());
        dialogs().clear();
        return archive;
    }

    // Leaves the database in the state of a program that stopped in the middle of a save:
    // pages of the file already changed, the old ones in a rollback journal beside it.
    void leaveHotJournal(const QString& relativePath)
    {
        QTemporaryDir work;
        const QString copy = work.filePath(QStringLiteral("yarim.mdb"));
        ASSERT_TRUE(QFile::copy(path(relativePath), copy));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("yarim"));
            db.setDatabaseName(copy);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // A small page cache, so changed pages reach the file before the commit.
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA cache_size=1")));
            // The UPDATE touches every row inside an open transaction, so SQLite has saved the
            // original pages into the -journal file and, with a one-page cache, written changed
            // pages into the database file.
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE nakit SET aciklama = 'yarım kaldı'")));
            ASSERT_TRUE(QFile::exists(copy + QStringLiteral("-journal")));
            // The half-written file and its journal are copied over the program's copy while the
            // transaction is still open. This is the pair a crash would leave on disk.
            QFile::remove(path(relativePath));
            ASSERT_TRUE(QFile::copy(copy, path(relativePath)));
            ASSERT_TRUE(QFile::copy(copy + QStringLiteral("-journal"),
                                    path(relativePath) + QStringLiteral("-journal")));
            // The working copy is rolled back and closed only after the copying, and its folder
            // goes away with `work`.
            q.exec(QStringLiteral("ROLLBACK"));
            q.finish();
            db.close();
        }
        // removeDatabase has to come after the QSqlDatabase handle left its scope above; otherwise
        // Qt reports that the connection is still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("yarim"));
    }

    // A restore of all from `archive`, answered Yes, that fails: the text of its error.
    QString failingRestoreOfAll(const QString& archive)
    {
        // Yes answers the restore warning and the archive answers the open dialog. A command that
        // returns without throwing counts as a test failure and gives an empty text.
        dialogs().answer(Answer::Yes);
        dialogs().choosePath(archive);
        try {
            backups.TumFirmalarGeriYukle();
        } catch (const Error& error) {
            return error.text();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    const ScriptedDialogs::Shown& shown(size_t i) { return dialogs().shown().at(i); }

    // Members are built in declaration order, so the session exists before `backups`, which is
    // given it, and is destroyed after it.
    Session session;
    Backups backups{session};
};

}  // namespace

TEST_F(BackupsTest, TheSingleBackupTakesExactlyTheCashBooksOwnDatabases)
{
    // Only the first two names are K01 followed by a four-digit year. The other two start with the
    // same letters, so the selection must go by the exact pattern and not by prefix.
    for (const char* file : {"K012021.mdb", "K012022.mdb", "K0122021.mdb", "K022021.mdb"}) {
        addBook(QString::fromLatin1(file));
    }
    QDir().mkpath(path(QStringLiteral("Arsiv")));
    // The chosen folder is outside Yedek, to show that the folder remembered afterwards is where
    // the user saved, not the default.
    const QString archive = path(QStringLiteral("Arsiv/K01_2021_05_03.ydk"));
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TekKasaYedekle(QStringLiteral("K01")));

    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(shown(0).kind, QStringLiteral("save"));
    EXPECT_EQ(shown(0).title, QStringLiteral("Norvane Yedek"));
    // The save dialog starts in Yedek with the code and the clock's date. The suffix is left off
    // because the dialog's default suffix adds it.
    EXPECT_EQ(shown(0).text, path(QStringLiteral("Yedek/K01_2021_05_03")));
    EXPECT_EQ(shown(0).filter, QStringLiteral("Yedek (*.ydk)"));
    EXPECT_EQ(shown(0).defaultSuffix, QStringLiteral("ydk"));
    EXPECT_EQ(shown(1).title, QStringLiteral("Norvane Tamevo"));
    EXPECT_EQ(shown(1).text, QStringLiteral("\"K01\" kodlu firmanın yedekleme işlemi\n\r"
                                            "başarılı bir şekilde gerçekleştirildi."));

    // K0122021.mdb belongs to cash book K012.
    EXPECT_EQ(archiveNames(archive),
              (QStringList{QStringLiteral("K012021.mdb"), QStringLiteral("K012022.mdb")}));
    // Every entry is stored deflated, marked X for the strongest level.
    EXPECT_EQ(compressionMethods(archive),
              (QStringList{QStringLiteral("Defl:X"), QStringLiteral("Defl:X")}));
    EXPECT_TRUE(unzipAccepts(archive));

    // The folder saved into is where the next single backup starts.
    EXPECT_EQ(setting(kTekYedekler, kSonTekYedek), path(QStringLiteral("Arsiv")));
    dialogs().clear();
    // An empty path stands for a cancelled dialog. The command returns false and shows no message,
    // and the dialog's starting text shows that it now opens in Arsiv.
    dialogs().choosePath({});
    EXPECT_FALSE(backups.TekKasaYedekle(QStringLiteral("K01")));
    EXPECT_EQ(shown(0).text, path(QStringLiteral("Arsiv/K01_2021_05_03")));
    EXPECT_EQ(dialogs().shown().size(), 1u);  // cancelled: no message
}

TEST_F(BackupsTest, ACodeThatCannotNameFilesIsRefusedBeforeAnyDialog)
{
    addBook(QStringLiteral("K012021.mdb"));
    // An empty code and codes holding wildcard characters (* or brackets) would not name only this
    // book's files, so each must be refused with its own message.
    for (const auto& [code, message] : {std::pair{QString(), kRegistryEmptyCode},
                                        std::pair{QStringLiteral("K*"), kRegistryBadCode},
                                        std::pair{QStringLiteral("[K]0"), kRegistryBadCode}}) {
        try {
            backups.TekKasaYedekle(code);
            ADD_FAILURE() << "accepted: " << code.toStdString();
        } catch (const ValidationError& error) {
            EXPECT_EQ(error.text(), message);
        }
    }
    // The refusal comes before the save dialog and before any file is written.
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))), QStringList());
}

TEST_F(BackupsTest, TheBackupOfAllWritesTheArchiveAndItsCompanion)
{
    addBook(QStringLiteral("K012021.mdb"));
    addBook(QStringLiteral("K022021.mdb"));
    const QString archive = path(QStringLiteral("Yedek/NorvaneKasaTumu_2021_05_03.zip"));
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TumunuYedekle());

    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(shown(0).title, QStringLiteral("Norvane Yedek"));
    EXPECT_EQ(shown(0).text, path(QStringLiteral("Yedek/NorvaneKasaTumu_2021_05_03")));
    EXPECT_EQ(shown(0).filter, QStringLiteral("Yedek (*.zip)"));
    EXPECT_EQ(shown(0).defaultSuffix, QStringLiteral("zip"));
    EXPECT_EQ(shown(1).kind, QStringLiteral("message"));
    EXPECT_EQ(shown(1).title, QStringLiteral("Norvane Tamevo Programı"));
    EXPECT_EQ(shown(1).icon, Dialogs::Icon::Information);
    EXPECT_EQ(shown(1).text, QStringLiteral("Tüm firmaların yedekleme işlemi\n\rbaşarılı bir "
                                            "şekilde gerçekleştirildi."));

    // The companion is the archive's name with "Gen" appended, and it holds the general databases
    // from AnaData.
    const QString companion = path(QStringLiteral("Yedek/NorvaneKasaTumu_2021_05_03.zipGen"));
    EXPECT_EQ(archiveNames(archive),
              (QStringList{QStringLiteral("K012021.mdb"), QStringLiteral("K022021.mdb")}));
    EXPECT_EQ(archiveNames(companion),
              (QStringList{QStringLiteral("Genel.mdb"), QStringLiteral("Kasa.mdb")}));
    EXPECT_TRUE(unzipAccepts(archive));
    EXPECT_TRUE(unzipAccepts(companion));
    EXPECT_EQ(compressionMethods(companion),
              (QStringList{QStringLiteral("Defl:X"), QStringLiteral("Defl:X")}));
    // The remembered folder is the folder of the chosen archive, without the file name.
    EXPECT_EQ(setting(kTumYedekler, kSonTumYedek), path(QStringLiteral("Yedek")));

    // Saving over it asks first; No returns to the dialog, Yes replaces both archives.
    addBook(QStringLiteral("K032021.mdb"));
    dialogs().clear();
    dialogs().choosePath(archive);
    dialogs().answer(Answer::No);
    dialogs().choosePath(archive);
    dialogs().answer(Answer::Yes);
    EXPECT_TRUE(backups.TumunuYedekle());
    // The five dialogs in order are: save, overwrite question answered No, save again, question
    // answered Yes, and the success message.
    ASSERT_EQ(dialogs().shown().size(), 5u);
    EXPECT_EQ(shown(1).kind, QStringLiteral("question"));
    EXPECT_EQ(shown(1).title, QStringLiteral("Norvane Yedek"));
    EXPECT_EQ(shown(1).text,
              archive + QStringLiteral(" zaten var.\n\rDeğiştirmek istiyor musunuz?"));
    EXPECT_EQ(shown(2).text, archive);  // the dialog again, on the file chosen
    // K03 was added after the first backup, so three entries show that the archive was replaced
    // and not left as it was.
    EXPECT_EQ(archiveNames(archive).size(), 3);
}

TEST_F(BackupsTest, AFailedBackupSaysWhyAndUpdatesNoSetting)
{
    // Books holding pictures that do not compress: each is copied whole before the archive
    // is written, and the archive of them all is larger than the disk allows.
    for (const char* book : {"K012021.mdb", "K022021.mdb", "K032021.mdb", "K042021.mdb"}) {
        addBook(QString::fromLatin1(book));
        execute(QStringLiteral("Data/") + QString::fromLatin1(book),
                {QStringLiteral("INSERT INTO resimnakit (resim) VALUES (randomblob(45000))")});
    }
    // Two folders that cannot exist, their parent being a regular file; a disk that fills.
    const QString underFile = path(QStringLiteral("Kasa.mdb/"));
    // Oto exists and is stored as the automatic folder, so the automatic case fails on writing,
    // not on a missing folder.
    QDir().mkpath(path(QStringLiteral("Oto")));
    backupSettingsFile().write(kOtoYedekler, kSonOtoYedek, path(QStringLiteral("Oto")));

    const struct {
        const char* name;
        std::function<void()> run;
        QString section;
        QString key;
        QString folder;
    } cases[] = {
        {"single",
         [&] {
             dialogs().choosePath(underFile + QStringLiteral("K01.ydk"));
             backups.TekKasaYedekle(QStringLiteral("K01"));
         },
         kTekYedekler, kSonTekYedek, underFile},
        {"all",
         [&] {
             dialogs().choosePath(underFile + QStringLiteral("Tumu.zip"));
             backups.TumunuYedekle();
         },
         kTumYedekler, kSonTumYedek, underFile},
        {"all, its companion not writable",
         [&] {
             // A folder with the companion's name means the companion cannot be written after the
             // books' archive already was. The final folder listing checks that the archive was
             // removed again.
             QDir().mkpath(path(QStringLiteral("Yedek/Tumu.zipGen")));
             dialogs().choosePath(path(QStringLiteral("Yedek/Tumu.zip")));
             backups.TumunuYedekle();
         },
         kTumYedekler, kSonTumYedek, path(QStringLiteral("Yedek"))},
        {"automatic, disk full",
         [&] {
             // The four pictures come to 180000 random bytes, which do not compress, so an archive
             // of them goes over the 150000 given to the limit. The limit lasts only while `full`
             // exists.
             const FileSizeLimit full(150000);
             backups.TumunuYedekleOto();
         },
         kOtoYedekler, kTarihOtoYil, path(QStringLiteral("Oto"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("Yedek dosyası yazılamadı: ")))
                << error.what();
        }
        EXPECT_TRUE(dialogs().messages().isEmpty());
        // Nothing is remembered after a failure. In the automatic case the key checked is the year
        // of the last automatic backup, so a failed one leaves the backup still due.
        EXPECT_EQ(setting(c.section, c.key), QString());
    }
    EXPECT_EQ(folderEntries(path(QStringLiteral("Oto"))), QStringList());
    // A pair or nothing: the cash books' archive goes when its companion cannot be written.
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))),
              QStringList{QStringLiteral("Tumu.zipGen")});
}

namespace {

// Another copy of the program saving: its own connection to a cash book, storing movements
// on random days, a few to a transaction, until it is stopped.
class OtherCopySaving {
public:
    // thread_ is declared last, so every other member is already built when the thread starts
    // running run().
    explicit OtherCopySaving(const QString& file) : file_(file), thread_([this] { run(); }) {}
    // Joining before destruction is required, because destroying a std::thread that is still
    // joinable calls std::terminate.
    ~OtherCopySaving() { stop(); }
    // Stops it and waits for its last save to end.
    void stop()
    {
        // The loop checks stop_ only between transactions, so stop() returns after the current
        // transaction has committed or failed.
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    int saves() const { return saves_; }
    // Read after stop(): why it stopped saving, if it failed.
    QString failure() const { return failure_; }

private:
    void run()
    {
        const QString name = QStringLiteral("baska-kopya");
        {
            // The connection is made and used only inside this thread under its own name, as Qt
            // requires for a QSqlDatabase.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file_);
            // A 60-second busy timeout makes the writer wait while the backup holds the file
            // instead of failing at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
            if (!db.open()) {
                failure_ = db.lastError().text();
                return;
            }
            QSqlQuery q(db);
            // With the rollback journal instead of WAL, each commit writes straight into the file
            // the backup copies, which is the case the test must cover.
            q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            // A fixed seed gives the same days and amounts on every run.
            QRandomGenerator random(20210503);
            while (!stop_ && failure_.isEmpty()) {
                // BEGIN IMMEDIATE takes the write lock up front, so the eight inserts cannot fail
                // halfway on a lock upgrade.
                bool ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                for (int i = 0; ok && i < 8; ++i) {
                    q.prepare(QStringLiteral(
                        "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, doviz_kuru, "
                        "aciklama) VALUES (?, 'TL', ?, 1, 'baska kopya')"));
                    q.addBindValue(
                        QDate(2021, 1, 1).addDays(random.bounded(365)).toString(Qt::ISODate));
                    q.addBindValue(random.bounded(1, 100000) / 100.0);
                    ok = q.exec();
                }
                if (!ok || !q.exec(QStringLiteral("COMMIT"))) {
                    failure_ = q.lastError().text();
                }
                // Counted once per round. A round that set failure_ is the last, because the loop
                // condition checks it.
                ++saves_;
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString file_;
    std::atomic<bool> stop_{false};
    std::atomic<int> saves_{0};
    // Written only by the thread. The join in stop() orders that write before any read.
    QString failure_;
    std::thread thread_;
};

}  // namespace

TEST_F(BackupsTest, ABackupTakenWhileAnotherCopySavesRestoresToAWholeBook)
{
    // A book of some megabytes, so that archiving it takes a while.
    addBook(QStringLiteral("K012021.mdb"));
    // 15000 movements with days spread over the year by i * 7919 % 365, and amounts from 0.00 to
    // 99.72 from i % 9973, make a book large enough that archiving it takes time.
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 15000) INSERT INTO nakit (islem_tarihi, doviz_cinsi, "
                            "borc_tutar, doviz_kuru, aciklama) SELECT date('2021-01-01', "
                            "'+' || (i * 7919 % 365) || ' days'), 'TL', (i % 9973) / 100.0, 1, "
                            "'hareket ' || hex(randomblob(40)) FROM n")});
    // Three rounds, because whether the writer and the backup overlap depends on timing.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const QString archive = path(QStringLiteral("Yedek/Tumu%1.zip").arg(round));
        int savesDuring = 0;
        {
            OtherCopySaving other(path(QStringLiteral("Data/K012021.mdb")));
            // Waits up to 2000 × 5 ms, that is 10 seconds, for three saves, so the writer is
            // already busy when the backup starts.
            for (int waited = 0; other.saves() < 3 && waited < 2000; ++waited) {
                QThread::msleep(5);
            }
            const int before = other.saves();
            backUpAll(QFileInfo(archive).fileName());
            // At least one save during the backup proves that the two overlapped; otherwise the
            // round tests nothing.
            savesDuring = other.saves() - before;
            other.stop();
            ASSERT_EQ(other.failure(), QString());
        }
        EXPECT_GT(savesDuring, 0);

        // Restored elsewhere, the book is whole and its per-day totals are its movements'.
        QTemporaryDir restored;
        ZipArchive(archive).extractAll(restored.path());
        const QString book = restored.filePath(QStringLiteral("K012021.mdb"));
        EXPECT_EQ(integrityProblems(book), QStringList());
        EXPECT_EQ(daysDifferingFromMovements(book), 0);
    }
}

TEST_F(BackupsTest, ADatabaseThatIsNotWholeStopsTheBackupBeforeAnyArchive)
{
    addBook(QStringLiteral("K012021.mdb"));
    // 3000 rows make the book span many pages, so its first half is a real database header cut off
    // in the middle.
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 3000) INSERT INTO nakit (islem_tarihi, aciklama) SELECT "
                            "'2021-02-01', hex(randomblob(60)) FROM n")});
    const QByteArray whole = readAll(path(QStringLiteral("Data/K012021.mdb")));
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"not a database", QByteArray("bu bir veritabanı değil").repeated(100)},
        {"cut in half", whole.left(whole.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten in each case, and the expected error names it.
        writeAll(path(QStringLiteral("Data/K022021.mdb")), c.content);
        dialogs().clear();
        dialogs().choosePath(path(QStringLiteral("Yedek/Tumu.zip")));
        try {
            backups.TumunuYedekle();
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text().startsWith(
                QStringLiteral("K022021.mdb veritabanı yedeklenemedi; yedek alınmadı.\n\r")))
                << error.what();
        }
        EXPECT_TRUE(dialogs().messages().isEmpty());
        EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))), QStringList());
        EXPECT_EQ(setting(kTumYedekler, kSonTumYedek), QString());
        // The damaged file is left byte for byte as it was; the backup does not repair or replace
        // it.
        EXPECT_EQ(readAll(path(QStringLiteral("Data/K022021.mdb"))), c.content);
    }
}

TEST_F(BackupsTest, TheAutomaticBackupWritesThePairIntoTheStoredFolder)
{
    addBook(QStringLiteral("K012021.mdb"));
    QTemporaryDir elsewhere;
    // The stored folder with and without a trailing slash must give the same archive path.
    for (const QString& folder : {elsewhere.path(), elsewhere.path() + QLatin1Char('/')}) {
        SCOPED_TRACE(folder.toStdString());
        backupSettingsFile().write(kOtoYedekler, kSonOtoYedek, folder);
        EXPECT_TRUE(backups.TumunuYedekleOto());
        // The automatic archive has its own prefix followed by the clock's date.
        const QString archive = elsewhere.filePath(QStringLiteral("NorvaneKasa_2021_05_03.zip"));
        EXPECT_EQ(folderEntries(elsewhere.path()),
                  (QStringList{QStringLiteral("NorvaneKasa_2021_05_03.zip"),
                               QStringLiteral("NorvaneKasa_2021_05_03.zipGen")}));
        EXPECT_EQ(archiveNames(archive), QStringList{QStringLiteral("K012021.mdb")});
        EXPECT_TRUE(unzipAccepts(archive));
        EXPECT_TRUE(unzipAccepts(archive + QStringLiteral("Gen")));
        // The date of the last automatic backup is stored as three keys without leading zeros, and
        // loading reads them back as one date.
        EXPECT_EQ(setting(kOtoYedekler, kTarihOtoGun), QStringLiteral("3"));
        EXPECT_EQ(setting(kOtoYedekler, kTarihOtoAy), QStringLiteral("5"));
        EXPECT_EQ(setting(kOtoYedekler, kTarihOtoYil), QStringLiteral("2021"));
        EXPECT_EQ(loadAutoBackupSettings().lastBackup, QDate(2021, 5, 3));
        EXPECT_TRUE(dialogs().shown().empty());  // no message on success
        // Both files are removed, so the next round's folder listing again shows only the new
        // pair.
        QFile::remove(archive);
        QFile::remove(archive + QStringLiteral("Gen"));
    }
}

TEST_F(BackupsTest, TheAutomaticBackupIntoAMissingFolderSaysSoAndKeepsTheDate)
{
    for (const QString& folder :
         {QString(), path(QStringLiteral("YokKlasor")), path(QStringLiteral("Kasa.mdb"))}) {
        SCOPED_TRACE(folder.toStdString());
        dialogs().clear();
        backupSettingsFile().write(kOtoYedekler, kSonOtoYedek, folder);
        EXPECT_FALSE(backups.TumunuYedekleOto());
        EXPECT_EQ(dialogs().messages(),
                  QStringList{QStringLiteral("Otomatik yedekleme klasörü bulunamadığından\n\r"
                                             "otomatik yedekleme işlemi başarısız oldu!\n\r"
                                             "Otomatik yedekleme adresini kontrol edin.")});
        EXPECT_EQ(dialogs().last()->title, QStringLiteral("Norvane Tamevo"));
        EXPECT_EQ(setting(kOtoYedekler, kTarihOtoYil), QString());
    }
    // A failed automatic backup does not create the folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("YokKlasor"))));
}

TEST_F(BackupsTest, ASingleRestoreAsksKeepsWhatItReplacesAndSaysWhatItDid)
{
    addBook(QStringLiteral("K012021.mdb"));
    addBook(QStringLiteral("K012022.mdb"));
    addBook(QStringLiteral("K022021.mdb"));
    const QString archive = path(QStringLiteral("Yedek/K01.ydk"));
    dialogs().choosePath(archive);
    // Two seconds are taken off the start because the message gives the time only to the minute.
    // The check below allows further slack for that.
    const QDateTime backupStarted = QDateTime::currentDateTime().addSecs(-2);
    backups.TekKasaYedekle(QStringLiteral("K01"));
    const QDateTime backupEnded = QDateTime::currentDateTime();
    const QByteArray backedUp = archivedBytes(archive, QStringLiteral("K012021.mdb"));
    // The day's work after the backup, in the book and in another book.
    for (const QString& book :
         {QStringLiteral("Data/K012021.mdb"), QStringLiteral("Data/K022021.mdb")}) {
        execute(book, {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('sonra')")});
    }
    const QByteArray typed = readAll(path(QStringLiteral("Data/K012021.mdb")));
    const QByteArray otherBook = readAll(path(QStringLiteral("Data/K022021.mdb")));

    // "Hayır", or no archive chosen after "Evet": nothing changes and no copy is kept.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        dialogs().clear();
        dialogs().answer(answer);
        if (answer == Answer::Yes) {
            // After Yes, an empty path cancels the open dialog.
            dialogs().choosePath({});
        }
        EXPECT_FALSE(backups.TekKasaGeriYukle());
        EXPECT_EQ(dialogs().questions(), QStringList{kRestoreWarning});
        EXPECT_EQ(shown(0).title, QStringLiteral("Norvane Tamevo Programı"));
        EXPECT_EQ(shown(0).icon, Dialogs::Icon::Warning);
        // No is the preselected answer, so pressing Enter does not start a restore.
        EXPECT_EQ(shown(0).defaultAnswer, Answer::No);
        // After No only the warning is shown; after Yes the open dialog follows it.
        EXPECT_EQ(dialogs().shown().size(), answer == Answer::Yes ? 2u : 1u);
        EXPECT_EQ(readAll(path(QStringLiteral("Data/K012021.mdb"))), typed);
        EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))),
                  QStringList{QStringLiteral("K01.ydk")});
    }
    // The open dialog as it was.
    EXPECT_EQ(shown(1).kind, QStringLiteral("open"));
    EXPECT_EQ(shown(1).title, QStringLiteral("Norvane Tamevo Yedek"));
    // The open dialog starts in Yedek/ with a trailing slash.
    EXPECT_EQ(shown(1).text, path(QStringLiteral("Yedek/")));
    EXPECT_EQ(shown(1).filter, QStringLiteral("Yedek (*.ydk)"));

    dialogs().clear();
    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TekKasaGeriYukle());
    EXPECT_EQ(readAll(path(QStringLiteral("Data/K012021.mdb"))), backedUp);
    EXPECT_EQ(readAll(path(QStringLiteral("Data/K022021.mdb"))), otherBook);
    EXPECT_TRUE(session.generalConnection.isOpen());
    // The restore leaves the general connection open and does not open any book.
    EXPECT_FALSE(session.kasaConnection.isOpen());  // no book was entered

    // What it replaced is kept as a single backup, with the work typed after the backup.
    const QString kept =
        path(QStringLiteral("Yedek/K01_GeriYuklemeOncesi_2021_05_03_14_30_00.ydk"));
    EXPECT_EQ(archiveNames(kept),
              (QStringList{QStringLiteral("K012021.mdb"), QStringLiteral("K012022.mdb")}));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Acilan"))));
    ZipArchive(kept).extractAll(path(QStringLiteral("Acilan")));
    EXPECT_EQ(queryValue(QStringLiteral("Acilan/K012021.mdb"),
                         QStringLiteral("SELECT count(*) FROM nakit WHERE aciklama = 'sonra'")),
              QVariant(1));

    // The message names the book, its years, the backup's moment and the copy.
    ASSERT_EQ(dialogs().messages().size(), 1);
    // The program's messages break lines with "\n\r", so splitting on it gives the six lines
    // checked below.
    const QStringList lines = dialogs().messages().first().split(QStringLiteral("\n\r"));
    ASSERT_EQ(lines.size(), 6) << dialogs().messages().first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("\"K01\" kodlu firmanın geri yükleme işlemi"));
    EXPECT_EQ(lines[1], QStringLiteral("başarılı bir şekilde gerçekleştirildi."));
    EXPECT_EQ(lines[2], QStringLiteral("Geri yüklenen yıllar: 2021, 2022"));
    ASSERT_TRUE(lines[3].startsWith(QStringLiteral("Yedeğin tarihi: ")));
    const QDateTime backupTime =
        QDateTime::fromString(lines[3].mid(16), QStringLiteral("dd.MM.yyyy HH:mm"));
    // The minutes-only time can fall up to 59 seconds before the real start, hence 60 seconds of
    // slack on that side.
    EXPECT_GE(backupTime.addSecs(60), backupStarted) << lines[3].toStdString();
    EXPECT_LE(backupTime, backupEnded) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("Geri yüklemeden önceki bilgilerin yedeği:"));
    EXPECT_EQ(lines[5], QDir::toNativeSeparators(kept));

    // The same command restores the copy, and keeps what that replaces under a name of its own.
    dialogs().clear();
    dialogs().answer(Answer::Yes);
    dialogs().choosePath(kept);
    EXPECT_TRUE(backups.TekKasaGeriYukle());
    EXPECT_EQ(queryValue(QStringLiteral("Data/K012021.mdb"),
                         QStringLiteral("SELECT count(*) FROM nakit WHERE aciklama = 'sonra'")),
              QVariant(1));
    EXPECT_TRUE(QFile::exists(kept));
    // The clock is fixed, so the second kept copy would get the same name; _2 is added instead of
    // overwriting the first.
    EXPECT_TRUE(dialogs().messages().first().endsWith(QDir::toNativeSeparators(
        path(QStringLiteral("Yedek/K01_GeriYuklemeOncesi_2021_05_03_14_30_00_2.ydk")))));
}

// A restore stopped by a damaged archive, one without a database, or by a file that cannot be
// put in place after others were, leaves every database of the book as it was; the year open
// meanwhile is let go of only around the replacement and reads on after it, the backup's figures
// once it went through.
TEST_F(BackupsTest, ASingleRestoreOverTheOpenYearIsWholeOrNothing)
{
    addBook(QStringLiteral("K012021.mdb"));
    addBook(QStringLiteral("K012022.mdb"));
    const QString archive = path(QStringLiteral("Yedek/K01.ydk"));
    dialogs().choosePath(archive);
    backups.TekKasaYedekle(QStringLiteral("K01"));
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('sonra')")});
    // Opens year 2021 of K01 in the ledger connection, so the restore has to release that file
    // while it replaces it.
    session.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), std::nullopt);
    QStringList told;
    // The first handler is called before the open year is released and the second after. The
    // second also checks that the ledger connection is already open again when it is called.
    backups.setOpenYearHandlers([&] { told << QStringLiteral("bırak"); },
                                [&] {
                                    told << QStringLiteral("göster");
                                    EXPECT_TRUE(session.kasaConnection.isOpen());
                                });
    const auto movementsOfOpenYear = [&] {
        QSqlQuery query(session.kasaConnection.database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT group_concat(aciklama) FROM nakit")));
        return query.next() ? query.value(0).toString() : QString();
    };
    const QByteArray before = readAll(path(QStringLiteral("Data/K012021.mdb")));
    const QByteArray whole = readAll(archive);
    const QString damaged = path(QStringLiteral("Yedek/Kesik.ydk"));
    // Cutting 30 bytes removes the end record a zip reader needs, so the archive cannot be read at
    // all.
    writeAll(damaged, whole.left(whole.size() - 30));
    const QString empty = path(QStringLiteral("Yedek/Bos.ydk"));
    ZipArchive(empty).writeFiles({});

    const struct {
        const char* name;
        QString archive;
        std::function<void()> standInTheWay;
        QString error;
        QStringList told;
    } cases[] = {
        {"damaged archive", damaged, [] {}, QDir::toNativeSeparators(damaged), {}},
        {"no database in it", empty, [] {}, kNothingToRestore, {}},
        {"the second year cannot be put in place",
         archive,
         [&] {
             QFile::remove(path(QStringLiteral("Data/K012022.mdb")));
             // A non-empty folder now stands where the second year's file was, so that file cannot
             // be put in place after the first already was. The obstacle stays for the cases after
             // it.
             QDir().mkpath(path(QStringLiteral("Data/K012022.mdb/icerik")));
         },
         QStringLiteral("K012022.mdb"),
         {QStringLiteral("bırak"), QStringLiteral("göster")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        c.standInTheWay();
        const QStringList dataEntries = folderEntries(path(QStringLiteral("Data")));
        dialogs().clear();
        dialogs().answer(Answer::Yes);
        dialogs().choosePath(c.archive);
        try {
            backups.TekKasaGeriYukle();
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            // The error text names the damaged archive, the missing content, or the file that
            // could not be put in place.
            EXPECT_TRUE(error.text().contains(c.error)) << error.what();
        }
        EXPECT_TRUE(dialogs().messages().isEmpty());
        EXPECT_EQ(readAll(path(QStringLiteral("Data/K012021.mdb"))), before);
        EXPECT_EQ(folderEntries(path(QStringLiteral("Data"))), dataEntries);
        // Only the third case releases and reopens the year. The first two fail while reading the
        // archive, before the year is touched.
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(session.kasaConnection.isOpen());
        // The open year still shows the template row and the row added after the backup.
        EXPECT_EQ(movementsOfOpenYear(), QStringLiteral("K012021.mdb,sonra"));
    }
    // The archive is read before any copy is kept; the failure after the copy keeps it.
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))),
              (QStringList{QStringLiteral("Bos.ydk"), QStringLiteral("K01.ydk"),
                           QStringLiteral("K01_GeriYuklemeOncesi_2021_05_03_14_30_00.ydk"),
                           QStringLiteral("Kesik.ydk")}));

    QDir(path(QStringLiteral("Data/K012022.mdb"))).removeRecursively();
    told.clear();
    dialogs().clear();
    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TekKasaGeriYukle());
    EXPECT_EQ(told, (QStringList{QStringLiteral("bırak"), QStringLiteral("göster")}));
    // After the successful restore the open year shows only the backed-up row.
    EXPECT_EQ(movementsOfOpenYear(), QStringLiteral("K012021.mdb"));
}

// A database damaged beyond a copy of its pages is replaced all the same: the copy kept of it
// holds its bytes as they were.
TEST_F(BackupsTest, ASingleRestoreReplacesADamagedDatabaseAndKeepsItAsItWas)
{
    addBook(QStringLiteral("K012021.mdb"));
    const QString archive = path(QStringLiteral("Yedek/K01.ydk"));
    dialogs().choosePath(archive);
    backups.TekKasaYedekle(QStringLiteral("K01"));
    const QByteArray damaged = QByteArray("bozuk sayfalar ").repeated(300);
    writeAll(path(QStringLiteral("Data/K012021.mdb")), damaged);

    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TekKasaGeriYukle());
    EXPECT_EQ(readAll(path(QStringLiteral("Data/K012021.mdb"))),
              archivedBytes(archive, QStringLiteral("K012021.mdb")));
    EXPECT_EQ(
        archivedBytes(path(QStringLiteral("Yedek/K01_GeriYuklemeOncesi_2021_05_03_14_30_00.ydk")),
                      QStringLiteral("K012021.mdb")),
        damaged);
}

TEST_F(BackupsTest, ARestoreOfAllGivesBackBothFoldersWithTheConnectionsOpenedAgain)
{
    registerBook(QStringLiteral("K01"));
    addBook(QStringLiteral("K012021.mdb"));
    const QString archive = backUpAll(QStringLiteral("Tumu.zip"));
    const QStringList files{QStringLiteral("Data/K012021.mdb"), QStringLiteral("AnaData/Genel.mdb"),
                            QStringLiteral("AnaData/Kasa.mdb")};
    QList<QByteArray> backedUp;
    for (const QString& file : files) {
        // Books are read from the archive and general databases from its companion.
        backedUp << archivedBytes(
            file.startsWith(QLatin1String("Data/")) ? archive : archive + QStringLiteral("Gen"),
            QFileInfo(file).fileName());
    }
    registerBook(QStringLiteral("K02"));
    execute(files[0], {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('sonra')")});
    addBook(QStringLiteral("K022021.mdb"));  // not in the backup: stays
    session.FirmaTakip.open();
    // Two registered books before the restore, against one in the backup.
    ASSERT_EQ(session.FirmaTakip.recordCount(), 2);

    QTemporaryDir elsewhere;
    // The current directory is moved away, so the restore has to find its files from the program
    // folder, and must leave the current directory where it is.
    QDir::setCurrent(elsewhere.path());
    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TumFirmalarGeriYukle());

    // Unlike a single restore, a successful restore of all shows no message afterwards.
    ASSERT_EQ(dialogs().shown().size(), 2u);  // no message after
    EXPECT_EQ(shown(0).kind, QStringLiteral("question"));
    EXPECT_EQ(shown(0).title, QStringLiteral("Norvane Tamevo Programı"));
    EXPECT_EQ(shown(0).text,
              QStringLiteral("Yedekten yükleme sonucu halihazırda mevcut bilgiler silinecek ve\n\r"
                             "yedek alınan bilgiler yüklenecektir. Hali hazırda bilgilere bir "
                             "daha\n\rulaşmanız mümkün olmayacaktır! İşleme devam edecekmisiniz?"));
    EXPECT_EQ(shown(1).title, QStringLiteral("Norvane Yedek"));
    EXPECT_EQ(shown(1).text, path(QStringLiteral("Yedek")));  // the remembered folder
    EXPECT_EQ(shown(1).filter, QStringLiteral("Yedek (*.zip)"));
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(readAll(path(files[i])), backedUp[i]) << files[i].toStdString();
    }
    // The restore puts back the files in the archive and does not delete books that are not in it.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Data/K022021.mdb"))));
    EXPECT_TRUE(session.generalConnection.isOpen());
    EXPECT_FALSE(session.kasaConnection.isOpen());  // no book was entered
    ASSERT_TRUE(session.FirmaTakip.isOpen());
    // The registry as it was backed up, read through the connection opened again.
    EXPECT_EQ(session.FirmaTakip.recordCount(), 1);
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).absolutePath());
}

// A backup and a restore show their progress with the file they are on; only the backup may
// be stopped.
TEST_F(BackupsTest, BackupsAndRestoresShowTheFileTheyAreOn)
{
    addBook(QStringLiteral("K012021.mdb"));
    addBook(QStringLiteral("K022021.mdb"));
    const QString archive = backUpAll(QStringLiteral("Tumu.zip"));
    ASSERT_EQ(dialogs().progresses().size(), 1u);
    const auto& backup = dialogs().progresses()[0];
    EXPECT_EQ(backup.title, QStringLiteral("Yedek Alınıyor"));
    EXPECT_TRUE(backup.cancellable);
    // A copy of each of the four databases, then the two archives written.
    EXPECT_GE(backup.reports, 6);
    EXPECT_EQ(backup.lastStep, QStringLiteral("Tumu.zipGen yazılıyor"));

    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TumFirmalarGeriYukle());
    ASSERT_EQ(dialogs().progresses().size(), 2u);
    const auto& restore = dialogs().progresses()[1];
    EXPECT_EQ(restore.title, QStringLiteral("Yedekten Geri Yükleniyor"));
    // Only the backup can be cancelled; a restore already started cannot be stopped.
    EXPECT_FALSE(restore.cancellable);
    // Each database unpacked and checked, then all put in place.
    EXPECT_EQ(restore.reports, 4 * 2 + 1);
    EXPECT_EQ(restore.lastStep, QStringLiteral("Dosyalar yerine konuyor"));
}

// A backup stopped by the user, while it copies the databases or while it writes an archive,
// leaves no archive, no remembered folder and no message.
TEST_F(BackupsTest, AStoppedBackupLeavesNoArchive)
{
    addBook(QStringLiteral("K012021.mdb"));
    addBook(QStringLiteral("K022021.mdb"));
    // Pictures that do not compress, so that writing the archive takes many reports.
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < 40) INSERT INTO resimnakit (resim) SELECT randomblob(50000) FROM "
                            "n")});
    const QString archive = path(QStringLiteral("Yedek/Tumu.zip"));
    const struct {
        const char* name;
        // The number of the progress report at which the scripted dialog presses cancel.
        int cancelAt;
    } cases[] = {
        {"copying the first database", 1},
        {"copying the general database", 3},
        {"writing the archive", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        dialogs().choosePath(archive);
        dialogs().cancelNextProgressAt(c.cancelAt);
        // Cancelling arrives as the Progress::OperationCancelled exception and not as a false
        // return.
        EXPECT_THROW(backups.TumunuYedekle(), Progress::OperationCancelled);
        EXPECT_TRUE(dialogs().progresses().back().cancelled);
        EXPECT_TRUE(dialogs().messages().isEmpty());
        EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))), QStringList());
        EXPECT_EQ(setting(kTumYedekler, kSonTumYedek), QString());
    }
}

TEST_F(BackupsTest, ARestoreOfAllAnsweredNoTouchesNothing)
{
    registerBook(QStringLiteral("K01"));
    session.FirmaTakip.open();
    // An unsaved edit in the registry, which a restore that went ahead would lose.
    session.FirmaTakip.setValue(QStringLiteral("firma_unvani_1"), QStringLiteral("Yazılıyor"));
    const QByteArray genel = readAll(path(QStringLiteral("AnaData/Genel.mdb")));

    dialogs().answer(Answer::No);
    EXPECT_FALSE(backups.TumFirmalarGeriYukle());
    EXPECT_EQ(dialogs().shown().size(), 1u);  // the question only
    // Answering No leaves the dataset in Edit with the typed value, so nothing was closed or saved
    // before the question.
    EXPECT_EQ(session.FirmaTakip.state(), DatasetState::Edit);
    EXPECT_EQ(session.FirmaTakip.value(QStringLiteral("firma_unvani_1")),
              QVariant(QStringLiteral("Yazılıyor")));
    EXPECT_TRUE(session.generalConnection.isOpen());
    EXPECT_FALSE(session.kasaConnection.isOpen());  // no book was entered
    EXPECT_EQ(readAll(path(QStringLiteral("AnaData/Genel.mdb"))), genel);
}

TEST_F(BackupsTest, TheRestoreOfAllStartsInTheRememberedFolder)
{
    const struct {
        QString sonTum;
        QString sonOto;
        QString start;
    } cases[] = {
        {QStringLiteral("/arsiv/tum"), QStringLiteral("/arsiv/oto"), QStringLiteral("/arsiv/tum")},
        {QStringLiteral("x"), QStringLiteral("/arsiv/oto"), QStringLiteral("/arsiv/oto")},
        {QString(), QStringLiteral("y"), path(QStringLiteral("Yedek/"))},
    };
    for (const auto& c : cases) {
        dialogs().clear();
        backupSettingsFile().write(kTumYedekler, kSonTumYedek, c.sonTum);
        backupSettingsFile().write(kOtoYedekler, kSonOtoYedek, c.sonOto);
        dialogs().answer(Answer::Yes);
        dialogs().choosePath({});
        EXPECT_FALSE(backups.TumFirmalarGeriYukle());
        // The restore's open dialog is the second one shown, after the warning.
        EXPECT_EQ(shown(1).text, c.start);
        EXPECT_TRUE(session.generalConnection.isOpen());
    }
}

TEST_F(BackupsTest, ARestoreOfAllWithoutItsCompanionSaysTheGeneralDatabasesStayed)
{
    addBook(QStringLiteral("K012021.mdb"));
    const QString archive = backUpAll(QStringLiteral("Tumu.zip"));
    const QByteArray book = archivedBytes(archive, QStringLiteral("K012021.mdb"));
    // Only the companion, which holds the general databases, is removed.
    QFile::remove(archive + QStringLiteral("Gen"));
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('sonra')")});
    registerBook(QStringLiteral("K02"));
    const QByteArray genel = readAll(path(QStringLiteral("AnaData/Genel.mdb")));

    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TumFirmalarGeriYukle());
    EXPECT_EQ(readAll(path(QStringLiteral("Data/K012021.mdb"))), book);
    // The general database keeps the K02 registration made after the backup, and the message names
    // the missing companion.
    EXPECT_EQ(readAll(path(QStringLiteral("AnaData/Genel.mdb"))), genel);
    EXPECT_EQ(dialogs().messages(),
              QStringList{archive + QStringLiteral("Gen dosyası bulunamadığından\n\rgenel "
                                                   "bilgiler geri yüklenmedi.")});
    EXPECT_TRUE(session.generalConnection.isOpen());
    EXPECT_TRUE(session.FirmaTakip.isOpen());
}

TEST_F(BackupsTest, ARestoreOfAllFromADamagedPairChangesNoDatabase)
{
    addBook(QStringLiteral("K012021.mdb"));
    const QString archive = backUpAll(QStringLiteral("Tumu.zip"));
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('sonra')")});
    registerBook(QStringLiteral("K02"));
    // The book is open in the ledger while the restore fails.
    session.kasaConnection.setConnectionString(BaglantiMetni(QStringLiteral("Data\\K012021.mdb")));
    session.kasaConnection.open();
    const QByteArray book = readAll(path(QStringLiteral("Data/K012021.mdb")));
    const QByteArray genel = readAll(path(QStringLiteral("AnaData/Genel.mdb")));

    // Each archive of the pair is damaged in turn and restored whole afterwards, so each round
    // fails on one file only.
    for (const QString& damaged : {archive, archive + QStringLiteral("Gen")}) {
        SCOPED_TRACE(damaged.toStdString());
        const QByteArray whole = readAll(damaged);
        writeAll(damaged, whole.left(whole.size() - 30));
        const QString error = failingRestoreOfAll(archive);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(damaged))) << error.toStdString();
        EXPECT_EQ(readAll(path(QStringLiteral("Data/K012021.mdb"))), book);
        EXPECT_EQ(readAll(path(QStringLiteral("AnaData/Genel.mdb"))), genel);
        EXPECT_EQ(folderEntries(path(QStringLiteral("Data"))),
                  QStringList{QStringLiteral("K012021.mdb")});
        EXPECT_TRUE(session.generalConnection.isOpen());
        // A restore that fails leaves every connection open, including the ledger on the book.
        EXPECT_TRUE(session.kasaConnection.isOpen());
        EXPECT_TRUE(session.FirmaTakip.isOpen());
        // The archive is restored whole, so the next round only damages its partner.
        writeAll(damaged, whole);
    }
}

TEST(BackupSettingsTest, TheDueTestCountsWholeDaysFromMidnightOfTheLastBackup)
{
    const QDate may1(2021, 5, 1);
    const struct {
        bool enabled;
        const char* dayCount;
        QDateTime now;
        bool due;
    } cases[] = {
        {true, "7", QDateTime(QDate(2021, 5, 7), QTime(23, 59, 59)), false},
        {true, "7", QDateTime(QDate(2021, 5, 8), QTime(0, 0)), true},
        {true, "7", QDateTime(QDate(2021, 6, 20), QTime(9, 0)), true},
        {true, "7", QDateTime(QDate(2021, 4, 30), QTime(9, 0)), false},
        {true, "0", QDateTime(may1, QTime(0, 0)), true},
        {true, "", QDateTime(may1, QTime(0, 0)), true},
        {true, "gün", QDateTime(may1, QTime(0, 0)), true},
        {true, "1a0", QDateTime(QDate(2021, 5, 10), QTime(23, 0)), false},
        {true, "1a0", QDateTime(QDate(2021, 5, 11), QTime(0, 0)), true},
        {false, "0", QDateTime(QDate(2021, 6, 20), QTime(9, 0)), false},
    };
    for (const auto& c : cases) {
        // The fields in order: no folder, the day count as text, whether automatic backups are on,
        // and the last backup's date.
        const AutoBackupSettings settings{{}, QString::fromUtf8(c.dayCount), c.enabled, may1};
        EXPECT_EQ(isAutomaticBackupDue(settings, c.now), c.due)
            << c.dayCount << " " << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(BackupsTest, ThePanelSettingsAreReadWithTheirDefaults)
{
    const AutoBackupSettings fresh = loadAutoBackupSettings();
    EXPECT_EQ(fresh.folder, path(QStringLiteral("Yedek/")));
    EXPECT_EQ(fresh.dayCount, QStringLiteral("7"));
    EXPECT_FALSE(fresh.enabled);
    // With no settings stored the defaults are Yedek/, 7 days, off, and 1 January 2012.
    EXPECT_EQ(fresh.lastBackup, QDate(2012, 1, 1));

    const struct {
        const char* folder;
        const char* dayCount;
        const char* on;
        const char* day;
        const char* month;
        const char* year;
        QString shownFolder;
        QString shownCount;
        bool enabled;
        QDate date;
    } cases[] = {
        {"/yedek", "14", "1", "3", "5", "2021", QStringLiteral("/yedek"), QStringLiteral("14"),
         true, QDate(2021, 5, 3)},
        {"/y", "0", "2", "03", "05", "2021.", path(QStringLiteral("Yedek/")), QStringLiteral("0"),
         false, QDate(2021, 5, 3)},
        {"", "", "11", "1", "1", "1971", path(QStringLiteral("Yedek/")), QStringLiteral("7"), false,
         QDate(1971, 1, 1)},
        {"abc", "7", "1", "31", "2", "2021", QStringLiteral("abc"), QStringLiteral("7"), true,
         QDate(2012, 1, 1)},
        {"abc", "7", "1", "1", "1", "2050", QStringLiteral("abc"), QStringLiteral("7"), true,
         QDate(2012, 1, 1)},
        {"abc", "7", "1", "1", "13", "2021", QStringLiteral("abc"), QStringLiteral("7"), true,
         QDate(2012, 1, 1)},
        {"abc", "7", "1", "", "", "", QStringLiteral("abc"), QStringLiteral("7"), true,
         QDate(2012, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const IniFile file = backupSettingsFile();
        file.write(kOtoYedekler, kSonOtoYedek, QString::fromUtf8(c.folder));
        file.write(kOtoYedekler, kYedekGun, QString::fromUtf8(c.dayCount));
        file.write(kOtoYedekler, kYedekAl, QString::fromUtf8(c.on));
        file.write(kOtoYedekler, kTarihOtoGun, QString::fromUtf8(c.day));
        file.write(kOtoYedekler, kTarihOtoAy, QString::fromUtf8(c.month));
        file.write(kOtoYedekler, kTarihOtoYil, QString::fromUtf8(c.year));
        const AutoBackupSettings loaded = loadAutoBackupSettings();
        EXPECT_EQ(loaded.folder, c.shownFolder);
        EXPECT_EQ(loaded.dayCount, c.shownCount);
        EXPECT_EQ(loaded.enabled, c.enabled);
        EXPECT_EQ(loaded.lastBackup, c.date);
    }
}

TEST_F(BackupsTest, ARestoredDatabaseDropsTheJournalOfTheFileItReplaced)
{
    addBook(QStringLiteral("K012021.mdb"));
    const QString file = QStringLiteral("Data/K012021.mdb");
    const QString text = QStringLiteral("Hareket açıklaması ").repeated(8);
    QStringList rows;
    // 400 long rows give the book enough pages that the half-finished save below changes many of
    // them.
    for (int i = 0; i < 400; ++i) {
        rows << QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('%1 %2')").arg(text).arg(i);
    }
    execute(file, rows);
    const QString archive = path(QStringLiteral("Yedek/K01.ydk"));
    dialogs().choosePath(archive);
    backups.TekKasaYedekle(QStringLiteral("K01"));
    const QByteArray backedUp = archivedBytes(archive, QStringLiteral("K012021.mdb"));
    // Saved after the backup, then a save that stopped halfway.
    execute(file, {QStringLiteral("UPDATE nakit SET aciklama = 'sonra'")});
    // A hot journal now sits beside the book. If the restore left it there, SQLite would play its
    // pages back into the restored file the next time the file is opened.
    leaveHotJournal(file);

    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    EXPECT_TRUE(backups.TekKasaGeriYukle());
    EXPECT_FALSE(QFile::exists(path(file + QStringLiteral("-journal"))));
    EXPECT_EQ(
        queryValue(file, QStringLiteral("SELECT count(*) FROM nakit WHERE aciklama = 'sonra'")),
        QVariant(0));
    // The restored file is the archived one byte for byte, and the count of 'sonra' rows shows
    // that no journal was played back into it.
    EXPECT_EQ(readAll(path(file)), backedUp);
}

TEST_F(BackupsTest, AnArchivedFileThatIsNotASoundDatabaseIsRefusedAndNothingChanges)
{
    addBook(QStringLiteral("K012021.mdb"));
    const QString book = QStringLiteral("Data/K012021.mdb");
    // 300 rows of sixty stars and a number, enough pages for the overwrite in the middle to hit
    // movement pages.
    execute(book, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 300) INSERT INTO nakit (aciklama) "
                                  "SELECT printf('%.60c satır %d', '*', i) FROM n")});
    const QByteArray sound = readAll(path(book));
    QByteArray damaged = sound;
    // The pages of the movements overwritten in the middle: the header still says database.
    damaged.replace(damaged.size() / 2, 3000, QByteArray(3000, '\x7F'));

    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"not a database", QByteArray("Bu bir veritabanı değil. ").repeated(100)},
        {"empty", QByteArray()},
        {"damaged", damaged},
    };
    QTemporaryDir source;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(source.filePath(QStringLiteral("K012021.mdb")), c.content);
        const QString archive = path(QStringLiteral("Yedek/K01.ydk"));
        // The archive is rewritten for each case from the source folder holding the bad file.
        ZipArchive(archive).writeMatchingFiles(source.path(), QStringLiteral("*.mdb"));
        dialogs().clear();
        dialogs().answer(Answer::Yes);
        dialogs().choosePath(archive);
        dialogs().expectError(QStringLiteral("Yedekteki K012021.mdb geçerli bir veritabanı değil"));
        guarded([&] { backups.TekKasaGeriYukle(); });
        EXPECT_EQ(readAll(path(book)), sound);
        EXPECT_EQ(folderEntries(path(QStringLiteral("Data"))),
                  QStringList{QStringLiteral("K012021.mdb")});
        // Refused before anything was kept.
        EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))),
                  QStringList{QStringLiteral("K01.ydk")});
    }
    // The cash book opens as before.
    session.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), std::nullopt);
    // 301 is the template row plus the 300 inserted, so the book was left as it was.
    EXPECT_EQ(queryValue(book, QStringLiteral("SELECT count(*) FROM nakit")).toInt(), 301);
}

TEST_F(BackupsTest, ARestoreOfAllThatFailsHalfWayPutsBackWhatItReplaced)
{
    addBook(QStringLiteral("K012021.mdb"));
    // A second general database that a folder will stand in the way of at the restore.
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("AnaData/Kasa.mdb")),
                            path(QStringLiteral("AnaData/Ek.mdb"))));
    const QString archive = backUpAll(QStringLiteral("Tumu.zip"));
    execute(QStringLiteral("Data/K012021.mdb"),
            {QStringLiteral("INSERT INTO nakit (aciklama) VALUES ('sonra')")});
    // A hot journal beside the book, which the failed restore must also put back as it was.
    leaveHotJournal(QStringLiteral("Data/K012021.mdb"));
    registerBook(QStringLiteral("K02"));
    QFile::remove(path(QStringLiteral("AnaData/Ek.mdb")));
    // A folder with content stands in Ek.mdb's place, so the restore fails after some files were
    // already replaced.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("AnaData/Ek.mdb/icerik"))));
    const QStringList files{
        QStringLiteral("Data/K012021.mdb"), QStringLiteral("Data/K012021.mdb-journal"),
        QStringLiteral("AnaData/Genel.mdb"), QStringLiteral("AnaData/Kasa.mdb")};
    QList<QByteArray> before;
    for (const QString& file : files) {
        before << readAll(path(file));
    }
    const QStringList dataEntries = folderEntries(path(QStringLiteral("Data")));
    const QStringList generalEntries = folderEntries(path(QStringLiteral("AnaData")));

    const QString error = failingRestoreOfAll(archive);
    EXPECT_TRUE(error.contains(QStringLiteral("Ek.mdb"))) << error.toStdString();
    // The absence of the text for a file that could not be put back shows that every replaced file
    // was restored.
    EXPECT_FALSE(error.contains(QStringLiteral("geri konamadı"))) << error.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(readAll(path(files[i])), before[i]) << files[i].toStdString();
    }
    EXPECT_EQ(folderEntries(path(QStringLiteral("Data"))), dataEntries);
    EXPECT_EQ(folderEntries(path(QStringLiteral("AnaData"))), generalEntries);
    EXPECT_TRUE(session.generalConnection.isOpen());
    EXPECT_TRUE(session.FirmaTakip.isOpen());
    // One record is the registry as it stood before the restore, with K02 registered after the
    // backup, not the backed-up one.
    EXPECT_EQ(session.FirmaTakip.recordCount(), 1);
}
