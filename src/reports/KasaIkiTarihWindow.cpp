/*
 * Shows a two-date browser's movements and figures in a main window: a top panel with the title,
 * opening balance and print and Excel buttons, the movement grid in the middle and the period's
 * figures with KAPAT below. The grid reads the browser's movement model through SideColours, which
 * colours each row by its money-out role. The labels are copied from browser_.labels() once when
 * the window is built and again on each built signal. A double click or the grid menu opens the
 * current movement and, on success, emits editMovementRequested; printing and hiding are passed on
 * as signals, while Excel calls the browser directly.
 */
#include "reports/KasaIkiTarihWindow.h"

#include "data/ProgramVersion.h"
#include "data/Dialogs.h"
#include "reports/TwoDateBrowser.h"
#include "widgets/OutdatedFiguresBar.h"
#include "widgets/WindowKit.h"

#include <QAction>
#include <QBrush>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tamevo {

namespace {

// The browser's row colours, by side: a movement without money in pale blue with dark blue
// text, one with money in orange text on the grid's own background.
class SideColours : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the background and foreground roles change; every other role passes straight
        // through from the source model.
        if (role != Qt::BackgroundRole && role != Qt::ForegroundRole) {
            return QIdentityProxyModel::data(index, role);
        }
        // The side comes from the source model's MoneyOutRole for the same index.
        const bool moneyOut =
            QIdentityProxyModel::data(index, PeriodMovementsModel::MoneyOutRole).toBool();
        if (role == Qt::BackgroundRole) {
            // An empty QVariant leaves the view's own background for money-in rows.
            return moneyOut ? QVariant(QBrush(kMoneyOutBackground)) : QVariant();
        }
        return QBrush(moneyOut ? kMoneyOutText : kMoneyInText);
    }
};

QLabel* makeLabel(const QString& objectName, const QString& text = {}, bool bold = false)
{
    // Created without a parent; the layout it is added to hands it to the window.
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    if (bold) {
        setHeadingFont(label);
    }
    return label;
}

}  // namespace

