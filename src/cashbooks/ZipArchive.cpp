/*
 * Writes and reads ZIP backup archives through the zip library, which is loaded on first use
 * through the ZIP macro. writeFiles queues each pair of stored name and disk path for deflate
 * compression, and zip_close then reads, compresses and writes them all, with optional progress
 * and cancel callbacks. An empty list writes a bare end record instead. A restore has three
 * phases: the ZipExtraction constructor checks entry sizes and free space and picks a hidden
 * ".name.yeni" file beside each target; unpack() fills those files; replaceTogether swaps them in,
 * keeping old files and companion files under ".onceki" names until every file is placed. A
 * failure is undone by putBackReplaced, or finished later from the ReplacementLog journal by
 * completeReplacement, and the destructor removes any unpacked files it still owns.
 */
#include "cashbooks/ZipArchive.h"

#include "data/Errors.h"
#include "data/SystemLibrary.h"
#include "data/AtomicFile.h"
#include "data/PlatformFiles.h"
#include "data/ZipErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStorageInfo>

#include <zip.h>

// The library is loaded on the first call (SystemLibrary).
#define ZIP(f) TAMEVO_CALL(zipLibrary, f)

namespace tamevo {

namespace {

// An archive without entries: the end-of-central-directory record alone.
const QByteArray kEmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

// Messages show the absolute path with the platform's separators.
QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Each error builder produces two lines: the action with the file, then the reason.
Error writeError(const QString& archivePath, const QString& reason)
{
    return Error(
        QStringLiteral("Yedek dosyası yazılamadı: %1\n%2").arg(nativePath(archivePath), reason));
}

Error readError(const QString& archivePath, const QString& reason)
{
    return Error(
        QStringLiteral("Yedek dosyası okunamadı: %1\n%2").arg(nativePath(archivePath), reason));
}

Error tooLargeError(const QString& archivePath, const QString& reason)
{
    return Error(QStringLiteral("Yedek dosyası geri yüklenemez: %1\n%2")
                     .arg(nativePath(archivePath), reason));
}

Error extractError(const QString& target, const QString& reason)
{
    return Error(QStringLiteral("Dosya geri yüklenemedi: %1\n%2").arg(nativePath(target), reason));
}

// The names of the files in `folder`, by their letter-case-free form.
QHash<QString, QString> existingNames(const QDir& folder)
{
    QHash<QString, QString> names;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A case-folded key maps to the real name, so an entry "KASA.DB" restores onto an existing
        // "kasa.db". When two files fold to one key, the later one listed wins.
        names.insert(name.toCaseFolded(), name);
    }
    return names;
}

}  // namespace

QString bareEntryName(const QString& storedName)
{
    QString name = storedName;
    // Both separators count, and any folders are dropped, so every entry lands flat in the target
    // folder. For example, "a\b/c.db" gives "c.db", while a folder entry "d/" gives an empty name.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    // An empty result tells the constructor to skip the entry.
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        return {};
    }
    return name;
}

QStringList ZipArchive::matchingFiles(const QString& folder, const QString& wildcard)
{
    // Only regular files matching the wildcard are listed, sorted by name, without their folder.
    return QDir(folder).entryList({wildcard}, QDir::Files, QDir::Name);
}

QStringList ZipArchive::writeMatchingFiles(const QString& folder, const QString& wildcard) const
{
    const QDir dir(folder);
    const QStringList names = matchingFiles(folder, wildcard);
    QList<QPair<QString, QString>> files;
    for (const QString& name : names) {
        // The name stored in the archive is the bare file name, and the disk path is used for
        // reading.
        files.append({name, dir.filePath(name)});
    }
    writeFiles(files);
    return names;
}

