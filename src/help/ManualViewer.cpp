#include "help/ManualViewer.h"

#include "data/ProgramFolder.h"
#include "data/SystemLibrary.h"
#include "widgets/WindowKit.h"

#include <map>

namespace tamevo {

namespace {

// The library of the folder where the program's own libraries lie, loaded when it is first
// needed and kept for the rest of the run (one for each folder: tests give the program
// folders of their own).
SystemLibrary& manualViewerLibrary()
{
    static std::map<QString, std::unique_ptr<SystemLibrary>> libraries;
    std::unique_ptr<SystemLibrary>& library = libraries[programLibraryFolder()];
    if (!library) {
        library = std::make_unique<SystemLibrary>(programLibraryFolder() +
                                                  QStringLiteral("tamevo_kilavuz"));
    }
    return *library;
}

}  // namespace

std::unique_ptr<ManualViewer> makeManualViewer()
{
    static const ManualViewerKit kit{&makeButton, &makeCaption};
    return std::unique_ptr<ManualViewer>(
        TAMEVO_CALL(manualViewerLibrary, tamevoManualViewer)(&kit));
}

}  // namespace tamevo
