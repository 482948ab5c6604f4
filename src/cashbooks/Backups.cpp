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

#include <algorithm>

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

// Unpacks the archives beside their targets under the restore journal and checks every
// database; nothing is replaced yet.
void unpackChecked(RestoreJournal& journal, const std::vector<ZipExtraction*>& extractions,
                   Progress& progress)
{
    journal.unpacking({extractions.begin(), extractions.end()});
    for (ZipExtraction* extraction : extractions) {
        extraction->unpack(&journal, &progress);
    }
    for (const ZipExtraction* extraction : extractions) {
        checkRestoredDatabases(*extraction, progress);
    }
}

// Puts every unpacked file in place as one step, under the restore journal: a stop at any
// moment is finished or taken back at the next start.
void putInPlace(RestoreJournal& journal, const std::vector<ZipExtraction*>& extractions,
                Progress& progress)
{
    progress.report(0, 0, QStringLiteral("Dosyalar yerine konuyor"));
    ZipExtraction::replaceTogether(extractions, kStaleCompanions, &journal);
}

// Makes a folder with its parents. Throws Error naming it.
void makeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        throw Error(QStringLiteral("%1 oluşturulamadı.").arg(QDir::toNativeSeparators(folder)));
    }
}

// What a copy of the databases does with one that cannot be copied whole: a backup refuses
// it and writes no archive; the copy a restore keeps of what it replaces takes the file as it
// is, so a damaged database can still be replaced by its backup.
enum class DamagedDatabase { Refuse, KeepAsItIs };

// The databases `names` of `folder`, each copied as it is at one moment into `into` and
// checked: the archive's entries (name, copy). A save of another copy of the program waits
// for the copy or goes on before it, and never shows half in it. Throws Error naming a
// database that cannot be copied whole or fails the check (unless `damaged` keeps it as it
// is). `progress` is told the database it is on; a cancel there ends the backup before any
// archive.
QList<QPair<QString, QString>> databaseSnapshots(const QString& folder, const QStringList& names,
                                                 const QString& into, Progress& progress,
                                                 DamagedDatabase damaged = DamagedDatabase::Refuse)
{
    makeFolder(into);
    QList<QPair<QString, QString>> entries;
    for (const QString& name : names) {
        progress.step(entries.size(), names.size(), QStringLiteral("%1 kopyalanıyor").arg(name));
        const QString source = QDir(folder).filePath(name);
        const QString copy = QDir(into).filePath(name);
        try {
            snapshotDatabase(source, copy);
        } catch (const Error& error) {
            if (damaged == DamagedDatabase::Refuse || !QFile::copy(source, copy)) {
                throw Error(backupDatabaseRefusedMessage(name, error.text()));
            }
        }
        entries.append({name, copy});
    }
    return entries;
}

