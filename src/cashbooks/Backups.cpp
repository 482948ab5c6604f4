#include "cashbooks/Backups.h"

#include "data/Dataset.h"
#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/ProgramFolder.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "cashbooks/BackupSettings.h"
#include "cashbooks/BookCopy.h"
#include "cashbooks/Registry.h"
#include "cashbooks/RestoreJournal.h"
#include "cashbooks/ZipArchive.h"
#include "data/Connection.h"
#include "data/DatabaseSnapshot.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace tamevo {

namespace {

QString dataFolder()
{
    return GetPathPath() + QStringLiteral("Data");
}

QString generalFolder()
{
    return GetPathPath() + QStringLiteral("AnaData");
}

// The save dialog of a backup, proposing `name` in `startFolder`; before an existing file is
// replaced the user is asked, and No returns to the dialog. Empty when the user cancels.
QString askBackupPath(const QString& startFolder, const QString& name, const QString& filter,
                      const QString& suffix)
{
    QString start = QDir(startFolder).filePath(name);
    for (;;) {
        const QString path = dialogs().saveFileName(kBackupDialogTitle, start, filter, suffix);
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            return path;
        }
        if (askBeforeReplacing(kBackupDialogTitle, backupOverwriteQuestion(path),
                               Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes) {
            return path;
        }
        start = path;
    }
}

// The folder the user saved into, remembered as the next dialog's start folder.
QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Every unpacked database is opened and checked before it replaces anything: a file that is
// not a database, or a damaged one, is refused with its name and changes nothing.
void checkRestoredDatabases(const ZipExtraction& extraction, Progress& progress)
{
    extraction.checkEach([&progress](const QString& unpacked, const QString& target) {
        if (!target.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
            return;
        }
        progress.report(0, 0, QStringLiteral("%1 denetleniyor").arg(QFileInfo(target).fileName()));
        try {
            checkDatabaseFile(unpacked);
        } catch (const Error& error) {
            throw Error(restoredDatabaseRefusedMessage(QFileInfo(target).fileName(), error.text()));
        }
    });
}

// A rollback journal left beside a database by a program that stopped in the middle of a
// save belongs to the file it replaced: the engine would play it back into the restored
// database at its next opening and damage it, so it goes with that file.
const QStringList kStaleCompanions{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                   QStringLiteral("-shm")};

// The progress of a backup: the user may stop it, and then no archive is left.
std::unique_ptr<Progress> backupProgress()
{
    return dialogs().startProgress(QStringLiteral("Yedek Alınıyor"), true);
}

// The progress of a restore, never stopped halfway: once files are replaced, every one is.
std::unique_ptr<Progress> restoreProgress()
{
    return dialogs().startProgress(QStringLiteral("Yedekten Geri Yükleniyor"), false);
}

// Unpacks the archives, checks every database and puts them all in place as one step, under
// the restore journal: a stop at any moment is finished or taken back at the next start.
void restoreTogether(RestoreJournal& journal, const std::vector<ZipExtraction*>& extractions,
                     Progress& progress)
{
    journal.unpacking({extractions.begin(), extractions.end()});
    for (ZipExtraction* extraction : extractions) {
        extraction->unpack(&journal, &progress);
    }
    for (const ZipExtraction* extraction : extractions) {
        checkRestoredDatabases(*extraction, progress);
    }
    progress.report(0, 0, QStringLiteral("Dosyalar yerine konuyor"));
    ZipExtraction::replaceTogether(extractions, kStaleCompanions, &journal);
}

// The databases of `folder` matching `wildcard`, each copied as it is at one moment into
// `into` and checked: the archive's entries (name, copy). A save of another copy of the
// program waits for the copy or goes on before it, and never shows half in it. Throws Error
// naming a database that cannot be copied whole or fails the check.
// `progress` is told the database it is on; a cancel there ends the backup before any archive.
// `leftOut` names a database that is not taken (the general database, when the server has it).
QList<QPair<QString, QString>> databaseSnapshots(const QString& folder, const QString& wildcard,
                                                 const QString& into, Progress& progress,
                                                 const QString& leftOut = {})
{
    if (!QDir().mkpath(into)) {
        throw Error(QStringLiteral("%1 oluşturulamadı.").arg(QDir::toNativeSeparators(into)));
    }
    QList<QPair<QString, QString>> entries;
    QStringList names = ZipArchive::matchingFiles(folder, wildcard);
    names.removeIf([&leftOut](const QString& name) {
        return !leftOut.isEmpty() && name.compare(leftOut, Qt::CaseInsensitive) == 0;
    });
    for (const QString& name : names) {
        progress.step(entries.size(), names.size(), QStringLiteral("%1 kopyalanıyor").arg(name));
        const QString copy = QDir(into).filePath(name);
        try {
            snapshotDatabase(QDir(folder).filePath(name), copy);
        } catch (const Error& error) {
            throw Error(backupDatabaseRefusedMessage(name, error.text()));
        }
        entries.append({name, copy});
    }
    return entries;
}

// The folder the copies are made in, removed with everything in it after the backup.
void requireFolder(const QTemporaryDir& folder)
{
    if (!folder.isValid()) {
        throw Error(QStringLiteral("Geçici klasör oluşturulamadı.\n%1").arg(folder.errorString()));
    }
}

// A connection of its own to the server, for one command, let go of after it.
class ServerCommandConnection {
public:
    explicit ServerCommandConnection(const ServerSettings& server)
        : name_(QStringLiteral("tamevo_yedek_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        try {
            db_ = openServerDatabase(server, name_);
        } catch (...) {
            QSqlDatabase::removeDatabase(name_);
            throw;
        }
    }
    ~ServerCommandConnection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    ServerCommandConnection(const ServerCommandConnection&) = delete;
    ServerCommandConnection& operator=(const ServerCommandConnection&) = delete;

    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

// The file a book's year has in a local Data/ folder, from its schema's name: K01_2021 gives
// K012021.mdb.
QString yearFileName(const QString& schema)
{
    return schema.left(schema.size() - 5) + schema.right(4) + QStringLiteral(".mdb");
}

// The schemas of the books' years on the server (CODE_YEAR), by name; of one code when
// given.
QStringList serverBookYearSchemas(QSqlDatabase& db, const QString& code)
{
    // The code is checked before (letters and digits only); it stands in the pattern bound.
    const QString pattern =
        QStringLiteral("^%1_[0-9]{4}$")
            .arg(code.isEmpty() ? QStringLiteral("[A-Z0-9]{1,%1}").arg(kCashBookCodeMaxLength)
                                : code.toUpper());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ ? ORDER BY nspname"));
    query.addBindValue(pattern);
    if (!query.exec()) {
        throwStatementError(query);
    }
    QStringList schemas;
    while (query.next()) {
        schemas << query.value(0).toString();
    }
    return schemas;
}

// The databases of a backup from the server, all read in one snapshot (one REPEATABLE READ
// READ ONLY transaction over every schema): the years of `code` (of every book when empty)
// into `into` under the names of their local files, and, with `generalInto`, the general
// schema as Genel.mdb there. Returns the entries of each archive (name, copy). Throws Error
// naming a database that cannot be copied whole.
std::pair<QList<QPair<QString, QString>>, QList<QPair<QString, QString>>> serverSnapshots(
    const ServerSettings& server, const QString& code, const QString& into,
    const QString& generalInto, Progress& progress)
{
    const QString templatePath = GetPathPath() + QStringLiteral("Kasa.mdb");
    if (!QFileInfo(templatePath).isFile()) {
        throw ValidationError(kTemplateMissing);
    }
    for (const QString& folder : {into, generalInto}) {
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            throw Error(QStringLiteral("%1 oluşturulamadı.").arg(QDir::toNativeSeparators(folder)));
        }
    }
    ServerCommandConnection connection(server);
    QSqlDatabase& db = connection.db();
    Transaction snapshot(db, Transaction::Mode::Snapshot);
    const QStringList schemas = serverBookYearSchemas(db, code);
    QList<QPair<QString, QString>> data;
    for (const QString& schema : schemas) {
        const QString name = yearFileName(schema);
        progress.step(data.size(), schemas.size(), QStringLiteral("%1 kopyalanıyor").arg(name));
        const QString copy = QDir(into).filePath(name);
        try {
            copyServerToFile(db, schema, copy, templatePath);
        } catch (const Error& error) {
            throw Error(backupDatabaseRefusedMessage(name, error.text()));
        }
        data.append({name, copy});
    }
    QList<QPair<QString, QString>> general;
    if (!generalInto.isEmpty()) {
        const QString name = QStringLiteral("Genel.mdb");
        progress.report(0, 0, QStringLiteral("%1 kopyalanıyor").arg(name));
        const QString copy = QDir(generalInto).filePath(name);
        try {
            copyGeneralSchemaToFile(db, generalSchemaName(), copy);
        } catch (const Error& error) {
            throw Error(backupDatabaseRefusedMessage(name, error.text()));
        }
        general.append({name, copy});
    }
    snapshot.commit();
    return {data, general};
}

// The code and year a backup's database names ("K012021.mdb"); nothing for another file.
std::optional<std::pair<QString, int>> bookYearOf(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString code = base.left(base.size() - 4);
    bool digits = base.size() > 4;
    for (const QChar c : base.right(4)) {
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    if (!digits || !isValidCashBookCode(code) ||
        !fileName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    return std::pair{code, base.right(4).toInt()};
}

// An archive read whole into `folder` (the careful extraction of a restore) and every
// database in it checked, before anything on the server changes. Returns the databases of
// the books' years (file, schema), and the general database when `general` asks for it.
QList<QPair<QString, QString>> unpackForServer(const QString& archive, const QString& folder,
                                               QString* general, Progress& progress)
{
    ZipArchive(archive).extractAll(folder);
    QList<QPair<QString, QString>> years;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
            continue;
        }
        const QString file = QDir(folder).filePath(name);
        progress.report(0, 0, QStringLiteral("%1 denetleniyor").arg(name));
        try {
            checkDatabaseFile(file);
        } catch (const Error& error) {
            throw Error(restoredDatabaseRefusedMessage(name, error.text()));
        }
        if (general != nullptr) {
            if (name.compare(QLatin1String("Genel.mdb"), Qt::CaseInsensitive) == 0) {
                *general = file;
            }
            continue;
        }
        const auto bookYear = bookYearOf(name);
        if (!bookYear) {
            throw ValidationError(notABookYearMessage(name));
        }
        years.append({file, cashBookSchemaName(bookYear->first, bookYear->second)});
    }
    return years;
}

// Loads unpacked databases into the server in one transaction: every book's year replaced,
// then the general schema's rows. A failure anywhere leaves the server as it was, never some
// years of the backup beside others of before.
void loadIntoServer(const ServerSettings& server, const QList<QPair<QString, QString>>& years,
                    const QString& general, Progress& progress)
{
    ServerCommandConnection connection(server);
    Transaction whole(connection.db());
    for (const auto& [file, schema] : years) {
        progress.report(0, 0, QStringLiteral("%1 yükleniyor").arg(schema));
        replaceServerFromFile(file, connection.db(), schema);
    }
    if (!general.isEmpty()) {
        progress.report(0, 0, QStringLiteral("Genel.mdb yükleniyor"));
        replaceGeneralSchemaFromFile(general, connection.db(), generalSchemaName());
    }
    whole.commit();
    // The desks that have a restored year open show it as restored, as after another desk's
    // change.
    for (const auto& year : years) {
        sendMovementsNotice(connection.db(), year.second);
    }
}

void reopen(Connection& connection, const QString& connectionString)
{
    if (connection.isOpen()) {
        return;
    }
    connection.setConnectionString(connectionString);
    enterProgramFolder();
    connection.open();
}

}  // namespace

