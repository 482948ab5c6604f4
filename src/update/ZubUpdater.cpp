/*
 * Runs one self-replacement of the program. RunUpdate checks the source, resolves the run's names
 * through updateNames, and keeps a copy of the current program under a "B" name. When
 * SaveOriginalFiles is set it also backs up the current files into a time-stamped folder. It then
 * stages the new program and the other files under "_" names, writes the replacement script
 * atomically and starts it hidden. Each error goes through ReportError to OnError. Callers must
 * set the public fields and setOtherFiles before the run; the run rewrites UpdateSrc and SaveDir,
 * and it sets done_ and saveFolder_.
 */
#include "update/ZubUpdater.h"

#include "data/Errors.h"
#include "data/AtomicFile.h"
#include "update/HiddenProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tamevo {

namespace {

using Code = TZubSimpleUpdaterError;

// Copies a file over its target; false when the source is missing or the copy failed.
bool copyOver(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first; if the
    // removal fails, no copy is tried.
    if (QFile::exists(to) && !QFile::remove(to)) {
        return false;
    }
    return QFile::copy(from, to);
}

}  // namespace

TZubUpdater::TZubUpdater(QObject* parent) : QObject(parent), startHidden_(startHiddenScript) {}

void TZubUpdater::setOtherFiles(const QStringList& files)
{
    // The first spelling of a name is kept: "a.dll" followed by "A.DLL" leaves only "a.dll".
    otherFiles_.clear();
    for (const QString& f : files) {
        if (!otherFiles_.contains(f, Qt::CaseInsensitive)) {
            otherFiles_ << f;
        }
    }
}

void TZubUpdater::ReportError(TZubSimpleUpdaterError code, const QString& parameter)
{
    const QString message = updaterErrorMessage(code, Language);
    // Without a handler, the error is dropped.
    if (OnError) {
        OnError(*this, code, parameter, message);
    }
}