void ZipArchive::writeFiles(const QList<QPair<QString, QString>>& files, Progress* progress) const
{
    if (files.isEmpty()) {
        // A ZIP writer drops an archive without entries; the backup still gets its file.
        try {
            // writeError replaces the first line of the atomic writer's message, so the second
            // part holds the rest of that message (from its second line on), and the archive's own
            // path heads the new message.
            writeFileAtomically(path_, kEmptyArchive);
        } catch (const Error& error) {
            throw writeError(path_, error.text().section(QLatin1Char('\n'), 1));
        }
        return;
    }

    int openError = 0;
    zip_t* zip =
        ZIP(zip_open)(QFile::encodeName(path_).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (zip == nullptr) {
        throw writeError(path_, zipOpenErrorText(openError));
    }
    // fail() frees the archive handle without writing anything and returns the error built from
    // the library's last message. So after each throw fail(), the handle is gone.
    const auto fail = [&]() {
        const QString reason = QString::fromLocal8Bit(ZIP(zip_strerror)(zip));
        ZIP(zip_discard)(zip);
        return writeError(path_, reason);
    };
    for (const auto& [name, file] : files) {
        zip_source_t* source =
            ZIP(zip_source_file)(zip, QFile::encodeName(file).constData(), 0, -1);
        if (source == nullptr) {
            throw fail();
        }
        const zip_int64_t index =
            ZIP(zip_file_add)(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that was not added still belongs to the caller and is freed here; an added
            // one belongs to the archive.
            ZIP(zip_source_free)(source);
            throw fail();
        }
        if (ZIP(zip_set_file_compression)(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
            throw fail();
        }
    }
    // What the archive library's callbacks report to, while it writes: they run inside the
    // library, so they report and answer, never throw.
    struct Reporting {
        Progress* progress;
        QString step;
    } reporting{progress, QStringLiteral("%1 yazılıyor").arg(QFileInfo(path_).fileName())};
    if (progress != nullptr) {
        // These lambdas capture nothing, so they convert to the C function pointers the library
        // expects. A share of 0.375, for example, is reported as 38 of 100.
        const auto reportShare = [](zip_t*, double share, void* state) {
            const auto* r = static_cast<const Reporting*>(state);
            r->progress->report(qRound64(share * 100), 100, r->step);
        };
        // A nonzero answer asks the library to stop writing.
        const auto cancelled = [](zip_t*, void* state) {
            return static_cast<const Reporting*>(state)->progress->wasCancelled() ? 1 : 0;
        };
        // With a precision of 0.01, progress is reported at about every percent.
        ZIP(zip_register_progress_callback_with_state)(zip, 0.01, reportShare, nullptr, &reporting);
        ZIP(zip_register_cancel_callback_with_state)(zip, cancelled, nullptr, &reporting);
    }
    // The files are read and compressed here, into a temporary file that replaces the
    // archive only when it is complete.
    if (ZIP(zip_close)(zip) != 0) {
        // A failed close leaves the handle open, so it is discarded here. Asking progress tells a
        // cancellation apart from a real failure.
        if (progress != nullptr && progress->wasCancelled()) {
            ZIP(zip_discard)(zip);
            throw Progress::OperationCancelled();
        }
        throw fail();
    }
}

void ZipArchive::extractAll(const QString& folder) const
{
    // The three phases run in order on one extraction; if any of them throws, the destructor
    // removes the unpacked files it still owns.
    ZipExtraction extraction(*this, folder);
    extraction.unpack();
    ZipExtraction::replaceTogether({&extraction});
}

namespace {

bool fileExists(const QString& path)
{
    // exists() follows links, so a dangling link would look free; isSymLink() makes such a name
    // count as taken.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The archive opened for reading, its consistency checked. Throws Error.
zip_t* openForReading(const QString& archivePath)
{
    int openError = 0;
    // ZIP_CHECKCONS makes opening also check the archive's structure for consistency.
    zip_t* zip = ZIP(zip_open)(QFile::encodeName(archivePath).constData(),
                               ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (zip == nullptr) {
        throw readError(archivePath, zipOpenErrorText(openError));
    }
    return zip;
}

// A name beside `path` that no file has: ".<name>.<suffix>", then with a number.
QString freeNameBeside(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    // For example, the target /d/kasa.db with the suffix "yeni" tries /d/.kasa.db.yeni, then
    // /d/.kasa.db.yeni1, .yeni2 and so on. The loop only ends at a name that is free.
    for (int n = 0;; ++n) {
        const QString name =
            info.absolutePath() + QStringLiteral("/.%1.%2%3")
                                      .arg(info.fileName(), suffix)
                                      .arg(n == 0 ? QString() : QString::number(n));
        if (!fileExists(name)) {
            return name;
        }
    }
}

}  // namespace

QDateTime ZipArchive::newestEntryTime() const
{
    zip_t* zip = openForReading(path_);
    // The archive is only read, so discarding it just closes it.
    const auto closeArchive = qScopeGuard([zip] { ZIP(zip_discard)(zip); });
    QDateTime newest;
    const zip_int64_t count = ZIP(zip_get_num_entries)(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        ZIP(zip_stat_init)(&stat);
        if (ZIP(zip_stat_index)(zip, zip_uint64_t(i), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_MTIME) != 0) {
            const QDateTime changed = QDateTime::fromSecsSinceEpoch(qint64(stat.mtime));
            if (!newest.isValid() || changed > newest) {
                newest = changed;
            }
        }
    }
    return newest.isValid() ? newest : QFileInfo(path_).lastModified();
}

ZipExtraction::ZipExtraction(const ZipArchive& archive, const QString& folder, qint64 maxEntrySize)
    : archivePath_(archive.path())
{
    zip_t* zip = openForReading(archivePath_);
    const auto closeArchive = qScopeGuard([zip] { ZIP(zip_discard)(zip); });

    // The declared sizes first: an archive that cannot fit is refused before anything is
    // written.
    const QDir dir(folder);
    // The folder's names are read once, before anything is unpacked, to match targets in any
    // letter case.
    const QHash<QString, QString> existing = existingNames(dir);
    const zip_int64_t count = ZIP(zip_get_num_entries)(zip, 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        ZIP(zip_stat_init)(&stat);
        // ZIP_FL_ENC_GUESS makes the library guess each name's encoding and hand it back as UTF-8,
        // which is why fromUtf8 reads it.
        if (ZIP(zip_stat_index)(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0) {
            throw readError(archivePath_, QString::fromLocal8Bit(ZIP(zip_strerror)(zip)));
        }
        const QString bareName = bareEntryName(QString::fromUtf8(stat.name));
        if (bareName.isEmpty()) {
            continue;
        }
        if ((stat.valid & ZIP_STAT_SIZE) == 0) {
            throw readError(archivePath_,
                            QStringLiteral("%1 dosyasının boyu okunamadı.").arg(bareName));
        }
        // stat.size is the declared size once unpacked, checked for each entry on its own before
        // the total.
        if (stat.size > zip_uint64_t(maxEntrySize)) {
            throw tooLargeError(archivePath_,
                                QStringLiteral("%1 dosyası %2 bayt; geri yüklenebilecek en "
                                               "büyük dosya %3 bayt.")
                                    .arg(bareName)
                                    .arg(stat.size)
                                    .arg(maxEntrySize));
        }
        // The declared sizes are summed and compared with the free space on the folder's volume.
        // The check is skipped when the storage information is invalid or reports a negative
        // amount.
        total += stat.size;
        const QString target =
            dir.absoluteFilePath(existing.value(bareName.toCaseFolded(), bareName));
        // Each entry holds its index, declared size, target and, set below, its unpacked name; it
        // is not yet written.
        entries_.push_back({quint64(i), stat.size, target, {}, false});
    }
    const QStorageInfo storage(dir.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        total > zip_uint64_t(storage.bytesAvailable())) {
        throw tooLargeError(archivePath_,
                            QStringLiteral("Dosyalar %1 bayt tutuyor; diskte %2 bayt boş yer var.")
                                .arg(total)
                                .arg(storage.bytesAvailable()));
    }
    for (Entry& entry : entries_) {
        entry.unpacked = freeNameBeside(entry.target, QStringLiteral("yeni"));
    }
}

ZipExtraction::~ZipExtraction()
{
    // Only files this object created and still owns are removed; replaceTogether clears written
    // when a file is moved into place or handed to the journal.
    for (const Entry& entry : entries_) {
        if (entry.written) {
            QFile::remove(entry.unpacked);
        }
    }
}

QStringList ZipExtraction::targets() const
{
    QStringList paths;
    for (const Entry& entry : entries_) {
        paths << entry.target;
    }
    return paths;
}

QStringList ZipExtraction::unpackedFiles() const
{
    QStringList paths;
    for (const Entry& entry : entries_) {
        paths << entry.unpacked;
    }
    return paths;
}

void ZipExtraction::unpack(ReplacementLog* log, Progress* progress)
{
    zip_t* zip = openForReading(archivePath_);
    const auto closeArchive = qScopeGuard([zip] { ZIP(zip_discard)(zip); });
    // One 64 KiB buffer is reused for every entry.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 done = 0;
    for (Entry& entry : entries_) {
        const QString name = QFileInfo(entry.target).fileName();
        if (progress != nullptr) {
            // Each entry is reported before it is unpacked, as 0 of 3, 1 of 3, 2 of 3.
            progress->report(done++, qint64(entries_.size()),
                             QStringLiteral("%1 açılıyor").arg(name));
        }
        QFile unpacked(entry.unpacked);
        // NewOnly fails when the file exists, so a name that was taken after the constructor chose
        // it is not overwritten.
        if (!unpacked.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            throw extractError(entry.target, unpacked.errorString());
        }
        // written is set right after the file is created, so an exception part-way through still
        // leaves the partial file for the destructor to remove.
        entry.written = true;
        zip_file_t* file = ZIP(zip_fopen_index)(zip, entry.index, 0);
        if (file == nullptr) {
            throw readError(archivePath_, QString::fromLocal8Bit(ZIP(zip_strerror)(zip)));
        }
        const auto closeFile = qScopeGuard([file] { ZIP(zip_fclose)(file); });
        zip_uint64_t written = 0;
        for (;;) {
            // A damaged entry fails here: its data do not inflate or its checksum differs.
            const zip_int64_t read =
                ZIP(zip_fread)(file, buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0) {
                throw readError(archivePath_, QString::fromLocal8Bit(ZIP(zip_file_strerror)(file)));
            }
            if (read == 0) {
                break;
            }
            written += zip_uint64_t(read);
            // Data longer than the declared size is refused, because the size and free-space
            // checks in the constructor were based on that declared size.
            if (written > entry.size) {
                throw readError(archivePath_,
                                QStringLiteral("%1 dosyası bildirilen boyundan uzun.").arg(name));
            }
            if (unpacked.write(buffer.constData(), read) != read) {
                throw extractError(entry.target, unpacked.errorString());
            }
        }
        // The data reach the disk before the file can replace its target.
        if (!unpacked.flush() || !platform::flushToDisk(unpacked.handle())) {
            throw extractError(entry.target, unpacked.errorString());
        }
        const QFileInfo old(entry.target);
        // An existing target keeps its permissions; a new file gets read and write for its owner
        // and read for everyone else.
        unpacked.setPermissions(old.exists()
                                    ? old.permissions()
                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
        unpacked.close();
        if (log != nullptr) {
            log->stepDone();
        }
    }
}

void ZipExtraction::checkEach(
    const std::function<void(const QString& unpacked, const QString& target)>& check) const
{
    for (const Entry& entry : entries_) {
        // Each unpacked file is offered with its target before anything is replaced, so the caller
        // can reject the whole restore by throwing.
        check(entry.unpacked, entry.target);
    }
}

void ZipExtraction::replaceTogether(const std::vector<ZipExtraction*>& extractions,
                                    const QStringList& staleCompanionSuffixes, ReplacementLog* log)
{
    // Every name is chosen before the first file moves, so a journal can hold them all.
    std::vector<ReplacedFile> files;
    std::vector<Entry*> entries;
    for (ZipExtraction* extraction : extractions) {
        for (Entry& entry : extraction->entries_) {
            ReplacedFile file{entry.target, entry.unpacked, {}, {}};
            // Only an existing regular file gets a kept name; every other target is a file the
            // restore makes new.
            if (QFileInfo(entry.target).isFile()) {
                file.kept = freeNameBeside(entry.target, QStringLiteral("onceki"));
            }
            // A file named as the target plus one of the suffixes is set aside too, so an old
            // companion does not stay beside the new file.
            for (const QString& suffix : staleCompanionSuffixes) {
                const QString companion = entry.target + suffix;
                if (fileExists(companion)) {
                    file.companions.append(
                        {companion, freeNameBeside(companion, QStringLiteral("onceki"))});
                }
            }
            files.push_back(file);
            entries.push_back(&entry);
        }
    }
    if (log != nullptr) {
        // The journal receives every name before the first move, so the next start can finish the
        // replacement or undo it.
        log->replacing(files);
        // From here the unpacked files are the journal's: however this replacement ends, the
        // next start may need them to finish it.
        for (Entry* entry : entries) {
            // The journal owns the unpacked files from here on, so the destructor must not delete
            // them.
            entry->written = false;
        }
    }
    // fail() undoes what was done in reverse order, marks the journal finished only when
    // everything went back, and always throws the extraction error.
    const auto fail = [&](const QString& target, const QString& reason) {
        if (log != nullptr) {
            try {
                log->puttingBack();
            } catch (const Error&) {
                // The journal still says "replacing"; what is put back here needs no journal.
            }
        }
        const QStringList notBack = putBackReplaced(files);
        QString text = reason;
        if (notBack.isEmpty()) {
            if (log != nullptr) {
                log->finished();
            }
        } else {
            text += QStringLiteral("\nEski dosyalar geri konamadı; kopyaları: %1")
                        .arg(notBack.join(QStringLiteral(", ")));
        }
        throw extractError(target, text);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ReplacedFile& file = files[i];
        if (!file.kept.isEmpty()) {
            // The old file stays reachable under a second name until every file is in
            // place; a link keeps it under its own name meanwhile too.
            if (!platform::linkFile(file.target, file.kept) &&
                !platform::replaceFile(file.target, file.kept)) {
                fail(file.target, platform::lastErrorText());
            }
        }
        for (const auto& [companion, kept] : file.companions) {
            if (!platform::replaceFile(companion, kept)) {
                fail(companion, platform::lastErrorText());
            }
        }
        // Moving the unpacked file onto the target is the step that completes this file's
        // replacement.
        if (!platform::replaceFile(file.unpacked, file.target)) {
            fail(file.target, platform::lastErrorText());
        }
        // The unpacked name no longer exists after the move, so the destructor has nothing to
        // remove for it.
        entries[i]->written = false;
        if (log != nullptr) {
            log->stepDone();
        }
    }
    // Every file is in place, and its name on the disk: what they replaced goes.
    syncTargetFolders(files);
    if (log != nullptr) {
        log->cleaningUp();
    }
    // Only the kept copies of old files and companions are removed here.
    removeReplaced(files, log);
    for (ZipExtraction* extraction : extractions) {
        // The entries are emptied, so the destructors do nothing.
        extraction->entries_.clear();
    }
    if (log != nullptr) {
        log->finished();
    }
}

QStringList putBackReplaced(const std::vector<ReplacedFile>& files)
{
    QStringList failed;
    const auto move = [&failed](const QString& from, const QString& to) {
        if (fileExists(from) && !platform::replaceFile(from, to)) {
            failed << QDir::toNativeSeparators(from);
        }
    };
    // Files are handled in reverse order, so the last one changed is the first put back.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const ReplacedFile& file = *it;
        // An unpacked file that still exists means this target was never replaced.
        if (fileExists(file.unpacked)) {
            // Not replaced: the old file may have a second name (a link) or be under it
            // alone.
            if (!file.kept.isEmpty() && fileExists(file.kept)) {
                // When the target still exists, the kept name is only a second link and is
                // dropped; otherwise the old file exists only under the kept name and is moved
                // back.
                if (fileExists(file.target)) {
                    QFile::remove(file.kept);
                } else {
                    move(file.kept, file.target);
                }
            }
            QFile::remove(file.unpacked);
        } else if (file.kept.isEmpty()) {
            // A file the restore made where there was none.
            if (fileExists(file.target) && !QFile::remove(file.target)) {
                failed << QDir::toNativeSeparators(file.target);
            }
        } else {
            // A replaced file: its old copy is moved back over the new one.
            move(file.kept, file.target);
        }
        for (const auto& [companion, kept] : file.companions) {
            move(kept, companion);
        }
    }
    return failed;
}

void completeReplacement(const std::vector<ReplacedFile>& files)
{
    // Finishes a replacement recorded in the journal, skipping each file whose unpacked copy is
    // already gone because it was moved into place.
    for (const ReplacedFile& file : files) {
        if (!fileExists(file.unpacked)) {
            continue;  // in place already
        }
        // The files beside the old target belong to it; they go before the new file comes.
        for (const auto& [companion, kept] : file.companions) {
            if (!fileExists(companion)) {
                continue;
            }
            // When the kept name exists, the companion was already set aside and the one present
            // now is removed; otherwise the companion is moved to its kept name.
            if (fileExists(kept) ? !QFile::remove(companion)
                                 : !platform::replaceFile(companion, kept)) {
                throw extractError(companion, platform::lastErrorText());
            }
        }
        if (!platform::replaceFile(file.unpacked, file.target)) {
            throw extractError(file.target, platform::lastErrorText());
        }
    }
}

void syncTargetFolders(const std::vector<ReplacedFile>& files)
{
    // A set of folders, so each folder is flushed once. This makes the renames last on disk before
    // the old copies are deleted.
    QSet<QString> folders;
    for (const ReplacedFile& file : files) {
        folders.insert(QFileInfo(file.target).absolutePath());
    }
    for (const QString& folder : folders) {
        platform::flushFolder(folder);
    }
}

void removeReplaced(const std::vector<ReplacedFile>& files, ReplacementLog* log)
{
    // One log step is counted for each file, whether or not it had copies to remove.
    for (const ReplacedFile& file : files) {
        if (!file.kept.isEmpty()) {
            QFile::remove(file.kept);
        }
        for (const auto& companion : file.companions) {
            QFile::remove(companion.second);
        }
        if (log != nullptr) {
            log->stepDone();
        }
    }
}

}  // namespace tamevo