// The databases of `folder` whose name matches `wildcard`, but for `leftOut` (the general
// database, when the server has it).
QStringList databasesOf(const QString& folder, const QString& wildcard, const QString& leftOut = {})
{
    QStringList names = ZipArchive::matchingFiles(folder, wildcard);
    names.removeIf([&leftOut](const QString& name) {
        return !leftOut.isEmpty() && name.compare(leftOut, Qt::CaseInsensitive) == 0;
    });
    return names;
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

// The years `schemas` of the server copied out into `into` under the names of their local
// files (from the template, as a desk's files are made), read in whatever transaction `db`
// has open: the archive's entries (name, copy). Throws Error naming a year that cannot be
// copied whole.
QList<QPair<QString, QString>> serverYearCopies(QSqlDatabase& db, const QStringList& schemas,
                                                const QString& into, Progress& progress)
{
    const QString templatePath = GetPathPath() + QStringLiteral("Kasa.mdb");
    if (!QFileInfo(templatePath).isFile()) {
        throw ValidationError(kTemplateMissing);
    }
    makeFolder(into);
    QList<QPair<QString, QString>> copies;
    for (const QString& schema : schemas) {
        const QString name = yearFileName(schema);
        progress.step(copies.size(), schemas.size(), QStringLiteral("%1 kopyalanıyor").arg(name));
        const QString copy = QDir(into).filePath(name);
        try {
            copyServerToFile(db, schema, copy, templatePath);
        } catch (const Error& error) {
            throw Error(backupDatabaseRefusedMessage(name, error.text()));
        }
        copies.append({name, copy});
    }
    return copies;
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
    ServerCommandConnection connection(server);
    QSqlDatabase& db = connection.db();
    Transaction snapshot(db, Transaction::Mode::Snapshot);
    const QList<QPair<QString, QString>> data =
        serverYearCopies(db, serverBookYearSchemas(db, code), into, progress);
    QList<QPair<QString, QString>> general;
    if (!generalInto.isEmpty()) {
        makeFolder(generalInto);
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
// years of the backup beside others of before. `beforeReplacing`, when given, runs first in
// the same transaction.
void loadIntoServer(const ServerSettings& server, const QList<QPair<QString, QString>>& years,
                    const QString& general, Progress& progress,
                    const std::function<void(QSqlDatabase&)>& beforeReplacing = {})
{
    ServerCommandConnection connection(server);
    Transaction whole(connection.db());
    if (beforeReplacing) {
        beforeReplacing(connection.db());
    }
    for (const auto& [file, schema] : years) {
        progress.report(0, 0, QStringLiteral("%1 yükleniyor").arg(schema));
        replaceServerFromFile(file, connection.db(), schema);
        // The desks that have a restored year open show it as restored, as after another
        // desk's change, once the restore is committed.
        whenCommitted(connection.db(), schema, [db = connection.db(), name = schema]() mutable {
            sendMovementsNotice(db, name);
        });
    }
    if (!general.isEmpty()) {
        progress.report(0, 0, QStringLiteral("Genel.mdb yükleniyor"));
        replaceGeneralSchemaFromFile(general, connection.db(), generalSchemaName());
    }
    whole.commit();
}

// Keeps the other desks from changing the years `schemas` until the transaction of `db`
// ends: their saves wait meanwhile, so a copy read now holds every save made before, and a
// save that waited goes into the year as it stands after.
void holdBookYears(QSqlDatabase& db, const QStringList& schemas)
{
    QSqlQuery query(db);
    for (const QString& schema : schemas) {
        QStringList tables;
        for (const char* table : {"firma", "nakit", "resimnakit", "nakit_gecmis"}) {
            tables << quotedIdentifier(schema) + QLatin1Char('.') + QLatin1String(table);
        }
        if (!query.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE")
                            .arg(tables.join(QStringLiteral(", "))))) {
            throwStatementError(query);
        }
    }
}

// What a single restore puts in place, from the names of the archive's files.
SingleRestore describeRestore(const QStringList& fileNames, const QDateTime& backupTime)
{
    SingleRestore restore;
    for (const QString& name : fileNames) {
        if (const auto bookYear = bookYearOf(name)) {
            restore.years[bookYear->first].append(bookYear->second);
        } else {
            restore.otherFiles << name;
        }
    }
    if (restore.years.isEmpty() && restore.otherFiles.isEmpty()) {
        throw ValidationError(kNothingToRestore);
    }
    for (QList<int>& years : restore.years) {
        std::sort(years.begin(), years.end());
    }
    restore.backupTime = backupTime;
    return restore;
}

// Where a restore keeps the copy of what it replaces: the backup folder, under the codes of
// the books restored, "GeriYuklemeOncesi" and the moment of the restore; a number follows
// when a copy of the same second is there, so no copy is ever written over.
QString safetyCopyPath(const QStringList& codes, const QDateTime& at)
{
    const QString folder = defaultBackupFolder();
    makeFolder(folder);
    const QString base =
        QStringList(codes + QStringList{QStringLiteral("GeriYuklemeOncesi"), backupStamp(at.date()),
                                        at.toString(QStringLiteral("HH_mm_ss"))})
            .join(QLatin1Char('_'));
    QString path = folder + base + QStringLiteral(".ydk");
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder + base + QStringLiteral("_%1.ydk").arg(n);
    }
    return path;
}

}  // namespace