bool TZubUpdater::RunUpdate()
{
    if (done_) {
        ReportError(Code::suecAlreadyUpdated);
        return false;
    }
    // A source made only of spaces counts as empty.
    if (UpdateSrc.trimmed().isEmpty()) {
        ReportError(Code::suecEmptySourceDir);
        return false;
    }

    const ScriptKind kind = nativeScriptKind();
    // This separator ends SaveDir and the time-stamped folder, so they match the script's style:
    // backslash for a batch file, slash otherwise.
    const QString sep = kind == ScriptKind::Batch ? QStringLiteral("\\") : QStringLiteral("/");
    const QString program =
        programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
    const UpdateNames n = updateNames(QDir::toNativeSeparators(program), UpdateSrc, kind);
    // The caller's UpdateSrc is replaced by the form updateNames produced.
    UpdateSrc = n.sourceFolder;
    if (!SaveDir.trimmed().isEmpty()) {
        if (!SaveDir.endsWith(sep)) {
            SaveDir += sep;
        }
    } else {
        SaveDir = n.programFolder + QStringLiteral("PRGBACKUP") + sep;
    }

    // A name of the run as a path on disk; relative names are taken from the program folder.
    const QDir programFolder = QFileInfo(program).absoluteDir();
    // The run's names may use native separators; they are turned into '/', resolved against the
    // program's folder and cleaned, so ".." parts collapse.
    const auto onDisk = [&](const QString& name) {
        return QDir::cleanPath(programFolder.absoluteFilePath(QDir::fromNativeSeparators(name)));
    };
    const QString staged = n.programFolder + QLatin1Char('_') + n.programName;
    const QString saved = n.programFolder + QLatin1Char('B') + n.programName;
    // Removes what the run has put beside the program, when it ends without the script.
    const auto abandon = [&] {
        QFile::remove(onDisk(staged));
        QFile::remove(onDisk(saved));
        for (const QString& f : otherFiles_) {
            QFile::remove(onDisk(n.programFolder + QLatin1Char('_') + f));
        }
        return false;
    };
    // A soft error: reported; true when the run is to stop at it.
    const auto stopsAt = [this](Code code, const QString& parameter) {
        ReportError(code, parameter);
        return StopOnFirstError;
    };

    // Because of short-circuiting, stopsAt runs, and so reports, only when the check fails.
    if (!QFileInfo(onDisk(n.sourceFolder)).isDir() &&
        stopsAt(Code::suecNoEXESourceDir, n.sourceFolder)) {
        return false;
    }
    if (!QFileInfo::exists(onDisk(n.sourceFolder + n.programName)) &&
        stopsAt(Code::suecNoEXESource, n.sourceFolder + n.programName)) {
        return false;
    }
    if (SaveOriginalFiles && !QDir().mkpath(onDisk(SaveDir)) &&
        stopsAt(Code::suecCannotCreateSaveDir, SaveDir)) {
        return false;
    }
    // The stamp has fourteen digits, year to second. It is set even without SaveOriginalFiles, so
    // saveFolder() may name a folder that was never created.
    saveFolder_ =
        SaveDir + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + sep;
    if (SaveOriginalFiles && !QDir().mkpath(onDisk(saveFolder_)) &&
        stopsAt(Code::suecCannotCreateSaveDir, saveFolder_)) {
        return false;
    }

    // The "B" copy is made whether or not backups are on. If it fails, the run still ends before
    // the script, even when it has gone on.
    const bool savedCopy = copyOver(onDisk(n.programPath), onDisk(saved));
    if (!savedCopy && stopsAt(Code::suecFileCopyError, n.programName)) {
        return abandon();
    }
    // The folder is checked again because a failed mkpath does not end the run when
    // StopOnFirstError is false.
    if (SaveOriginalFiles && QFileInfo(onDisk(saveFolder_)).isDir()) {
        if (!copyOver(onDisk(n.programPath), onDisk(saveFolder_ + n.programName)) &&
            stopsAt(Code::suecFileCopyError, n.programName)) {
            return abandon();
        }
        for (const QString& f : otherFiles_) {
            if (QFileInfo::exists(onDisk(n.programFolder + f)) &&
                !copyOver(onDisk(n.programFolder + f), onDisk(saveFolder_ + f)) &&
                stopsAt(Code::suecFileCopyError, f)) {
                return abandon();
            }
        }
    }
    const bool stagedCopy = copyOver(onDisk(n.sourceFolder + n.programName), onDisk(staged));
    if (!stagedCopy && stopsAt(Code::suecFileCopyError, QLatin1Char('_') + n.programName)) {
        return abandon();
    }
    QStringList stagedOtherFiles;
    for (const QString& f : otherFiles_) {
        // A file missing from the source is skipped without an error.
        if (!QFileInfo::exists(onDisk(n.sourceFolder + f))) {
            continue;
        }
        if (!copyOver(onDisk(n.sourceFolder + f), onDisk(n.programFolder + QLatin1Char('_') + f)) &&
            stopsAt(Code::suecFileCopyError, QLatin1Char('_') + f)) {
            return abandon();
        }
    }
    // The script swaps the files only with the new program staged and the current one saved
    // to fall back on; otherwise the program stays as it is and is not closed.
    if (!savedCopy || !stagedCopy) {
        return abandon();
    }
    // Only files whose "_" copy exists are handed to the script to swap.
    for (const QString& f : otherFiles_) {
        if (QFileInfo::exists(onDisk(n.programFolder + QLatin1Char('_') + f))) {
            stagedOtherFiles << f;
        }
    }

    // Only the shell script is given a process to wait for.
    const QStringList lines =
        kind == ScriptKind::Batch
            ? batchFileLines(n, stagedOtherFiles, AutoRestartApp)
            : shellScriptLines(
                  n, stagedOtherFiles, AutoRestartApp,
                  programProcessId != 0 ? programProcessId : QCoreApplication::applicationPid());
    const QString script = onDisk(n.scriptPath);
    try {
        writeFileAtomically(script, scriptFileContent(kind, lines));
    } catch (const Error&) {
        // A failed script write is reported as a copy error, naming the script file.
        ReportError(Code::suecFileCopyError, QFileInfo(script).fileName());
        return abandon();
    }
    // If the script could not be started, it is removed along with the staged files, and no error
    // is reported.
    if (!startHidden_ || !startHidden_(script, programFolder.absolutePath())) {
        QFile::remove(script);
        return abandon();
    }

    // done_ is set only here, so a failed run may be tried again.
    done_ = true;
    if (AutoRestartApp) {
        emit closeRequested();
    } else {
        ReportError(Code::suecNeedRestartApp);
    }
    return true;
}

}  // namespace tamevo
