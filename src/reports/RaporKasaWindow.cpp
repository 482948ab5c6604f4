/*
 * Lays out and drives the daily cash report by transaction type: period pickers, a currency box,
 * total fields, print choices and four grids over the datasets of an IncomeExpenseAnalysis, with
 * buttons, double clicks and grid menus turned into calls on that analysis. The analysis holds all
 * the state, and the window reads its period and figures back through showPeriod and showFigures
 * whenever it signals periodChanged or figuresChanged. Each call that can fail runs inside
 * guarded, and follow-up steps such as emitting a detail signal or opening a preview happen only
 * when guarded reports success. The constructor has to build the panels before the menus, since
 * buildMenus attaches to the grid pointers that buildGrids sets.
 */
#include "reports/RaporKasaWindow.h"

#include "data/MovementColumns.h"
#include "data/ProgramVersion.h"
#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "lists/ReferenceLists.h"
#include "reportengine/ReportPreviewPort.h"
#include "widgets/DatasetModel.h"
#include "widgets/OutdatedFiguresBar.h"
#include "widgets/WindowKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tamevo {

namespace {

// Number pattern for the amount column of all four grids, handed to formatField for each shown
// value.
const QString kGroupAmountFormat = QStringLiteral("#,##0.00");
// Row height in pixels for the grids; buildGrid also uses it to size each grid to at least eight
// rows.
constexpr int kRowHeight = 20;

// The day drops down from a calendar and shows as day.month.year; the caller places the picker and
// connects it.
QDateEdit* makeDatePicker(const char* objectName)
{
    auto* picker = new QDateEdit;
    picker->setObjectName(QString::fromLatin1(objectName));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return picker;
}

// A read-only, right-aligned field for a period total; only showFigures writes its text.
QLineEdit* makeTotalEdit(const char* objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

// Only builds the window; showAnalysis is what shows it. The analysis is held by reference, so it
// has to outlive the window.
TraporKasaF::TraporKasaF(IncomeExpenseAnalysis& analysis) : analysis_(analysis)
{
    setObjectName(QStringLiteral("raporKasaF"));
    setWindowTitle(QStringLiteral("Norvane Tamevo Programı - Günlük Kasa İşlem Türü Raporlama"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildTopPanel());
    // The bar reads the analysis's figuresAge and asks for a new build through buildAnalysis.
    layout->addWidget(new OutdatedFiguresBar(
        analysis_.figuresAge(), [this] { buildAnalysis(); }, central));
    layout->addWidget(buildGrids(), 1);
    setCentralWidget(central);

    statusPanels_ = addStatusPanels(this, 3);
    // Must follow buildGrids: the menus attach to the four grid pointers that buildGrids assigns.
    buildMenus();

    // Fills the box from the built-in list and clears the analysis's currency to match the first
    // entry, which buildAnalysis also reads as no currency.
    setCurrencyEntries(currencyBoxes(kBuiltInCurrencies).analysis);
    // The pickers' dateChanged connections already exist, so showing the period passes the same
    // days back to the analysis; QDateEdit signals only when the date differs, which keeps later
    // refreshes from echoing.
    showPeriod();
    showFigures();
    // Connected after the first display, so later changes in the analysis refresh the pickers, the
    // totals and the source grids.
    connect(&analysis_, &IncomeExpenseAnalysis::periodChanged, this, [this] { showPeriod(); });
    connect(&analysis_, &IncomeExpenseAnalysis::figuresChanged, this, [this] { showFigures(); });
}

QWidget* TraporKasaF::buildTopPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);

    firstDayPicker = makeDatePicker("DateTimePicker2");
    lastDayPicker = makeDatePicker("DateTimePicker1");
    currencyBox = new QComboBox;
    currencyBox->setObjectName(QStringLiteral("dovizBox"));
    // Row 0 holds the captions, row 1 the pickers and the currency box, and row 2 the three action
    // buttons, one column each.
    layout->addWidget(makeCaption(QStringLiteral("İlk Tarih"), firstDayPicker), 0, 0);
    layout->addWidget(firstDayPicker, 1, 0);
    layout->addWidget(makeCaption(QStringLiteral("Son Tarih"), lastDayPicker), 0, 1);
    layout->addWidget(lastDayPicker, 1, 1);
    layout->addWidget(makeCaption(QStringLiteral("Para Birimi"), currencyBox), 0, 2);
    layout->addWidget(currencyBox, 1, 2);

    buildButton = makeButton(QStringLiteral("JvXPButton2"), QStringLiteral("Raporu Hazırla"));
    collectionsDetailButton =
        makeButton(QStringLiteral("JvXPButton1"), QStringLiteral("Tahsilat Detay"));
    paymentsDetailButton = makeButton(QStringLiteral("JvXPButton4"), QStringLiteral("Ödeme Detay"));
    layout->addWidget(buildButton, 2, 0);
    layout->addWidget(collectionsDetailButton, 2, 1);
    layout->addWidget(paymentsDetailButton, 2, 2);

    collectionsTotalEdit = makeTotalEdit("donemgelirEdit");
    paymentsTotalEdit = makeTotalEdit("donemgiderEdit");
    differenceEdit = makeTotalEdit("donemkarzararEdit");
    // Each caption and its field go in columns 3 and 4, one total per row from row 0 to row 2.
    const struct {
        const char* caption;
        QLineEdit* edit;
    } totals[] = {{"Dönem Tahsilat Tutarı", collectionsTotalEdit},
                  {"Dönem Ödeme Tutarı", paymentsTotalEdit},
                  {"Dönem Kasa Bakiye", differenceEdit}};
    for (int i = 0; i < 3; ++i) {
        // The captions are narrow UTF-8 literals with Turkish letters, hence fromUtf8.
        layout->addWidget(makeCaption(QString::fromUtf8(totals[i].caption), totals[i].edit), i, 3);
        layout->addWidget(totals[i].edit, i, 4);
    }

    auto* printGroup = new QGroupBox(QStringLiteral("Yazdırma Seçenekleri"));
    printGroup->setObjectName(QStringLiteral("yazayar"));
    auto* choices = new QVBoxLayout(printGroup);
    // The button order is the order of IncomeExpenseAnalysis::PrintChoice, since printChoice casts
    // a button's index to that enum.
    const QStringList items{
        QStringLiteral("Tahsilatlar Özet Tablosu"), QStringLiteral("Ödemeler Özet Tablosu"),
        QStringLiteral("Tahsilat/Ödeme Özeti"), QStringLiteral("Tahsilat Detay Raporu"),
        QStringLiteral("Ödeme Detay Raporu")};
    for (int i = 0; i < items.size(); ++i) {
        auto* choice = new QRadioButton(items[i]);
        choice->setObjectName(QStringLiteral("yazayar%1").arg(i));
        printChoices << choice;
        choices->addWidget(choice);
    }
    // The first choice starts checked, so printChoice has a selection from the first click on the
    // print button.
    printChoices.first()->setChecked(true);
    // The group spans rows 0 to 3 in column 5; column 7 takes all spare width so the controls stay
    // packed to the left.
    layout->addWidget(printGroup, 0, 5, 4, 1);

    printButton = makeButton(QStringLiteral("JvXPButton3"), QStringLiteral("Yazdır"));
    closeButton = makeButton(QStringLiteral("JvXPButton5"), QStringLiteral("Kapat"));
    layout->addWidget(printButton, 0, 6);
    layout->addWidget(closeButton, 1, 6);
    layout->setColumnStretch(7, 1);

    connect(firstDayPicker, &QDateEdit::dateChanged, this,
            [this](const QDate& day) { analysis_.setFirstDay(day); });
    connect(lastDayPicker, &QDateEdit::dateChanged, this,
            [this](const QDate& day) { analysis_.setLastDay(day); });
    // activated fires only on a user's pick, not on setCurrentIndex in setCurrencyEntries, so
    // filling the box starts no build.
    connect(currencyBox, &QComboBox::activated, this, [this] { buildAnalysis(); });
    connect(buildButton, &QPushButton::clicked, this, [this] { buildAnalysis(); });
    // "Tahsilat Detay" lists the payments of the payments grid's type, and "Ödeme Detay" the
    // collections of the collections grid's type, as the program always had them.
    connect(collectionsDetailButton, &QPushButton::clicked, this,
            [this] { showDetail(AnalysisSide::Payments, false); });
    connect(paymentsDetailButton, &QPushButton::clicked, this,
            [this] { showDetail(AnalysisSide::Collections, false); });
    connect(printButton, &QPushButton::clicked, this, [this] { printChoice(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { closeAnalysis(); });
    return panel;
}

QTableView* TraporKasaF::buildGrid(Dataset& dataset, const char* objectName,
                                   const QString& groupField, const QString& groupTitle,
                                   int groupWidth, AnalysisSide side)
{
    const bool collections = side == AnalysisSide::Collections;
    QTableView* grid = makeListGrid(QString::fromLatin1(objectName), groupTitle, kRowHeight);
    auto* model = new DatasetModel(dataset, this);
    model->addColumn(groupField, groupTitle);
    // The amount column takes the side's sum field and heading; each value is formatted with
    // kGroupAmountFormat and right-aligned.
    model->addColumn(
        sumField(side),
        collections ? QStringLiteral("Tahsilat Tutarı") : QStringLiteral("Ödeme Tutarı"),
        [](const QVariant& v) { return formatField(v, kGroupAmountFormat); },
        Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(movementColumn::currency, QStringLiteral("PB"));
    tintAlternateRows(*model);
    bindTableView(*grid, *model);
    // The group's name takes the room the grid has; the amount and the currency what they
    // need. A grid shows at least eight rows, however small the window.
    grid->setColumnWidth(0, groupWidth);
    grid->horizontalHeader()->setMinimumSectionSize(60);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Example: a 240-pixel group column makes the grid at least 400 pixels wide; its height is the
    // header plus 8 × 20 pixels plus both frames.
    grid->setMinimumWidth(groupWidth + 160);
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 8 * kRowHeight +
                           2 * grid->frameWidth());
    return grid;
}

QWidget* TraporKasaF::buildGrids()
{
    // Type grids group by movementColumn::type and source grids by movementColumn::source;
    // collections use a 240-pixel group column, payments 250.
    const QString source = movementColumn::source;
    const QString sourceTitle = QStringLiteral("Kaynak Adı");
    collectionTypeGrid = buildGrid(analysis_.typeTotals(AnalysisSide::Collections), "giderGrid",
                                   movementColumn::type, QStringLiteral("Tahsilat Türü"), 240,
                                   AnalysisSide::Collections);
    collectionSourceGrid = buildGrid(analysis_.sourceTotals(AnalysisSide::Collections), "JvDBGrid1",
                                     source, sourceTitle, 240, AnalysisSide::Collections);
    paymentTypeGrid =
        buildGrid(analysis_.typeTotals(AnalysisSide::Payments), "hizligir", movementColumn::type,
                  QStringLiteral("Ödeme Türü"), 250, AnalysisSide::Payments);
    paymentSourceGrid = buildGrid(analysis_.sourceTotals(AnalysisSide::Payments), "JvDBGrid2",
                                  source, sourceTitle, 250, AnalysisSide::Payments);

    collectionsSplitter = new QSplitter(Qt::Vertical);
    collectionsSplitter->setObjectName(QStringLiteral("Splitter2"));
    collectionsSplitter->addWidget(collectionTypeGrid);
    collectionsSplitter->addWidget(collectionSourceGrid);
    paymentsSplitter = new QSplitter(Qt::Vertical);
    paymentsSplitter->setObjectName(QStringLiteral("Splitter3"));
    paymentsSplitter->addWidget(paymentTypeGrid);
    paymentsSplitter->addWidget(paymentSourceGrid);
    // Stretch factor 1 gives the type grid the height the source grid leaves, and neither grid can
    // be dragged shut; sizeSourceGrid fixes the source grid's height.
    for (QSplitter* half : {collectionsSplitter, paymentsSplitter}) {
        half->setStretchFactor(0, 1);
        half->setChildrenCollapsible(false);
    }
    halvesSplitter = new QSplitter(Qt::Horizontal);
    halvesSplitter->setObjectName(QStringLiteral("Splitter1"));
    halvesSplitter->addWidget(collectionsSplitter);
    halvesSplitter->addWidget(paymentsSplitter);

    // A double click on a type grid lists by type (bySource false), on a source grid by source;
    // each grid opens its own side's detail.
    connect(collectionTypeGrid, &QTableView::doubleClicked, this,
            [this] { showDetail(AnalysisSide::Collections, false); });
    connect(collectionSourceGrid, &QTableView::doubleClicked, this,
            [this] { showDetail(AnalysisSide::Collections, true); });
    connect(paymentTypeGrid, &QTableView::doubleClicked, this,
            [this] { showDetail(AnalysisSide::Payments, false); });
    connect(paymentSourceGrid, &QTableView::doubleClicked, this,
            [this] { showDetail(AnalysisSide::Payments, true); });
    return halvesSplitter;
}

void TraporKasaF::buildMenus()
{
    // Each half's two grids share a menu. "Detay Göster" lists the movements of the type of
    // the half's type grid, whichever grid the menu was opened on; "Detay Yazdır" prints the
    // other half's detail, as the program always had it.
    const struct {
        QList<QTableView*> grids;
        AnalysisSide side;
        AnalysisSide printed;
    } halves[] = {
        {{collectionTypeGrid, collectionSourceGrid},
         AnalysisSide::Collections,
         AnalysisSide::Payments},
        {{paymentTypeGrid, paymentSourceGrid}, AnalysisSide::Payments, AnalysisSide::Collections},
    };
    // Each half gets its own menu, shared by its two grids; side and printed are copied into
    // locals so each lambda captures a value rather than the local array that ends with this
    // method.
    for (const auto& half : halves) {
        auto* menu = new QMenu(this);
        const AnalysisSide side = half.side;
        const AnalysisSide printed = half.printed;
        // addGridCommand takes QWidget pointers, so the grid list is copied into that type.
        const QList<QWidget*> grids(half.grids.begin(), half.grids.end());
        addGridCommand(menu, grids, QStringLiteral("Detay Göster"), {},
                       [this, side] { showDetail(side, false); });
        addGridCommand(menu, grids, QStringLiteral("Detay Yazdır"), {},
                       [this, printed] { printTypeDetail(printed); });
        for (QTableView* grid : half.grids) {
            attachGridMenu(grid, menu);
        }
    }
}

void TraporKasaF::showAnalysis()
{
    // Index 2 is the last of the three panels the constructor adds; the version text is set again
    // each time the window is shown.
    statusPanels_[2]->setText(versionPanelText());
    showMaximized();
    raise();
}

void TraporKasaF::setCurrencyEntries(const QStringList& entries)
{
    currencyBox->clear();
    currencyBox->addItems(entries);
    // An empty list leaves nothing selected (-1); otherwise the first entry is selected, which
    // buildAnalysis reads as no currency.
    currencyBox->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    analysis_.setCurrency({});
}

void TraporKasaF::showPeriod()
{
    firstDayPicker->setDate(analysis_.period().first);
    lastDayPicker->setDate(analysis_.period().last);
}

void TraporKasaF::showFigures()
{
    collectionsTotalEdit->setText(analysis_.totalText(AnalysisSide::Collections));
    paymentsTotalEdit->setText(analysis_.totalText(AnalysisSide::Payments));
    differenceEdit->setText(analysis_.differenceText());
    // The totals arrive as ready text from the analysis; the source grids are resized on every
    // refresh because their row counts change with each build.
    sizeSourceGrid(AnalysisSide::Collections);
    sizeSourceGrid(AnalysisSide::Payments);
}

// A source grid shows up to five rows without scrolling and is hidden, with the splitter
// above it, when the side has no source.
void TraporKasaF::sizeSourceGrid(AnalysisSide side)
{
    const bool collections = side == AnalysisSide::Collections;
    QTableView* grid = collections ? collectionSourceGrid : paymentSourceGrid;
    QSplitter* half = collections ? collectionsSplitter : paymentsSplitter;
    const Dataset& sources = analysis_.sourceTotals(side);
    // A closed dataset counts as empty. Example: three sources give 3 × 24 + 30 = 102 pixels;
    // eight give 5 × 24 + 30 = 150, and the rest scroll.
    const int rows = sources.isOpen() ? sources.recordCount() : 0;
    grid->setVisible(rows > 0);
    // Handle 1 is the one between the type grid and the source grid, so hiding it keeps the empty
    // space from being dragged open.
    half->handle(1)->setVisible(rows > 0);
    if (rows > 0) {
        grid->setFixedHeight(std::min(rows, 5) * 24 + 30);
    }
}

void TraporKasaF::buildAnalysis()
{
    // Index 0 and an empty box (-1) both mean no currency; any later entry passes its text. The
    // currency is set before the build, so it stays set even if the build fails.
    analysis_.setCurrency(currencyBox->currentIndex() > 0 ? currencyBox->currentText() : QString());
    guarded([this] {
        // A year of movements takes a moment: the cursor says so.
        const auto busy = dialogs().startProgress(QStringLiteral("Rapor Hazırlanıyor"), false);
        // The progress handle lives until the lambda returns, so it stays up for the whole build
        // and is released also when the build throws.
        analysis_.buildBothSides();
    });
}

void TraporKasaF::printChoice()
{
    // The radio buttons share one group and are exclusive, so at most one is checked; with none
    // checked nothing is printed.
    int choice = -1;
    for (int i = 0; i < printChoices.size(); ++i) {
        if (printChoices[i]->isChecked()) {
            choice = i;
        }
    }
    if (choice < 0) {
        return;
    }
    // The report is built inside guarded and previewed only when building it succeeded.
    IncomeExpenseAnalysis::Report which{};
    if (guarded(
            [&] { which = analysis_.buildReport(IncomeExpenseAnalysis::PrintChoice(choice)); })) {
        showReport(which);
    }
}

void TraporKasaF::closeAnalysis()
{
    // The window is hidden before the type totals are closed; it stays built, and showAnalysis can
    // show it again.
    hide();
    analysis_.closeTypeTotals();
}

void TraporKasaF::showDetail(AnalysisSide side, bool bySource)
{
    // bySource picks the source detail or the type detail; the side's detail signal is emitted
    // only when guarded reports that the detail was built.
    if (!guarded([&] {
            if (bySource) {
                analysis_.sourceDetail(side);
            } else {
                analysis_.typeDetail(side);
            }
        })) {
        return;
    }
    if (side == AnalysisSide::Collections) {
        emit collectionsDetailRequested();
    } else {
        emit paymentsDetailRequested();
    }
}

void TraporKasaF::printTypeDetail(AnalysisSide side)
{
    // Builds the type detail of side, then previews that side's detail report; a failed build
    // shows no preview.
    if (guarded([&] { analysis_.typeDetail(side); })) {
        showReport(IncomeExpenseAnalysis::detailReport(side));
    }
}

void TraporKasaF::showReport(IncomeExpenseAnalysis::Report which)
{
    // previewPrepared calls back with its options; the report is prepared with the window's
    // measurer_ under those options, and any error is handled by guarded.
    guarded([&] {
        report::previewPrepared([&](const report::PrepareOptions& options) {
            return analysis_.prepare(which, measurer_, options);
        });
    });
}

}  // namespace tamevo
