/*
 * Holds the program's folders in one function-local static, which start-up or tests set and the
 * accessors below read; locateProgramFolders decides the layout from where the executable lies.
 * Every stored path is absolute with a trailing slash, so callers append file names directly.
 */
#include "data/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tamevo {

namespace {

// Built on first use rather than at static initialisation; its paths stay empty until a setter
// runs.
ProgramFolders& folders()
{
    static ProgramFolders current;
    return current;
}

// For example "run" becomes the absolute path of run followed by "/"; the root "/" already ends in
// a slash and gains nothing.
QString withSeparator(const QString& folder)
{
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

}  // namespace

ProgramFolders locateProgramFolders(const QString& executableFolder, const QString& tamevoHome,
                                    const QString& home)
{
    const QDir executable(executableFolder);
    const QFileInfo shared(executable.filePath(QStringLiteral("../share/tamevo")));
    // Both tests are needed: a bin folder without share/tamevo beside it counts as a program run
    // from its own folder.
    if (executable.dirName() != QLatin1String("bin") || !shared.isDir()) {
        const QString own = withSeparator(executableFolder);
        return {own, own, false, own};
    }
    const QString data =
        tamevoHome.isEmpty() ? QDir(home).filePath(QStringLiteral("Tamevo")) : tamevoHome;
    return {withSeparator(shared.absoluteFilePath()), withSeparator(data), true,
            withSeparator(QDir::cleanPath(executable.filePath(QStringLiteral("../lib/tamevo"))))};
}

void setProgramFolders(const ProgramFolders& chosen)
{
    // Empty libraries falls back to programFiles, so setProgramFolder's three-field value gets its
    // libraries from the one folder.
    folders() = {
        withSeparator(chosen.programFiles), withSeparator(chosen.data), chosen.installed,
        withSeparator(chosen.libraries.isEmpty() ? chosen.programFiles : chosen.libraries)};
}

void setProgramFolder(const QString& folder)
{
    setProgramFolders({folder, folder, false});
}

QString GetPathPath()
{
    return folders().data;
}

QString programFilesFolder()
{
    return folders().programFiles;
}

QString programLibraryFolder()
{
    return folders().libraries;
}

bool programIsInstalled()
{
    return folders().installed;
}

}  // namespace tamevo
