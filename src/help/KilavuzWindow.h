#pragma once

#include "help/ManualViewer.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QPushButton;
class QSpinBox;

namespace tamevo {

// The manual viewer's window, "Norvane Tamevo Kullanım Kılavuzu" (kilavuzF), made by the
// viewer's library: the manual's pages one under the other, as wide as the window; the find
// box (Enter finds, and finds the next hit again), "Önceki" and "Sonraki" (F3, Shift+F3), the
// hits with their pages and lines, the page box, "PDF PROGRAMINDA AÇ" and "KAPAT". Ctrl+F goes
// to the find box; Ctrl++ and Ctrl+- zoom, Ctrl+0 makes the pages as wide as the window
// again.
class TkilavuzF : public QWidget, public ManualViewer {
    Q_OBJECT
public:
    explicit TkilavuzF(const ManualViewerKit& kit);
    ~TkilavuzF() override;

    QWidget* widget() override { return this; }
    QString load(const QString& pdfPath) override;

private:
    // Enter in the find box: a new text is looked for in every page, and the first hit shown;
    // the same text again goes to the next hit.
    void find();
    // Goes to the hit `step` away from the current one, round from the last to the first.
    void goToNextHit(int step);
    // Shows the hit of row `row` of the hits: its page, scrolled so its line is in view.
    void showHit(int row);
    void showHitCount();
    void zoomBy(double factor);

    QPdfDocument* document_ = nullptr;
    QString loadedPath_;  // the manual shown; empty before one was
    QPdfSearchModel* hits_ = nullptr;
    int currentHit_ = -1;

    QLineEdit* findEdit = nullptr;             // "Bul"
    QPushButton* previousButton = nullptr;     // "Önceki"
    QPushButton* nextButton = nullptr;         // "Sonraki"
    QLabel* hitLabel = nullptr;                // "3 / 17" or "Bulunamadı"
    QSpinBox* pageBox = nullptr;               // "Sayfa"
    QLabel* pageCountLabel = nullptr;          // "/ 13"
    QPushButton* openOutsideButton = nullptr;  // "PDF PROGRAMINDA AÇ"
    QPushButton* closeButton = nullptr;        // "KAPAT"
    QListView* hitList = nullptr;              // the hits
    QPdfView* pdfView = nullptr;               // the pages
};

}  // namespace tamevo