QString singleRestoreDoneMessage(const SingleRestore& restore)
{
    const QStringList codes = restore.years.keys();
    QStringList quoted;
    for (const QString& code : codes) {
        quoted << QLatin1Char('"') + code + QLatin1Char('"');
    }
    QStringList lines;
    if (codes.isEmpty()) {
        lines << QStringLiteral("Geri yükleme işlemi");
    } else if (codes.size() == 1) {
        lines << QStringLiteral("%1 kodlu firmanın geri yükleme işlemi").arg(quoted.first());
    } else {
        lines << QStringLiteral("%1 kodlu firmaların geri yükleme işlemi")
                     .arg(quoted.join(QStringLiteral(", ")));
    }
    lines << QStringLiteral("başarılı bir şekilde gerçekleştirildi.");
    QStringList years;
    for (const QString& code : codes) {
        QStringList numbers;
        for (const int year : restore.years.value(code)) {
            numbers << QString::number(year);
        }
        years << (codes.size() > 1 ? code + QLatin1Char(' ') : QString()) +
                     numbers.join(QStringLiteral(", "));
    }
    if (!years.isEmpty()) {
        lines << QStringLiteral("Geri yüklenen yıllar: %1").arg(years.join(QStringLiteral("; ")));
    }
    if (!restore.otherFiles.isEmpty()) {
        lines << QStringLiteral("Geri yüklenen diğer dosyalar: %1")
                     .arg(restore.otherFiles.join(QStringLiteral(", ")));
    }
    lines << QStringLiteral("Yedeğin tarihi: %1")
                 .arg(restore.backupTime.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    if (restore.safetyCopy.isEmpty()) {
        lines << QStringLiteral(
            "Yerine konan bilgi olmadığından geri yükleme öncesi yedeği "
            "alınmadı.");
    } else {
        lines << QStringLiteral("Geri yüklemeden önceki bilgilerin yedeği:")
              << QDir::toNativeSeparators(restore.safetyCopy);
    }
    return lines.join(QStringLiteral("\n\r"));
}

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
        general += databaseSnapshots(
            generalFolder(),
            databasesOf(generalFolder(), QStringLiteral("*.mdb"), QStringLiteral("Genel.mdb")),
            work.filePath(QStringLiteral("AnaData")), *progress);
    } else {
        data = databaseSnapshots(dataFolder(), databasesOf(dataFolder(), QStringLiteral("*.mdb")),
                                 work.filePath(QStringLiteral("Data")), *progress);
        general = databaseSnapshots(generalFolder(),
                                    databasesOf(generalFolder(), QStringLiteral("*.mdb")),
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
                : databaseSnapshots(
                      dataFolder(),
                      databasesOf(dataFolder(), code + QStringLiteral("[0-9][0-9][0-9][0-9].mdb")),
                      work.path(), *progress),
            progress.get());
    }
    settings.write(kTekYedekler, kSonTekYedek, folderOf(path));
    showMessage(singleBackupDoneMessage(code));
    return true;
}

bool Backups::TumunuYedekle()
{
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
    // Asked before the archive is chosen, as the restore of all asks: "Hayır" changes nothing.
    if (askBeforeReplacing(kProgramTitle, kRestoreWarning, Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Warning) != Dialogs::Answer::Yes) {
        return false;
    }
    const QString path = dialogs().openFileName(kSingleRestoreDialogTitle, defaultBackupFolder(),
                                                kSingleBackupFilter);
    if (path.isEmpty()) {
        return false;
    }
    const SingleRestore restore =
        session_.onServer() ? restoreBookIntoServer(path) : restoreBookFiles(path);
    showMessage(singleRestoreDoneMessage(restore));
    return true;
}

