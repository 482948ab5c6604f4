#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tamevo {

class Connection;
class Progress;
class Session;

// The texts of the backup commands (lines separated by a line feed and a carriage return).
inline const QString kBackupDialogTitle = QStringLiteral("Norvane Yedek");
inline const QString kSingleRestoreDialogTitle = QStringLiteral("Norvane Tamevo Yedek");
inline const QString kSingleBackupFilter = QStringLiteral("Yedek (*.ydk)");
inline const QString kAllBackupFilter = QStringLiteral("Yedek (*.zip)");
inline const QString kBackupAllDone =
    QStringLiteral("Tüm firmaların yedekleme işlemi\n\rbaşarılı bir şekilde gerçekleştirildi.");
inline const QString kAutomaticBackupFolderMissing = QStringLiteral(
    "Otomatik yedekleme klasörü bulunamadığından\n\rotomatik yedekleme işlemi başarısız "
    "oldu!\n\rOtomatik yedekleme adresini kontrol edin.");
// The warning before either restore replaces what is there.
inline const QString kRestoreWarning = QStringLiteral(
    "Yedekten yükleme sonucu halihazırda mevcut bilgiler silinecek ve\n\ryedek alınan "
    "bilgiler yüklenecektir. Hali hazırda bilgilere bir daha\n\rulaşmanız mümkün "
    "olmayacaktır! İşleme devam edecekmisiniz?");

// "K01" gives: "K01" kodlu firmanın yedekleme işlemi / başarılı bir şekilde gerçekleştirildi.
QString singleBackupDoneMessage(const QString& code);
// The question before a backup replaces an existing file.
QString backupOverwriteQuestion(const QString& path);
// A restore of all whose companion archive of the general databases is missing.
QString companionMissingMessage(const QString& companionPath);
// An unpacked database that is not a database or is damaged: nothing was restored.
QString restoredDatabaseRefusedMessage(const QString& fileName, const QString& reason);
// A database that cannot be copied whole for a backup, or whose copy fails the check: no
// archive was written.
QString backupDatabaseRefusedMessage(const QString& fileName, const QString& reason);
// A backup's database restored into the server whose name is no book's year (a code followed
// by a four-digit year): nothing was restored.
QString notABookYearMessage(const QString& fileName);
// A single restore's archive that holds no database of a cash book.
inline const QString kNothingToRestore =
    QStringLiteral("Seçilen yedekte geri yüklenecek bilgi yok; geri yükleme yapılmadı.");

// What a single restore put in place, for the message after it.
struct SingleRestore {
    QMap<QString, QList<int>> years;  // the books' years restored, by code
    QStringList otherFiles;           // the archive's other files, put in Data/ as they are
    QDateTime backupTime;             // when the backup copied the databases
    QString safetyCopy;               // the archive of what it replaced; empty when nothing was
};
// The books and years restored, the backup's date and where the copy of what was replaced is
// kept.
QString singleRestoreDoneMessage(const SingleRestore& restore);

// The backup and restore commands of the registry window, over the program folder's Data/
// (cash-book databases) and AnaData/ (general databases), with their dialogs and the
// settings of Yedekler.dan. While the books live on a server the same archives hold the
// server's books and general database, copied out of one snapshot, and a restore loads them
// into the server. Each returns true when it wrote or restored archives, false when
// the user stopped it. A failure of the disk or of an archive is an Error with the reason,
// thrown before the success message and the settings update; a restore leaves every file
// as it was when an archive cannot be read whole. Each command leaves the current directory
// as it found it. A backup shows its progress (the database it copies, the archive it
// writes) and may be stopped by the user: it then ends with Progress::OperationCancelled and
// leaves no archive. A restore shows its progress too and is never stopped halfway.
class Backups {
public:
    explicit Backups(Session& session);

    // The clock of the commands: the date stamp of the archive names and the date of an
    // automatic backup come from it; the computer's clock unless another is set.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }

    // The databases of cash book `code` (the code followed by a four-digit year) into one
    // archive "<code>_<stamp>.ydk" the user places. An empty or unusable code is refused
    // with the registry's message.
    bool TekKasaYedekle(const QString& code);
    // Data/*.mdb into "NorvaneKasaTumu_<stamp>.zip" the user places, AnaData/*.mdb into the
    // same name followed by "Gen".
    bool TumunuYedekle();
    // The same pair, without questions, as "NorvaneKasa_<stamp>.zip" in the automatic
    // backup folder stored in Yedekler.dan; then stores today as the last backup's date. A
    // missing folder gets its message and changes nothing.
    bool TumunuYedekleOto();
    // After the warning: one archive the user picks, extracted into Data/ (on the server, its
    // years loaded in one transaction). The databases it replaces are first copied into an
    // archive of the backup folder, "<code>_GeriYuklemeOncesi_<stamp>_<time>.ydk", which this
    // command restores like any single backup; without that copy nothing is replaced. The
    // year open in the ledger is let go of meanwhile and shown again after. The message after
    // names the books, their years, the backup's date and the copy.
    bool TekKasaGeriYukle();
    // After the warning: an archive the user picks into Data/ and its companion into
    // AnaData/, with the general and the cash-book connections closed meanwhile and opened
    // again after (those that were open), and the registry opened.
    bool TumFirmalarGeriYukle();
    // The folder chooser of the automatic backup; the chosen folder with a trailing
    // separator, nothing when the user cancels.
    std::optional<QString> OtoYedekAdresiniBul();

    // The ledger's part when a restore replaces the year it has open: `letGo` is called
    // before the year's connection closes, `showAgain` after it opened again, whether the
    // restore went through or not. The program sets them; without them the connection alone
    // closes and opens again.
    void setOpenYearHandlers(std::function<void()> letGo, std::function<void()> showAgain)
    {
        letGoOfOpenYear_ = std::move(letGo);
        showOpenYearAgain_ = std::move(showAgain);
    }

private:
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
    std::function<void()> letGoOfOpenYear_;
    std::function<void()> showOpenYearAgain_;

    // The archive (and its companion, when given) loaded into the server the books live on:
    // read whole and checked first, then every year replaced and the general schema's rows,
    // all in one transaction.
    void restoreIntoServer(const QString& archive, const QString& companion);
    // The single restore over Data/, and into the server.
    SingleRestore restoreBookFiles(const QString& path);
    SingleRestore restoreBookIntoServer(const QString& path);
    // Copies what a single restore replaces (`copy` writes the copies into the folder it is
    // given and returns the entries) into the archive of the backup folder; its path.
    using CopyOut = std::function<QList<QPair<QString, QString>>(const QString& into)>;
    QString keepReplaced(const SingleRestore& restore, const CopyOut& copy, Progress& progress);
    // Runs `restore` with those of `connections` that are open closed meanwhile and opened
    // again after, whatever its outcome (the registry's rows too, with the general
    // connection); the ledger is told when the cash book's connection is among them.
    void whileLetGo(const std::vector<Connection*>& connections,
                    const std::function<void()>& restore);
    // Data/*.mdb into `path`, AnaData/*.mdb into `path` + "Gen".
    void writeBackupPair(const QString& path);

    Session& session_;
};

}  // namespace tamevo
