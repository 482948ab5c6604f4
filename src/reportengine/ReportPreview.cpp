/*
 * A modal dialog shows a prepared report's pages one under the other in a scroll area. It offers
 * zoom, a text search, page navigation, printing, saving as PDF and opening a saved PDF.
 * PageCanvas is the scrolled widget: setZoom sizes it from the zoom and the page count, and it
 * maps between page indexes and vertical pixel positions. The current page is always read back
 * from the vertical scroll bar, so each navigation step sets the scroll bar and then calls
 * updatePageLabel. findNext remembers its last hit in foundPage_ and foundItem_, and the next
 * search continues after it.
 */
#include "reportengine/ReportPreview.h"

#include "data/Dialogs.h"
#include "data/TurkishText.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportPreviewPort.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tamevo::report {

const QString ReportPreview::kTitle = kReportPreviewTitle;
// The steps must be ascending: zoom in takes the first step above the current zoom and zoom out
// the last one below it, so at 300 or at 50 the button does nothing.
const QList<int> ReportPreview::kZoomSteps{50, 75, 100, 125, 150, 200, 300};

namespace {

constexpr int kDefaultZoom = 100;
// The size the preview is designed for; a smaller screen gets its free area.
constexpr int kDesignWidth = 980;
constexpr int kDesignHeight = 900;
constexpr int kGap = 12;  // pixels around and between the pages
const QString kPdfFilter = QStringLiteral("PDF Dosyaları (*.pdf)");

}  // namespace

// The pages one under the other at the zoom; only the pages in view are drawn.
class PageCanvas : public QWidget {
public:
    // The canvas keeps a reference to the report, which must outlive it; painter_ is built once
    // from the same report.
    PageCanvas(const PreparedReport& report, QWidget* parent)
        : QWidget(parent), report_(report), painter_(report)
    {
        // paintEvent fills the whole exposed rectangle itself, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The height is one top gap plus, for each page, the page and the gap under it; e.g. two pages
    // 1123 pixels high give 12 + 2 × 1135 = 2282.
    void setZoom(int percent)
    {
        zoom_ = percent;
        resize(kGap * 2 + pageWidth(), kGap + report_.pageCount() * (pageHeight() + kGap));
        update();
    }
    int zoom() const { return zoom_; }

    void setHighlight(const PreparedItem* item)
    {
        highlight_ = item;
        update();
    }

    // Zoom percent times the screen's logical dots per inch, over 25.4 mm per inch; at 100% and 96
    // dpi that is about 3.78, so a page 210 mm wide is 794 pixels.
    double dotsPerMm() const { return zoom_ / 100.0 * logicalDpiX() / 25.4; }
    int pageWidth() const { return qRound(report_.page.width * dotsPerMm()); }
    int pageHeight() const { return qRound(report_.page.height * dotsPerMm()); }
    // With pages 1123 pixels high, page 2 starts at 12 + 2 × 1135 = 2282.
    int pageTop(int page) const { return kGap + page * (pageHeight() + kGap); }
    // Shifting y by half a gap moves each boundary to the middle of the gap above a page: with
    // 1123-pixel pages, y = 1140 gives 1134 / 1135 = page 0 and y = 1141 gives page 1. The clamp
    // keeps a y above the first page or below the last in range, and an empty report yields 0.
    int pageAt(int y) const
    {
        return std::clamp((y - kGap / 2) / (pageHeight() + kGap), 0,
                          std::max(0, report_.pageCount() - 1));
    }

protected:
    // Only the pages that the exposed rectangle touches are drawn. Each gets white paper, then the
    // painter is moved to the paper's top left corner so ReportPainter draws in page coordinates;
    // save and restore keep that translation and the render hints from reaching the next page.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        if (report_.pageCount() == 0) {
            return;
        }
        const int first = pageAt(event->rect().top());
        const int last = pageAt(event->rect().bottom());
        for (int page = first; page <= last; ++page) {
            const QRect paper(kGap, pageTop(page), pageWidth(), pageHeight());
            painter.fillRect(paper, Qt::white);
            painter.save();
            painter.translate(paper.topLeft());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter_.drawPage(painter, page, dotsPerMm(), zoom_ / 100.0, highlight_);
            painter.restore();
        }
    }

