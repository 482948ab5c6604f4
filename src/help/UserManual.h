#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace tamevo {

class ManualViewer;

// "KULLANIM KILAVUZU": the user manual "TamevoYardim.pdf" of the program's own files, shown
// inside the program in the manual viewer (kilavuzF), the same on every desktop whatever PDF
// program it has: the desktop's "open" only says whether its launcher started, not whether a
// PDF program showed the file. The viewer is made the first time, and keeps its page and its
// hits between showings; its "PDF PROGRAMINDA AÇ" hands the manual to the desktop's program.
class UserManual : public QObject {
    Q_OBJECT
public:
    UserManual();
    ~UserManual() override;

    // Shows the manual in the viewer, in front. A missing manual, or one that is no PDF, is
    // said with its path. Without the viewer's library (a program file updated by itself from
    // an older version) the desktop's PDF program shows it; when that fails too, the user is
    // told why.
    void open();
    // The viewer's window; nullptr before the manual was first shown.
    QWidget* window() const;

signals:
    // F1 in the viewer.
    void helpRequested();

private:
    // The viewer, made when first asked for. Throws Error when its library cannot be loaded.
    ManualViewer& viewer();

    std::unique_ptr<ManualViewer> viewer_;
};

}  // namespace tamevo
