#include "help/KilavuzWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tamevo {

namespace {

constexpr double kZoomStep = 1.25;

// The hits as the list shows them: the page, then the words around the hit.
class HitTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex hit = mapToSource(index);
        const auto part = [&hit](QPdfSearchModel::Role role) {
            // The model marks the line breaks of the page with a sign of their own.
            return hit.data(int(role)).toString().replace(QChar(0x23CE), QLatin1Char(' '));
        };
        const auto* hits = static_cast<const QPdfSearchModel*>(sourceModel());
        return QStringLiteral("Sayfa %1: …%2%3%4…")
            .arg(hit.data(int(QPdfSearchModel::Role::Page)).toInt() + 1)
            .arg(part(QPdfSearchModel::Role::ContextBefore), hits->searchString(),
                 part(QPdfSearchModel::Role::ContextAfter));
    }
};

// A key of the window that runs `command` wherever the focus is in it.
void addKey(QWidget* window, const QKeySequence& key, const std::function<void()>& command)
{
    auto* action = new QAction(window);
    action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, window, command);
    window->addAction(action);
}

}  // namespace

TkilavuzF::TkilavuzF(const ManualViewerKit& kit)
{
    setObjectName(QStringLiteral("kilavuzF"));
    setWindowTitle(QStringLiteral("Norvane Tamevo Kullanım Kılavuzu"));
    resize(1000, 760);

    document_ = new QPdfDocument(this);
    hits_ = new QPdfSearchModel(this);
    hits_->setDocument(document_);

    findEdit = new QLineEdit;
    findEdit->setObjectName(QStringLiteral("findEdit"));
    findEdit->setClearButtonEnabled(true);
    previousButton = kit.makeButton(QStringLiteral("previousButton"), QStringLiteral("Önceki"));
    nextButton = kit.makeButton(QStringLiteral("nextButton"), QStringLiteral("Sonraki"));
    hitLabel = new QLabel;
    hitLabel->setObjectName(QStringLiteral("hitLabel"));
    pageBox = new QSpinBox;
    pageBox->setObjectName(QStringLiteral("pageBox"));
    pageBox->setKeyboardTracking(false);
    pageCountLabel = new QLabel;
    pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    openOutsideButton =
        kit.makeButton(QStringLiteral("openOutsideButton"), QStringLiteral("PDF PROGRAMINDA AÇ"));
    closeButton = kit.makeButton(QStringLiteral("closeButton"), QStringLiteral("KAPAT"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(kit.makeCaption(QStringLiteral("Bul:"), findEdit));
    tools->addWidget(findEdit, 1);
    tools->addWidget(previousButton);
    tools->addWidget(nextButton);
    tools->addWidget(hitLabel);
    tools->addStretch(1);
    tools->addWidget(kit.makeCaption(QStringLiteral("Sayfa:"), pageBox));
    tools->addWidget(pageBox);
    tools->addWidget(pageCountLabel);
    tools->addWidget(openOutsideButton);
    tools->addWidget(closeButton);

    hitList = new QListView;
    hitList->setObjectName(QStringLiteral("hitList"));
    hitList->setAccessibleName(QStringLiteral("Bulunanlar"));
    hitList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hitList->setWordWrap(true);
    hitList->setAlternatingRowColors(true);
    auto* hitTexts = new HitTexts(this);
    hitTexts->setSourceModel(hits_);
    hitList->setModel(hitTexts);

    pdfView = new QPdfView(nullptr);
    pdfView->setObjectName(QStringLiteral("pdfView"));
    pdfView->setAccessibleName(windowTitle());
    pdfView->setDocument(document_);
    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // The pages take the keys that scroll them (arrows, Page Up, Page Down) once Tab reaches
    // them.
    pdfView->setFocusPolicy(Qt::StrongFocus);

    auto* splitter = new QSplitter;
    splitter->addWidget(hitList);
    splitter->addWidget(pdfView);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 740});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);

    // The keyboard's way: find box, its buttons, the hits, the page box, the pages, the rest.
    const QList<QWidget*> order{findEdit, previousButton, nextButton,        hitList,
                                pageBox,  pdfView,        openOutsideButton, closeButton};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }

    connect(findEdit, &QLineEdit::returnPressed, this, [this] { find(); });
    connect(previousButton, &QPushButton::clicked, this, [this] { goToNextHit(-1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { goToNextHit(1); });
    connect(hitList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != currentHit_) {
                    showHit(current.row());
                }
            });
    connect(pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != pdfView->pageNavigator()->currentPage()) {
            pdfView->pageNavigator()->jump(page - 1, {}, 0);
        }
    });
    connect(pdfView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int page) {
                const QSignalBlocker quiet(pageBox);
                pageBox->setValue(page + 1);
            });
    connect(openOutsideButton, &QPushButton::clicked, this, [this] {
        if (openOutsideRequested) {
            openOutsideRequested();
        }
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    addKey(this, QKeySequence::Find, [this] {
        findEdit->setFocus(Qt::ShortcutFocusReason);
        findEdit->selectAll();
    });
    addKey(this, QKeySequence(Qt::Key_F3), [this] { goToNextHit(1); });
    addKey(this, QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { goToNextHit(-1); });
    addKey(this, QKeySequence::ZoomIn, [this] { zoomBy(kZoomStep); });
    addKey(this, QKeySequence::ZoomOut, [this] { zoomBy(1 / kZoomStep); });
    addKey(this, QKeySequence(Qt::CTRL | Qt::Key_0),
           [this] { pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
}

TkilavuzF::~TkilavuzF()
{
    // The parts of the window end after this object's own part: the page navigator says its
    // page is gone then, and must not reach a window that is no longer whole.
    for (QObject* part : findChildren<QObject*>()) {
        part->disconnect(this);
    }
}

QString TkilavuzF::load(const QString& pdfPath)
{
    // The manual shown already stays as the user left it: its page and its hits.
    if (pdfPath == loadedPath_) {
        return {};
    }
    hits_->setSearchString({});
    currentHit_ = -1;
    hitLabel->clear();
    const QPdfDocument::Error error = document_->load(pdfPath);
    if (error != QPdfDocument::Error::None) {
        document_->close();
        loadedPath_.clear();
        switch (error) {
            case QPdfDocument::Error::FileNotFound:
                return QStringLiteral("dosya bulunamadı");
            case QPdfDocument::Error::InvalidFileFormat:
            case QPdfDocument::Error::UnsupportedSecurityScheme:
            case QPdfDocument::Error::IncorrectPassword:
                return QStringLiteral("dosya okunabilir bir PDF değil");
            default:
                return QStringLiteral("dosya açılamadı");
        }
    }
    loadedPath_ = pdfPath;
    pageBox->setRange(1, std::max(1, document_->pageCount()));
    pageCountLabel->setText(QStringLiteral("/ %1").arg(document_->pageCount()));
    pdfView->pageNavigator()->jump(0, {}, 0);
    return {};
}

void TkilavuzF::find()
{
    const QString wanted = findEdit->text().trimmed();
    if (wanted.isEmpty()) {
        return;
    }
    if (wanted == hits_->searchString()) {
        goToNextHit(1);
        return;
    }
    hits_->setSearchString(wanted);
    // Every page is searched at once: the manual is short, and the count shown is then whole.
    for (int page = 0; page < document_->pageCount(); ++page) {
        hits_->resultsOnPage(page);
    }
    currentHit_ = -1;
    if (hits_->rowCount({}) > 0) {
        showHit(0);
    } else {
        showHitCount();
    }
}

void TkilavuzF::goToNextHit(int step)
{
    if (findEdit->text().trimmed() != hits_->searchString()) {
        find();
        return;
    }
    const int count = hits_->rowCount({});
    if (count == 0) {
        return;
    }
    const int from = currentHit_ < 0 ? (step > 0 ? -1 : 0) : currentHit_;
    showHit(((from + step) % count + count) % count);
}

void TkilavuzF::showHit(int row)
{
    currentHit_ = row;
    hitList->setCurrentIndex(hitList->model()->index(row, 0));
    showHitCount();
    const QPdfLink hit = hits_->resultAtIndex(row);
    QPdfPageNavigator* navigator = pdfView->pageNavigator();
    navigator->jump(hit.page(), hit.location(), 0);
    // The view goes to the top of the hit's page; the hit's line is brought to the upper third
    // of the view (the pages are alike, so each takes the same share of the scroll range).
    QScrollBar* bar = pdfView->verticalScrollBar();
    const double pageHeight = document_->pagePointSize(hit.page()).height();
    if (document_->pageCount() > 0 && pageHeight > 0) {
        const double pageSpan = double(bar->maximum() + bar->pageStep()) / document_->pageCount();
        bar->setValue(bar->value() + int(hit.location().y() / pageHeight * pageSpan) -
                      bar->pageStep() / 3);
    }
    const QSignalBlocker quiet(pageBox);
    pageBox->setValue(hit.page() + 1);
}

void TkilavuzF::showHitCount()
{
    const int count = hits_->rowCount({});
    hitLabel->setText(count == 0 ? QStringLiteral("Bulunamadı")
                                 : QStringLiteral("%1 / %2").arg(currentHit_ + 1).arg(count));
}

void TkilavuzF::zoomBy(double factor)
{
    double zoom = pdfView->zoomFactor();
    if (pdfView->zoomMode() != QPdfView::ZoomMode::Custom && document_->pageCount() > 0) {
        // The zoom of pages as wide as the view, where a zoom of 1 shows a point as the
        // screen's point.
        const QMargins margins = pdfView->documentMargins();
        const double width = pdfView->viewport()->width() - margins.left() - margins.right();
        zoom = width / document_->pagePointSize(0).width() / (logicalDpiX() / 72.0);
    }
    pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    pdfView->setZoomFactor(std::clamp(zoom * factor, 0.25, 8.0));
}

}  // namespace tamevo

tamevo::ManualViewer* tamevoManualViewer(const tamevo::ManualViewerKit* kit)
{
    return new tamevo::TkilavuzF(*kit);
}