QString singleBackupDoneMessage(const QString& code)
{
    return QStringLiteral(
               "\"%1\" kodlu firmanın yedekleme işlemi\n\rbaşarılı bir şekilde "
               "gerçekleştirildi.")
        .arg(code);
}

QString backupOverwriteQuestion(const QString& path)
{
    return QStringLiteral("%1 zaten var.\n\rDeğiştirmek istiyor musunuz?")
        .arg(QDir::toNativeSeparators(path));
}

QString companionMissingMessage(const QString& companionPath)
{
    return QStringLiteral("%1 dosyası bulunamadığından\n\rgenel bilgiler geri yüklenmedi.")
        .arg(QDir::toNativeSeparators(companionPath));
}

QString restoredDatabaseRefusedMessage(const QString& fileName, const QString& reason)
{
    return QStringLiteral(
               "Yedekteki %1 geçerli bir veritabanı değil; geri yükleme yapılmadı.\n\r%2")
        .arg(fileName, reason);
}

QString backupDatabaseRefusedMessage(const QString& fileName, const QString& reason)
{
    return QStringLiteral("%1 veritabanı yedeklenemedi; yedek alınmadı.\n\r%2")
        .arg(fileName, reason);
}

QString notABookYearMessage(const QString& fileName)
{
    return QStringLiteral(
               "Yedekteki %1 bir kasanın yıl dosyası değil (kod ve dört haneli yıl); geri "
               "yükleme yapılmadı.")
        .arg(fileName);
}