QString Backups::keepReplaced(const SingleRestore& restore, const CopyOut& copy, Progress& progress)
{
    const QTemporaryDir work;
    requireFolder(work);
    const QString archive = safetyCopyPath(restore.years.keys(), now());
    ZipArchive(archive).writeFiles(copy(work.path()), &progress);
    return archive;
}

SingleRestore Backups::restoreBookFiles(const QString& path)
{
    RestoreJournal journal(QFileInfo(path).fileName());
    ZipExtraction extraction{ZipArchive(path), dataFolder()};
    QStringList names;
    QStringList replaced;
    bool openYearReplaced = false;
    const QString open = session_.kasaConnection.isOpen()
                             ? QFileInfo(session_.cashBookPath()).canonicalFilePath()
                             : QString();
    for (const QString& target : extraction.targets()) {
        const QFileInfo info(target);
        names << info.fileName();
        if (info.isFile() && target.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
            replaced << info.fileName();
        }
        openYearReplaced =
            openYearReplaced || (!open.isEmpty() && info.canonicalFilePath() == open);
    }
    SingleRestore restore = describeRestore(names, ZipArchive(path).newestEntryTime());
    const auto progress = restoreProgress();
    // A damaged archive stops here, before anything is written beside the databases.
    unpackChecked(journal, {&extraction}, *progress);
    // The databases it replaces are kept next, as a single backup: without that copy nothing
    // is replaced.
    if (!replaced.isEmpty()) {
        restore.safetyCopy = keepReplaced(
            restore,
            [&](const QString& into) {
                return databaseSnapshots(dataFolder(), replaced, into, *progress,
                                         DamagedDatabase::KeepAsItIs);
            },
            *progress);
    }
    // A file replaced under an open connection would take the following entries with it: the
    // year open in the ledger is let go of meanwhile and opened again after.
    whileLetGo(openYearReplaced ? std::vector<Connection*>{&session_.kasaConnection}
                                : std::vector<Connection*>{},
               [&] { putInPlace(journal, {&extraction}, *progress); });
    return restore;
}

SingleRestore Backups::restoreBookIntoServer(const QString& path)
{
    const auto progress = restoreProgress();
    const QTemporaryDir work;
    requireFolder(work);
    const QString data = work.filePath(QStringLiteral("Data"));
    makeFolder(data);
    // Read whole and every database checked before the server changes.
    const auto years = unpackForServer(path, data, nullptr, *progress);
    QStringList names;
    bool openYearReplaced = false;
    Connection& cash = session_.kasaConnection;
    for (const auto& [file, schema] : years) {
        names << QFileInfo(file).fileName();
        openYearReplaced =
            openYearReplaced || (cash.isOpen() && cash.onServer() && cash.serverSchema() == schema);
    }
    SingleRestore restore = describeRestore(names, ZipArchive(path).newestEntryTime());
    // The years it replaces are kept first, in the same transaction and held against other
    // desks' saves until it ends, so no save falls between the copy and the restore.
    const auto keepReplacedYears = [&](QSqlDatabase& db) {
        QStringList replaced;
        for (const auto& year : years) {
            if (serverSchemaExists(db, year.second)) {
                replaced << year.second;
            }
        }
        if (replaced.isEmpty()) {
            return;
        }
        holdBookYears(db, replaced);
        restore.safetyCopy = keepReplaced(
            restore,
            [&](const QString& into) { return serverYearCopies(db, replaced, into, *progress); },
            *progress);
    };
    whileLetGo(
        openYearReplaced ? std::vector<Connection*>{&cash} : std::vector<Connection*>{},
        [&] { loadIntoServer(session_.server(), years, QString(), *progress, keepReplacedYears); });
    return restore;
}

