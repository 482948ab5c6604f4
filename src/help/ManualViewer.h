#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace tamevo {

// The pieces of the program's widget kit the manual viewer builds its window from. They are
// handed to the viewer's library, which links none of the program's code.
struct ManualViewerKit {
    QPushButton* (*makeButton)(const QString& objectName, const QString& caption);
    QLabel* (*makeCaption)(const QString& text, QWidget* buddy);
};

// The user manual inside the program, the window "kilavuzF": the manual's pages, a find box
// whose hits are listed with their pages and their lines, "Önceki" and "Sonraki" between the
// hits, a page to go to, and the way to the desktop's PDF program. It lives in a library of
// its own (tamevo_kilavuz) that the program loads the first time the manual is shown: the PDF
// module it needs, linked into the program, would delay every start of the entry screen.
class ManualViewer {
public:
    virtual ~ManualViewer() = default;

    // The window, for the program to show and to give its keys.
    virtual QWidget* widget() = 0;
    // Shows the manual of `pdfPath` from its first page. Returns the reason when the file
    // cannot be read as a PDF, empty when it is shown.
    virtual QString load(const QString& pdfPath) = 0;

    // "PDF PROGRAMINDA AÇ": the program opens the manual with the desktop's PDF program.
    std::function<void()> openOutsideRequested;
};

// Loads the manual viewer's library from programLibraryFolder() on the first call and makes
// a new viewer built from the program's widget kit. Throws Error with the platform's text
// when the library cannot be loaded.
std::unique_ptr<ManualViewer> makeManualViewer();

}  // namespace tamevo

#ifdef TAMEVO_MANUAL_VIEWER_LIBRARY
#define TAMEVO_MANUAL_VIEWER_EXPORT Q_DECL_EXPORT
#else
#define TAMEVO_MANUAL_VIEWER_EXPORT Q_DECL_IMPORT
#endif

// The viewer library's one entry point: a new viewer built from `kit`, owned by the caller.
// The program never links the library; it finds this function by its name.
extern "C" TAMEVO_MANUAL_VIEWER_EXPORT tamevo::ManualViewer* tamevoManualViewer(
    const tamevo::ManualViewerKit* kit);