QString openCashBookRestoreMessage(const QString& path)
{
    return QStringLiteral(
               "%1 dosyası açık olan kasaya ait; geri yükleme yapılmadı.\n\rÖnce kasayı "
               "kapatın.")
        .arg(QDir::toNativeSeparators(path));
}

Backups::Backups(Session& session) : session_(session) {}

void Backups::writeBackupPair(const QString& path)
{
    const auto progress = backupProgress();
    // Every database is copied and checked before either archive is written.
    const QTemporaryDir work;
    requireFolder(work);
    QList<QPair<QString, QString>> data;
    QList<QPair<QString, QString>> general;
    if (session_.onServer()) {
        // The books and the general database are the server's, copied out as the local files
        // they would be; the other databases of AnaData/ are this computer's, as ever.
        std::tie(data, general) =
            serverSnapshots(session_.server(), QString(), work.filePath(QStringLiteral("Data")),
                            work.filePath(QStringLiteral("Sunucu")), *progress);
        general += databaseSnapshots(generalFolder(), QStringLiteral("*.mdb"),
                                     work.filePath(QStringLiteral("AnaData")), *progress,
                                     QStringLiteral("Genel.mdb"));
    } else {
        data = databaseSnapshots(dataFolder(), QStringLiteral("*.mdb"),
                                 work.filePath(QStringLiteral("Data")), *progress);
        general = databaseSnapshots(generalFolder(), QStringLiteral("*.mdb"),
                                    work.filePath(QStringLiteral("AnaData")), *progress);
    }
    ZipArchive(path).writeFiles(data, progress.get());
    try {
        ZipArchive(path + QStringLiteral("Gen")).writeFiles(general, progress.get());
    } catch (...) {
        // A pair or nothing: the archive of the cash books goes without its companion.
        QFile::remove(path);
        throw;
    }
}

