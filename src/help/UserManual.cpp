/*
 * Shows the program's PDF manual. open() checks that the file exists, gets the viewer, loads the
 * file and brings the window to the front, all inside guarded(). viewer() makes the viewer once
 * and keeps it in viewer_. When the viewer's library cannot be loaded, the desktop's PDF program
 * is tried before an Error is raised.
 */
#include "help/UserManual.h"

#include "data/Dialogs.h"
#include "data/ProgramFolder.h"
#include "help/ManualViewer.h"
#include "widgets/KeyFilters.h"
#include "widgets/WindowKit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace tamevo {

namespace {

QString manualPath()
{
    return programFilesFolder() + QStringLiteral("TamevoYardim.pdf");
}

}  // namespace

UserManual::UserManual() = default;

UserManual::~UserManual() = default;

void UserManual::open()
{
    const QString manual = manualPath();
    guarded([&] {
        if (!QFileInfo::exists(manual)) {
            throw Error(QStringLiteral("Kullanım kılavuzu bulunamadı: %1")
                            .arg(QDir::toNativeSeparators(manual)));
        }
        ManualViewer* shown = nullptr;
        // If viewer() throws, viewer_ stays empty, so the next open() tries the library again. The
        // desktop program is the fallback only here, not for a file the viewer fails to load.
        try {
            shown = &viewer();
        } catch (const Error& error) {
            if (dialogs().openWithDefaultProgram(manual)) {
                return;
            }
            throw Error(QStringLiteral("Kullanım kılavuzu gösterilemedi.\n\r%1").arg(error.text()));
        }
        const QString reason = shown->load(manual);
        if (!reason.isEmpty()) {
            throw Error(QStringLiteral("Kullanım kılavuzu açılamadı: %1\n\r%2")
                            .arg(QDir::toNativeSeparators(manual), reason));
        }
        QWidget* window = shown->widget();
        window->show();
        window->raise();
        window->activateWindow();
    });
}

QWidget* UserManual::window() const
{
    return viewer_ ? viewer_->widget() : nullptr;
}

ManualViewer& UserManual::viewer()
{
    if (viewer_) {
        return *viewer_;
    }
    // The key setup and the outside-open callback below run only once, after the first make
    // succeeds. Later calls return the kept viewer with its page and hits.
    viewer_ = makeManualViewer();
    QWidget* window = viewer_->widget();
    // The keys of every tool window: Esc closes it, F1 asks for the help window.
    keepLettersWhole(window);
    makeEscapeClose(window);
    centreOnFirstShow(window);
    connect(addHelpKey(window), &QAction::triggered, this, &UserManual::helpRequested);
    // The path is read again when the button is clicked, and a failure there is only shown, not
    // thrown.
    viewer_->openOutsideRequested = [] {
        if (!dialogs().openWithDefaultProgram(manualPath())) {
            showError(QStringLiteral("%1 açılamadı.").arg(QDir::toNativeSeparators(manualPath())));
        }
    };
    return *viewer_;
}

}  // namespace tamevo
