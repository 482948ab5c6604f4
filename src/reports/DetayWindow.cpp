/*
 * A window lists the movements of one side, collections or payments, of an income and expense
 * analysis. The analysis gives it the movement dataset, the total and date texts for its side, and
 * the relist, print and close commands. The window refreshes its texts when the analysis reports a
 * detail change for its side, and its heading whenever the dataset reports a change. Edit, delete
 * and documents change no data here: they emit the current movement's day and id for other code to
 * act on. TgelirdetayF and TgiderdetayF only fix the side.
 */
#include "reports/DetayWindow.h"

#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "data/MovementColumns.h"
#include "ledger/LedgerTexts.h"
#include "reportengine/ReportPreviewPort.h"
#include "widgets/DatasetModel.h"
#include "widgets/WindowKit.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tamevo {

// The order matters: buildMenu comes after makeListGrid because it hands movementGrid to the menu
// commands.
TdetayF::TdetayF(IncomeExpenseAnalysis& analysis, AnalysisSide side)
    : analysis_(analysis), side_(side), movements_(analysis.detailQuery(side))
{
    const bool collections = side == AnalysisSide::Collections;
    setObjectName(collections ? QStringLiteral("gelirdetayF") : QStringLiteral("giderdetayF"));
    setWindowTitle(collections ? QStringLiteral("Norvane Tamevo Programı - Tahsilat Detay")
                               : QStringLiteral("Norvane Tamevo Programı - Ödeme Detay"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildTopPanel());

    movementGrid = makeListGrid(
        QStringLiteral("hizligir"),
        collections ? QStringLiteral("Tahsilat Detay") : QStringLiteral("Ödeme Detay"), 20);
    auto* model = new DatasetModel(movements_, this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    model->addColumn(movementColumn::day, QStringLiteral("Tarih"));
    model->addColumn(movementColumn::description, QStringLiteral("Açıklama"));
    // amountField picks the side's in or out column, so this one column shows the side's amounts
    // with two decimals; the rate gets five.
    model->addColumn(
        amountField(side),
        collections ? QStringLiteral("Tahsilat Tutarı") : QStringLiteral("Ödeme Tutarı"),
        [](const QVariant& v) { return formatField(v, QStringLiteral("#,##0.00")); }, right);
    model->addColumn(movementColumn::currency, QStringLiteral("PB"));
    model->addColumn(
        movementColumn::rate, QStringLiteral("D.Kuru"),
        [](const QVariant& v) { return formatField(v, QStringLiteral("#,##0.00000")); }, right);
    tintAlternateRows(*model);
    bindTableView(*movementGrid, *model);
    movementGrid->setColumnWidth(0, collections ? 85 : 75);
    movementGrid->setColumnWidth(1, 300);
    layout->addWidget(movementGrid, 1);
    setCentralWidget(central);
    buildMenu();
    resize(760, 480);

    connect(movementGrid, &QTableView::doubleClicked, this, [this] { editMovement(); });
    // The signal names the side that changed, and a window of the other side ignores it.
    connect(&analysis_, &IncomeExpenseAnalysis::detailChanged, this, [this](AnalysisSide changed) {
        if (changed == side_) {
            showTexts();
        }
    });
    // The heading follows the current movement, so it is set again on every change the dataset
    // reports, not only when the detail is rebuilt.
    movements_.onAnyChange(this, [this] { showHeading(); });
    showTexts();
}

QWidget* TdetayF::buildTopPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);
    headingLabel = new QLabel;
    headingLabel->setObjectName(QStringLiteral("DBText1"));
    headingLabel->setAlignment(Qt::AlignCenter);
    setHeadingFont(headingLabel, 2);
    layout->addWidget(headingLabel, 0, 0, 1, 5);

    auto* totalCaption = new QLabel(QStringLiteral("Toplam Tutar:"));
    totalCaption->setObjectName(QStringLiteral("Label1"));
    totalLabel = new QLabel;
    totalLabel->setObjectName(QStringLiteral("Label2"));
    reportDateLabel = new QLabel;
    reportDateLabel->setObjectName(QStringLiteral("Label3"));
    printButton = makeButton(QStringLiteral("JvXPButton3"), QStringLiteral("Yazdır"));
    closeButton = makeButton(QStringLiteral("JvXPButton5"), QStringLiteral("Kapat"));
    layout->addWidget(totalCaption, 1, 0);
    layout->addWidget(totalLabel, 1, 1);
    layout->addWidget(reportDateLabel, 1, 2);
    layout->setColumnStretch(2, 1);
    layout->addWidget(printButton, 1, 3);
    layout->addWidget(closeButton, 1, 4);

    connect(printButton, &QPushButton::clicked, this, [this] { printDetail(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { closeDetail(); });
    return panel;
}

void TdetayF::buildMenu()
{
    auto* menu = new QMenu(this);
    const struct {
        const char* caption;
        QKeySequence key;
        void (TdetayF::*command)();
    } entries[] = {
        {"Kaydı Düzelt", QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TdetayF::editMovement},
        {"Kaydı Sil", QKeySequence(Qt::Key_Delete), &TdetayF::deleteMovement},
        {"Evraklarına Bak/Ekle", QKeySequence(), &TdetayF::showDocuments},
    };
    for (const auto& e : entries) {
        // command is copied into the lambda because entries is a local array that is gone once
        // buildMenu returns.
        const auto command = e.command;
        addGridCommand(menu, {movementGrid}, QString::fromUtf8(e.caption), e.key,
                       [this, command] { (this->*command)(); });
    }
    attachGridMenu(movementGrid, menu);
}

void TdetayF::showDetail()
{
    centreOnDesktop(this);
    show();
    raise();
}

void TdetayF::showTexts()
{
    const IncomeExpenseAnalysis::Detail& detail = analysis_.detail(side_);
    totalLabel->setText(detail.totalText);
    reportDateLabel->setText(detail.reportDateText);
    showHeading();
}

// The heading shows the type or the source (whichever the last build listed by) of the
// current movement.
void TdetayF::showHeading()
{
    // headingField names the type or the source column, and value reads that column from the
    // current movement.
    headingLabel->setText(movements_.value(analysis_.detail(side_).headingField).toString());
}

QDate TdetayF::currentDay() const
{
    return movements_.value(movementColumn::day).toDate();
}

qint64 TdetayF::currentNid() const
{
    return movements_.value(movementColumn::id).toLongLong();
}

void TdetayF::editMovement()
{
    // An id of 0 or less, which is what an invalid value converts to, sends nothing.
    if (currentNid() > 0) {
        emit editRequested(currentDay(), currentNid());
    }
}

void TdetayF::deleteMovement()
{
    // The list is not read again: the deleted movement stays in it, and in the total, until
    // the detail is built again.
    if (currentNid() <= 0) {
        return;
    }
    const auto field = [this](QLatin1String name) { return movements_.value(name); };
    // The question shows the movement's day, both amounts, its currency and its description; only
    // Yes emits the request.
    const QString question = deleteMovementQuestion(
        currentDay(), field(movementColumn::in), field(movementColumn::out),
        field(movementColumn::currency).toString(), field(movementColumn::description).toString());
    if (askBeforeReplacing(kApplicationTitle, question) == Dialogs::Answer::Yes) {
        emit deleteRequested(currentDay(), currentNid());
    }
}

void TdetayF::showDocuments()
{
    emit documentsRequested(currentDay(), currentNid());
}

// "Yazdır" lists the movements of the current type of the analysis window's grid on this
// side again (a list of a source's movements gives way to it) and prints them.
void TdetayF::printDetail()
{
    guarded([this] {
        analysis_.typeDetail(side_);
        // previewPrepared is given a function that prepares this side's detail report with the
        // window's measurer and the options it is passed.
        report::previewPrepared([&](const report::PrepareOptions& options) {
            return analysis_.prepare(IncomeExpenseAnalysis::detailReport(side_), measurer_,
                                     options);
        });
    });
}

void TdetayF::closeDetail()
{
    guarded([this] { analysis_.closeDetail(side_); });
    // The window is only hidden, so showDetail can show it again.
    hide();
}

// Fixes the collections side; the payments class below fixes the other side.
TgelirdetayF::TgelirdetayF(IncomeExpenseAnalysis& analysis)
    : TdetayF(analysis, AnalysisSide::Collections)
{
}

TgiderdetayF::TgiderdetayF(IncomeExpenseAnalysis& analysis)
    : TdetayF(analysis, AnalysisSide::Payments)
{
}

}  // namespace tamevo