bool Backups::TekKasaYedekle(const QString& code)
{
    if (code.isEmpty()) {
        throw ValidationError(kRegistryEmptyCode);
    }
    // The code names the files: one with other characters could take other cash books'.
    if (!isValidCashBookCode(code)) {
        throw ValidationError(kRegistryBadCode);
    }
    const CurrentDirectoryKeeper keeper;
    const IniFile settings = backupSettingsFile();
    const QString path =
        askBackupPath(backupStartFolder(readBackupSetting(kTekYedekler, kSonTekYedek)),
                      code + QLatin1Char('_') + backupStamp(now().date()), kSingleBackupFilter,
                      QStringLiteral("ydk"));
    if (path.isEmpty()) {
        return false;
    }
    // Exactly this cash book's databases: the code followed by a four-digit year, so the
    // backup of K1 takes K12021.mdb but not K122021.mdb of cash book K12.
    {
        const auto progress = backupProgress();
        const QTemporaryDir work;
        requireFolder(work);
        ZipArchive(path).writeFiles(
            session_.onServer()
                ? serverSnapshots(session_.server(), code, work.path(), QString(), *progress).first
                : databaseSnapshots(dataFolder(), code + QStringLiteral("[0-9][0-9][0-9][0-9].mdb"),
                                    work.path(), *progress),
            progress.get());
    }
    settings.write(kTekYedekler, kSonTekYedek, folderOf(path));
    showMessage(singleBackupDoneMessage(code));
    return true;
}