private:
    const PreparedReport& report_;
    ReportPainter painter_;
    int zoom_ = kDefaultZoom;
    // Points into one page's item vector of the report; findNext sets it, and clears it to null
    // when nothing is found.
    const PreparedItem* highlight_ = nullptr;
};

ReportPreview::ReportPreview(const PreparedReport& report, QWidget* parent)
    : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(kTitle);
    setModal(true);

    // No button is auto-default, so none becomes the dialog's default and Return in the find field
    // only starts the search.
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    zoomOutButton = button("zoomOutButton", QStringLiteral("Uzaklaştır"));
    zoomInButton = button("zoomInButton", QStringLiteral("Yakınlaştır"));
    zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (int step : kZoomSteps) {
        // The text puts "%" before the number, e.g. "%125"; the number is the item's data, which
        // setZoom looks up with findData.
        zoomBox->addItem(QStringLiteral("%%1").arg(step), step);
    }
    auto* zoomLabel = new QLabel(QStringLiteral("Yakınlık:"), this);
    zoomLabel->setBuddy(zoomBox);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("findEdit"));
    auto* findLabel = new QLabel(QStringLiteral("Bul:"), this);
    findLabel->setBuddy(findEdit);
    findButton = button("findButton", QStringLiteral("Sonrakini Bul"));
    printButton = button("printButton", QStringLiteral("Yazdır"));
    saveButton = button("saveButton", QStringLiteral("PDF Olarak Kaydet"));
    openButton = button("openButton", QStringLiteral("Kayıtlı Raporu Aç"));
    closeButton = button("closeButton", QStringLiteral("Kapat"));
    pageLabel = new QLabel(this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    previousPageButton = button("previousPageButton", QStringLiteral("Önceki Sayfa"));
    nextPageButton = button("nextPageButton", QStringLiteral("Sonraki Sayfa"));
    pageBox = new QSpinBox(this);
    pageBox->setObjectName(QStringLiteral("pageBox"));
    // At least 1, so an empty report still gives the box a valid range.
    pageBox->setRange(1, std::max(1, report_.pageCount()));
    pageBox->setAccessibleName(QStringLiteral("Sayfa"));
    // valueChanged comes only after Return or on leaving the box, so typing 12 does not jump to
    // page 1 on the way.
    pageBox->setKeyboardTracking(false);
    auto* pageCaption = new QLabel(QStringLiteral("Sayfaya Git:"), this);
    pageCaption->setBuddy(pageBox);

    // Two rows, so the preview fits a laptop's screen: seeing and finding above, the page,
    // printing and saving below.
    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             zoomLabel, zoomBox, zoomOutButton, zoomInButton, findLabel, findEdit, findButton}) {
        tools->addWidget(w);
    }
    tools->addStretch(1);
    tools->addWidget(pageLabel);
    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{pageCaption, previousPageButton, pageBox,
                                                      nextPageButton}) {
        commands->addWidget(w);
    }
    commands->addStretch(1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{printButton, saveButton, openButton, closeButton}) {
        commands->addWidget(w);
    }

    canvas_ = new PageCanvas(report_, this);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setAccessibleName(kTitle);
    // The scroll area is not set to resize its widget, so the canvas keeps the size that setZoom
    // gives it.
    scrollArea->setWidget(canvas_);
    scrollArea->setAlignment(Qt::AlignHCenter);
    scrollArea->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(commands);
    layout->addWidget(scrollArea, 1);

    // setZoom sizes the canvas and selects the 100% item before the window is fitted to the
    // screen.
    setZoom(kDefaultZoom);
    fitToScreen();

    // activated fires only on a choice by the user, not on setZoom's own setCurrentIndex, so a
    // choice does not loop back.
    connect(zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox->itemData(index).toInt()); });
    connect(zoomInButton, &QPushButton::clicked, this, [this] {
        for (int step : kZoomSteps) {
            if (step > zoom()) {
                setZoom(step);
                return;
            }
        }
    });
    connect(zoomOutButton, &QPushButton::clicked, this, [this] {
        for (auto it = kZoomSteps.crbegin(); it != kZoomSteps.crend(); ++it) {
            if (*it < zoom()) {
                setZoom(*it);
                return;
            }
        }
    });
    connect(findButton, &QPushButton::clicked, this, [this] { findNext(); });
    connect(findEdit, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(printButton, &QPushButton::clicked, this, [this] { printToDefaultPrinter(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(openButton, &QPushButton::clicked, this, [this] { openSaved(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Any scrolling, by the user or by code, refreshes the page label and the page box.
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updatePageLabel(); });
    // The box counts from 1 and showPage from 0; updatePageLabel blocks the box's signals, so its
    // own update does not come back here.
    connect(pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    // showPage clamps the index, so Previous on the first page shows the top of the first page.
    connect(previousPageButton, &QPushButton::clicked, this,
            [this] { showPage(currentPage() - 1); });
    connect(nextPageButton, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
}

// The design size is shrunk to the screen's free area less 16 × 48 pixels for the frame, widened
// to the layout's minimum but never past the free area, and centred; e.g. a free area of 1366 ×
// 728 gives 980 × 680. Without a screen the design size is used and the window is not moved.
void ReportPreview::fitToScreen()
{
    QSize size(kDesignWidth, kDesignHeight);
    if (const QScreen* screen = this->screen()) {
        // The window's frame (its title bar) comes on top of the size asked for.
        const QRect free = screen->availableGeometry();
        size = size.boundedTo(free.size() - QSize(16, 48));
        resize(size.expandedTo(minimumSizeHint()).boundedTo(free.size()));
        // rect() is the window's own rectangle from (0, 0), so this puts the window's centre on
        // the centre of the free area.
        move(free.center() - rect().center());
        return;
    }
    resize(size);
}

// The view's top is put kGap above the page, so the whole gap over it shows; near the end the
// scroll bar's maximum can stop short, and the label then names the page actually at the top.
void ReportPreview::showPage(int page)
{
    if (report_.pageCount() == 0) {
        return;
    }
    page = std::clamp(page, 0, report_.pageCount() - 1);
    scrollArea->verticalScrollBar()->setValue(canvas_->pageTop(page) - kGap);
    updatePageLabel();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::zoom() const
{
    return canvas_->zoom();
}

void ReportPreview::setZoom(int percent)
{
    // The page is read before the canvas changes size, so the same page is at the top after the
    // zoom. findData gives -1 for a percent that is no zoom step, which leaves the box with no
    // selection.
    const int page = currentPage();
    canvas_->setZoom(percent);
    const int index = zoomBox->findData(percent);
    zoomBox->setCurrentIndex(index);
    scrollArea->verticalScrollBar()->setValue(canvas_->pageTop(page) - kGap);
    updatePageLabel();
}

int ReportPreview::currentPage() const
{
    // Adding kGap makes a view placed by showPage for page p read back as p: its value is
    // pageTop(p) − kGap, and pageAt already gives p from half a gap above pageTop(p).
    return canvas_->pageAt(scrollArea->verticalScrollBar()->value() + kGap);
}

void ReportPreview::updatePageLabel()
{
    pageLabel->setText(
        QStringLiteral("Sayfa %1 / %2").arg(currentPage() + 1).arg(report_.pageCount()));
    // Without the blocker, setting the box would call showPage and snap the view to the page's top
    // while the user scrolls.
    const QSignalBlocker quiet(pageBox);
    pageBox->setValue(currentPage() + 1);
}

// The loop visits pageCount + 1 pages, so the starting page is searched twice: from after the hit,
// then, after the wrap, from its first item. With three pages and the last hit at item 4 of page
// 1, it visits page 1 from item 5, pages 2 and 0, then page 1 from item 0; a lone hit is thus
// found again.
bool ReportPreview::findNext()
{
    const QString wanted = findEdit->text();
    if (wanted.isEmpty() || report_.pageCount() == 0) {
        return false;
    }
    // From the item after the last one found, through the last page, then from the start.
    int page = foundPage_ < 0 ? 0 : foundPage_;
    int item = foundPage_ < 0 ? 0 : foundItem_ + 1;
    for (int visited = 0; visited <= report_.pageCount(); ++visited) {
        const QVector<PreparedItem>& items = report_.pages[page].items;
        for (; item < items.size(); ++item) {
            if (containsTurkish(items[item].text, wanted)) {
                foundPage_ = page;
                foundItem_ = item;
                canvas_->setHighlight(&items[item]);
                // The hit near the top of the view, so its page is the page shown.
                const double dotsPerMm = canvas_->dotsPerMm();
                // top is the hit's pixel row on the canvas, and the view is put two gaps above it.
                // ensureVisible then scrolls sideways, when the page is wider than the view, to
                // the hit's left edge with margins of 50 and 24 pixels.
                const int top = canvas_->pageTop(page) + int(items[item].y * dotsPerMm);
                scrollArea->verticalScrollBar()->setValue(top - 2 * kGap);
                scrollArea->ensureVisible(kGap + int(items[item].x * dotsPerMm), top, 50, 2 * kGap);
                updatePageLabel();
                return true;
            }
        }
        page = (page + 1) % report_.pageCount();
        item = 0;
    }
    // After a full round without a hit, the next search starts over from the first item of page 0.
    foundPage_ = foundItem_ = -1;
    canvas_->setHighlight(nullptr);
    dialogs().message(kTitle, QStringLiteral("\"%1\" bulunamadı.").arg(wanted),
                      Dialogs::Icon::Information);
    return false;
}

void ReportPreview::printToDefaultPrinter()
{
    // The printer starts from the report's page layout, and the dialog offers pages 1 to the page
    // count. fromPage and toPage are passed only when the user chose a page range, and 0 and 0
    // otherwise.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(report_));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, report_.pageCount());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const bool range = printer.printRange() == QPrinter::PageRange;
    guarded([&] {
        printReport(report_, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    });
}

void ReportPreview::saveAsPdf()
{
    // The dialog proposes a name made of the cash book, the report and its days; a file of
    // the chosen name is replaced only when the user says so, and No returns to the dialog.
    const QString title = QStringLiteral("PDF Olarak Kaydet");
    // The first proposal is the subject's name in the home folder; after a No the loop proposes
    // the path just chosen.
    QString path = QDir(QDir::homePath()).filePath(proposedPdfName(report_.subject));
    for (;;) {
        path = dialogs().saveFileName(title, path, kPdfFilter, QStringLiteral("pdf"));
        if (path.isEmpty()) {
            return;
        }
        // The check ignores case, so "Kasa.PDF" keeps its name while "Kasa" becomes "Kasa.pdf".
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            path += QLatin1String(".pdf");
        }
        if (!QFileInfo::exists(path) ||
            askBeforeReplacing(kApplicationTitle,
                               QStringLiteral("%1 zaten var.\n\rDeğiştirmek istiyor musunuz?")
                                   .arg(QDir::toNativeSeparators(path))) == Dialogs::Answer::Yes) {
            break;
        }
    }
    guarded([&] {
        const auto progress =
            dialogs().startProgress(QStringLiteral("PDF Olarak Kaydediliyor"), true);
        // The progress object stays alive until writePdf returns.
        writePdf(report_, path, progress.get());
    });
}

// The chosen file is handed to the system's default program. A false result shows an error that
// names the path, and a cancelled dialog does nothing.
void ReportPreview::openSaved()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Kayıtlı Raporu Aç"), QDir::homePath(), kPdfFilter);
    if (path.isEmpty()) {
        return;
    }
    if (!dialogs().openWithDefaultProgram(path)) {
        showError(QStringLiteral("%1 açılamadı.").arg(path));
    }
}

}  // namespace tamevo::report