void Backups::whileLetGo(const std::vector<Connection*>& connections,
                         const std::function<void()>& restore)
{
    std::vector<Connection*> closed;
    for (Connection* connection : connections) {
        if (connection->isOpen()) {
            closed.push_back(connection);
        }
    }
    const bool openYear =
        std::find(closed.begin(), closed.end(), &session_.kasaConnection) != closed.end();
    if (openYear && letGoOfOpenYear_) {
        letGoOfOpenYear_();
    }
    for (Connection* connection : closed) {
        connection->close();
    }
    const auto openAgain = [&] {
        for (Connection* connection : closed) {
            if (!connection->isOpen()) {
                connection->open();
            }
        }
        // The registry's rows closed with the general connection.
        if (std::find(closed.begin(), closed.end(), &session_.generalConnection) != closed.end()) {
            session_.FirmaTakip.open();
        }
        if (openYear && showOpenYearAgain_) {
            showOpenYearAgain_();
        }
    };
    try {
        restore();
    } catch (const Error& error) {
        try {
            openAgain();
        } catch (const Error& again) {
            throw Error(error.text() + QLatin1Char('\n') + again.text());
        }
        throw;
    }
    openAgain();
}

bool Backups::TumFirmalarGeriYukle()
{
    if (askBeforeReplacing(kProgramTitle, kRestoreWarning, Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Warning) != Dialogs::Answer::Yes) {
        return false;
    }
    QString start = readBackupSetting(kTumYedekler, kSonTumYedek);
    if (start.size() < 2) {
        start = backupStartFolder(readBackupSetting(kOtoYedekler, kSonOtoYedek));
    }
    const QString path = dialogs().openFileName(kBackupDialogTitle, start, kAllBackupFilter);
    const QString companion = path + QStringLiteral("Gen");
    const bool companionMissing = !path.isEmpty() && !QFileInfo(companion).isFile();
    if (!path.isEmpty() && session_.onServer()) {
        // The open year is let go of meanwhile, as a local restore lets go of its file, and
        // opened again after.
        whileLetGo({&session_.kasaConnection},
                   [&] { restoreIntoServer(path, companionMissing ? QString() : companion); });
    } else if (!path.isEmpty()) {
        whileLetGo({&session_.generalConnection, &session_.kasaConnection}, [&] {
            // Both archives are read whole before any database is replaced.
            const auto progress = restoreProgress();
            RestoreJournal journal(QFileInfo(path).fileName());
            ZipExtraction data{ZipArchive(path), dataFolder()};
            std::optional<ZipExtraction> generalData;
            if (!companionMissing) {
                generalData.emplace(ZipArchive(companion), generalFolder());
            }
            std::vector<ZipExtraction*> all{&data};
            if (generalData) {
                all.push_back(&*generalData);
            }
            // Both folders change together or not at all.
            unpackChecked(journal, all, *progress);
            putInPlace(journal, all, *progress);
        });
    }
    // The registry is open after, whether an archive was chosen or not.
    if (session_.generalConnection.isOpen()) {
        session_.FirmaTakip.open();
    }
    if (companionMissing) {
        showMessage(companionMissingMessage(companion));
    }
    return !path.isEmpty();
}

void Backups::restoreIntoServer(const QString& archive, const QString& companion)
{
    const auto progress = restoreProgress();
    const QTemporaryDir work;
    requireFolder(work);
    const QString data = work.filePath(QStringLiteral("Data"));
    const QString general = work.filePath(QStringLiteral("AnaData"));
    makeFolder(data);
    makeFolder(general);
    // Both archives are read whole and every database in them checked before the server
    // changes.
    const auto years = unpackForServer(archive, data, nullptr, *progress);
    QString generalFile;
    if (!companion.isEmpty()) {
        unpackForServer(companion, general, &generalFile, *progress);
    }
    loadIntoServer(session_.server(), years, generalFile, *progress);
    if (!generalFile.isEmpty() && session_.generalConnection.isOpen()) {
        if (session_.FirmaTakip.isOpen()) {
            session_.FirmaTakip.refresh();
        } else {
            session_.FirmaTakip.open();
        }
    }
}

std::optional<QString> Backups::OtoYedekAdresiniBul()
{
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