bool Backups::TumunuYedekle()
{
    const CurrentDirectoryKeeper keeper;
    const IniFile settings = backupSettingsFile();
    const QString path =
        askBackupPath(backupStartFolder(readBackupSetting(kTumYedekler, kSonTumYedek)),
                      QStringLiteral("NorvaneKasaTumu_") + backupStamp(now().date()),
                      kAllBackupFilter, QStringLiteral("zip"));
    if (path.isEmpty()) {
        return false;
    }
    // The connections stay open: each database is copied as it is at one moment.
    writeBackupPair(path);
    settings.write(kTumYedekler, kSonTumYedek, folderOf(path));
    dialogs().message(kProgramTitle, kBackupAllDone, Dialogs::Icon::Information);
    return true;
}

bool Backups::TumunuYedekleOto()
{
    const CurrentDirectoryKeeper keeper;
    const QDate today = now().date();
    // The stored folder, not the panel's: settings not saved do not count.
    QString folder = readBackupSetting(kOtoYedekler, kSonOtoYedek);
    if (!QFileInfo(folder).isDir()) {
        showMessage(kAutomaticBackupFolderMissing);
        return false;
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    writeBackupPair(folder + QStringLiteral("NorvaneKasa_") + backupStamp(today) +
                    QStringLiteral(".zip"));
    saveAutomaticBackupDate(today);
    return true;
}

bool Backups::TekKasaGeriYukle()
{
    const CurrentDirectoryKeeper keeper;
    const QString path = dialogs().openFileName(kSingleRestoreDialogTitle, defaultBackupFolder(),
                                                kSingleBackupFilter);
    if (path.isEmpty()) {
        return false;
    }
    if (session_.onServer()) {
        restoreIntoServer(path, QString(), true);
        return true;
    }
    RestoreJournal journal(QFileInfo(path).fileName());
    ZipExtraction extraction{ZipArchive(path), dataFolder()};
    // The connections stay as they are, so the cash book open in the ledger keeps its file: a
    // file replaced under an open connection would take the following entries with it.
    if (session_.kasaConnection.isOpen()) {
        const QString open = QFileInfo(session_.cashBookPath()).canonicalFilePath();
        for (const QString& target : extraction.targets()) {
            if (!open.isEmpty() && QFileInfo(target).canonicalFilePath() == open) {
                throw ValidationError(openCashBookRestoreMessage(target));
            }
        }
    }
    restoreTogether(journal, {&extraction}, *restoreProgress());
    return true;
}

bool Backups::TumFirmalarGeriYukle()
{
    if (askBeforeReplacing(kProgramTitle, kRestoreAllWarning, Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Warning) != Dialogs::Answer::Yes) {
        return false;
    }
    const CurrentDirectoryKeeper keeper;
    Connection& general = session_.ADOConnection1;
    Connection& cash = session_.kasaConnection;
    const QString generalString = general.connectionString();
    const QString cashString = cash.connectionString();
    const bool generalWasOpen = general.isOpen();
    const bool cashWasOpen = cash.isOpen();

    QString start = readBackupSetting(kTumYedekler, kSonTumYedek);
    if (start.size() < 2) {
        start = backupStartFolder(readBackupSetting(kOtoYedekler, kSonOtoYedek));
    }
    const QString path = dialogs().openFileName(kBackupDialogTitle, start, kAllBackupFilter);
    const QString companion = path + QStringLiteral("Gen");
    bool companionMissing = false;
    if (!path.isEmpty() && session_.onServer()) {
        companionMissing = !QFileInfo(companion).isFile();
        // The open year is let go of meanwhile, as a local restore lets go of its file, and
        // opened again after.
        const QString cashSchema = cash.serverSchema();
        cash.close();
        const auto reopenCash = [&] {
            if (cashWasOpen) {
                cash.setServerSchema(session_.server(), cashSchema);
                cash.open();
            }
        };
        try {
            restoreIntoServer(path, companionMissing ? QString() : companion, false);
        } catch (const Error& error) {
            try {
                reopenCash();
            } catch (const Error& again) {
                throw Error(error.text() + QLatin1Char('\n') + again.text());
            }
            throw;
        }
        reopenCash();
    } else if (!path.isEmpty()) {
        general.close();
        cash.close();
        try {
            // Both archives are read whole before any database is replaced.
            const auto progress = restoreProgress();
            RestoreJournal journal(QFileInfo(path).fileName());
            ZipExtraction data{ZipArchive(path), dataFolder()};
            companionMissing = !QFileInfo(companion).isFile();
            std::optional<ZipExtraction> generalData;
            if (!companionMissing) {
                generalData.emplace(ZipArchive(companion), generalFolder());
            }
            std::vector<ZipExtraction*> all{&data};
            if (generalData) {
                all.push_back(&*generalData);
            }
            // Both folders change together or not at all.
            restoreTogether(journal, all, *progress);
        } catch (const Error& error) {
            try {
                reconnect(generalWasOpen, generalString, cashWasOpen, cashString);
            } catch (const Error& again) {
                throw Error(error.text() + QLatin1Char('\n') + again.text());
            }
            throw;
        }
    }
    reconnect(generalWasOpen, generalString, cashWasOpen, cashString);
    if (companionMissing) {
        showMessage(companionMissingMessage(companion));
    }
    return !path.isEmpty();
}

void Backups::restoreIntoServer(const QString& archive, const QString& companion, bool keepOpenYear)
{
    const auto progress = restoreProgress();
    const QTemporaryDir work;
    requireFolder(work);
    const QString data = work.filePath(QStringLiteral("Data"));
    const QString general = work.filePath(QStringLiteral("AnaData"));
    for (const QString& folder : {data, general}) {
        if (!QDir().mkpath(folder)) {
            throw Error(QStringLiteral("%1 oluşturulamadı.").arg(QDir::toNativeSeparators(folder)));
        }
    }
    // Both archives are read whole and every database in them checked before the server
    // changes.
    const auto years = unpackForServer(archive, data, nullptr, *progress);
    QString generalFile;
    if (!companion.isEmpty()) {
        unpackForServer(companion, general, &generalFile, *progress);
    }
    Connection& cash = session_.kasaConnection;
    if (keepOpenYear && cash.isOpen() && cash.onServer()) {
        for (const auto& [file, schema] : years) {
            if (schema == cash.serverSchema()) {
                throw ValidationError(openCashBookRestoreMessage(schema));
            }
        }
    }
    loadIntoServer(session_.server(), years, generalFile, *progress);
    if (!generalFile.isEmpty() && session_.ADOConnection1.isOpen()) {
        if (session_.FirmaTakip.isOpen()) {
            session_.FirmaTakip.refresh();
        } else {
            session_.FirmaTakip.open();
        }
    }
}

void Backups::reconnect(bool generalWasOpen, const QString& generalString, bool cashWasOpen,
                        const QString& cashString)
{
    if (generalWasOpen) {
        reopen(session_.ADOConnection1, generalString);
    }
    if (cashWasOpen) {
        reopen(session_.kasaConnection, cashString);
    }
    if (session_.ADOConnection1.isOpen()) {
        session_.FirmaTakip.open();
    }
}

std::optional<QString> Backups::OtoYedekAdresiniBul()
{
    const CurrentDirectoryKeeper keeper;
    const QString start = backupStartFolder(readBackupSetting(kOtoYedekler, kSonOtoYedek));
    QString folder = dialogs().existingFolder(kBackupDialogTitle, start);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

}  // namespace tamevo