TkasaikitarihF::TkasaikitarihF(TwoDateBrowser& browser) : browser_(browser)
{
    setObjectName(QStringLiteral("kasaikitarihF"));
    setWindowTitle(QStringLiteral("Norvane Tamevo Programı İki Tarih Arası Rapor"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);

    // Top panel: the title, the opening balance, the print and export buttons.
    auto* top = new QGridLayout;
    titleLabel = makeLabel(QStringLiteral("Label2"));
    setHeadingFont(titleLabel, 2);
    openingCaptionLabel = makeLabel(QStringLiteral("Label3"), {}, true);
    openingLabel = makeFigureLabel(QStringLiteral("DBText2"));
    printButton = makeButton(QStringLiteral("BitBtn4"), QStringLiteral("YAZDIR"));
    excelButton = makeButton(QStringLiteral("excelButton"), QStringLiteral("Excel"));
    top->addWidget(titleLabel, 0, 0, 1, 3);
    top->addWidget(openingCaptionLabel, 1, 0);
    top->addWidget(openingLabel, 1, 1);
    // The stretching empty column keeps the title and opening figures on the left and pushes the
    // two buttons, each spanning both rows, to the right.
    top->setColumnStretch(2, 1);
    top->addWidget(printButton, 0, 3, 2, 1);
    top->addWidget(excelButton, 0, 4, 2, 1);
    layout->addLayout(top);
    // The bar watches the browser's figures age, and when used it rebuilds the browser inside
    // guarded.
    layout->addWidget(new OutdatedFiguresBar(
        browser_.figuresAge(), [this] { guarded([this] { browser_.rebuild(); }); }, central));

    // The movements, read-only: the grid knows them all and reads the pages it shows.
    movementGrid = makeListGrid(QStringLiteral("DBGrid1"), QStringLiteral("Kasa Hareketleri"), 22);
    // The proxy sits between the browser's model and the grid, so the colours follow the model's
    // rows as they change.
    auto* colours = new SideColours(this);
    colours->setSourceModel(&browser_.movements());
    movementGrid->setModel(colours);
    movementGrid->setColumnWidth(PeriodMovementsModel::Tarih, 80);
    movementGrid->setColumnWidth(PeriodMovementsModel::Aciklama, 300);
    movementGrid->setColumnWidth(PeriodMovementsModel::IslemTuru, 300);
    titleLabel->setBuddy(movementGrid);
    // Stretch factor 1 gives the grid all of the window's spare height.
    layout->addWidget(movementGrid, 1);

    // Bottom panel: the range's figures and "KAPAT".
    auto* bottom = new QGridLayout;
    inLabel = makeFigureLabel(QStringLiteral("Label9"));
    outLabel = makeFigureLabel(QStringLiteral("Label11"));
    netLabel = makeFigureLabel(QStringLiteral("Label4"));
    closingLabel = makeFigureLabel(QStringLiteral("Label10"));
    closingDayLabel = makeLabel(QStringLiteral("Label12"));
    const struct {
        const char* name;
        const char* caption;
        QLabel* value;
        int row;
        int column;
    } figures[] = {{"Label6", "DÖNEM GİREN PARA", inLabel, 0, 0},
                   {"Label7", "DÖNEM ÇIKAN PARA", outLabel, 1, 0},
                   {"Label8", "DÖNEM BAKİYE", netLabel, 2, 0},
                   {"Label5", "DÖNEM SONU KASA MEVCUDU", closingLabel, 0, 2}};
    // Each entry places a caption at its row and column and its value label in the next column.
    for (const auto& f : figures) {
        bottom->addWidget(makeLabel(QString::fromLatin1(f.name), QString::fromUtf8(f.caption)),
                          f.row, f.column);
        bottom->addWidget(f.value, f.row, f.column + 1);
    }
    // The closing day sits below the closing figure, in the same column as its value.
    bottom->addWidget(closingDayLabel, 1, 3);
    closeButton = makeButton(QStringLiteral("JvXPButton7"), QStringLiteral("KAPAT"));
    bottom->addWidget(closeButton, 2, 5);
    // Column 4 stretches, pushing KAPAT to the right edge of the bottom row.
    bottom->setColumnStretch(4, 1);
    layout->addLayout(bottom);
    setCentralWidget(central);

    // The third of the three status panels shows the version text.
    addStatusPanels(this, 3)[2]->setText(versionPanelText());

    // The grid's one menu item does what a double click does.
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("İşlemi Düzeltt"), this, [this] { openCurrentMovement(); });
    attachGridMenu(movementGrid, menu);

    connect(movementGrid, &QTableView::doubleClicked, this, [this] { openCurrentMovement(); });
    connect(printButton, &QPushButton::clicked, this, &TkasaikitarihF::printRequested);
    connect(excelButton, &QPushButton::clicked, &browser_, &TwoDateBrowser::exportToSpreadsheet);
    // KAPAT only hides the window; the window stays alive and keeps its connection to the browser.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
    // The labels of the browser as last built (possibly before this window was), then of
    // every build.
    connect(&browser_, &TwoDateBrowser::built, this, [this] { showLabels(); });
    showLabels();
}

void TkasaikitarihF::showLabels()
{
    const TwoDateBrowser::Labels labels = browser_.labels();
    titleLabel->setText(labels.title);
    openingCaptionLabel->setText(labels.openingCaption);
    openingLabel->setText(labels.opening);
    inLabel->setText(labels.in);
    outLabel->setText(labels.out);
    netLabel->setText(labels.net);
    closingLabel->setText(labels.closing);
    closingDayLabel->setText(labels.closingDay);
}

void TkasaikitarihF::showBrowser()
{
    // Maximized first, then raised, so a hidden or covered browser comes to the front.
    showMaximized();
    raise();
}

void TkasaikitarihF::openCurrentMovement()
{
    // With no current cell the row is -1, which goes to openMovement as is.
    const int row = movementGrid->currentIndex().row();
    bool open = false;
    // open becomes true only when openMovement returns true inside guarded; otherwise no edit is
    // requested.
    guarded([&] { open = browser_.openMovement(row); });
    if (open) {
        emit editMovementRequested();
    }
}

void TkasaikitarihF::hideEvent(QHideEvent* event)
{
    // Whenever the browser is hidden the movement window stops returning to it.
    emit hidden();
    QMainWindow::hideEvent(event);
}

}  // namespace tamevo
