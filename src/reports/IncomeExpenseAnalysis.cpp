/*
 * Builds the income and expense analysis of the open cash book from six datasets on the cash book
 * connection: per side a grouping by type, one by source and a detail list. Changing the period
 * only records it; buildSide or buildBothSides runs the grouping queries again and sums the
 * totals, and typeDetail or sourceDetail lists the movements of a grouping's current row. Each
 * build also writes its texts into the report templates, which are loaded once and kept, and
 * records the period it used so that prepare can name the report's subject.
 */
#include "reports/IncomeExpenseAnalysis.h"

#include "data/Money.h"

#include "data/CashBookFiles.h"
#include "data/DisplayFormat.h"
#include "data/MovementColumns.h"
#include "data/Session.h"
#include "ledger/Ledger.h"
#include "reports/ExportLayout.h"

#include <utility>

namespace tamevo {

SqlEngine IncomeExpenseAnalysis::engine() const
{
    return engineOf(session_.kasaConnection.database());
}

namespace {

// Collections map to 0 and every other side to 1; totals_ and details_ are indexed by it.
int indexOf(AnalysisSide side)
{
    return side == AnalysisSide::Collections ? 0 : 1;
}

// The resource name of each template, in the order of Report.
const char* const kTemplateNames[] = {"frReport4", "frReport1", "frReport2", "detaygelirReport",
                                      "detaygiderReport"};

}  // namespace

IncomeExpenseAnalysis::IncomeExpenseAnalysis(Session& session)
    : session_(session),
      collectionsByType_(session.kasaConnection, QStringLiteral("ffQuery1")),
      collectionsBySource_(session.kasaConnection, QStringLiteral("ADOQuery1")),
      paymentsByType_(session.kasaConnection, QStringLiteral("ffQuery2")),
      paymentsBySource_(session.kasaConnection, QStringLiteral("ADOQuery2")),
      collectionsDetail_(session.kasaConnection, QStringLiteral("detaygelirQuery")),
      paymentsDetail_(session.kasaConnection, QStringLiteral("detaygiderQuery"))
{
    const QDate today = QDate::currentDate();
    period_ = {
        {}, QDate(today.year(), 1, 1), QDate(today.year(), today.month(), today.daysInMonth())};
    // Until they are first built, the queries hold the starting period.
    const auto use = [](Dataset& dataset, const Statement& statement) {
        // This only sets the SQL and its values; the later builds go through useStatement instead.
        dataset.setQuery(statement.sql, statement.values);
    };
    // For both sides the three queries get their statements, the detail one grouped by type with
    // no value, and the day and due day are marked as date fields of the detail list.
    for (AnalysisSide side : {AnalysisSide::Collections, AnalysisSide::Payments}) {
        use(typeTotals(side), typeTotalsStatement(side, period_, engine()));
        use(sourceTotals(side), sourceTotalsStatement(side, period_, engine()));
        use(detailQuery(side),
            detailStatement(side, period_, movementColumn::type, std::nullopt, engine()));
        detailQuery(side).setDateField(movementColumn::day);
        detailQuery(side).setDateField(movementColumn::dueDay);
    }
}

IncomeExpenseAnalysis::~IncomeExpenseAnalysis() = default;

Dataset& IncomeExpenseAnalysis::typeTotals(AnalysisSide side)
{
    return side == AnalysisSide::Collections ? collectionsByType_ : paymentsByType_;
}

Dataset& IncomeExpenseAnalysis::sourceTotals(AnalysisSide side)
{
    return side == AnalysisSide::Collections ? collectionsBySource_ : paymentsBySource_;
}

Dataset& IncomeExpenseAnalysis::detailQuery(AnalysisSide side)
{
    return side == AnalysisSide::Collections ? collectionsDetail_ : paymentsDetail_;
}

void IncomeExpenseAnalysis::setFirstDay(const QDate& day)
{
    // The signal goes out only on a real change, so setting the same day twice emits once.
    if (period_.first != day) {
        period_.first = day;
        emit periodChanged();
    }
}

void IncomeExpenseAnalysis::setLastDay(const QDate& day)
{
    if (period_.last != day) {
        period_.last = day;
        emit periodChanged();
    }
}

void IncomeExpenseAnalysis::setCurrency(const QString& currency)
{
    // No signal here: the new currency counts only from the next build.
    period_.currency = currency;
}

void IncomeExpenseAnalysis::useWorkingYear()
{
    // This always emits, even when the period already was the working year; the currency stays as
    // chosen.
    const int year = session_.CalismaYili;
    period_.first = QDate(year, 1, 1);
    period_.last = QDate(year, 12, 31);
    emit periodChanged();
}

void IncomeExpenseAnalysis::buildSide(AnalysisSide side)
{
    // Only the type grouping is summed for the total; the source grouping is rebuilt alongside for
    // the windows and reports.
    Dataset& types = typeTotals(side);
    useStatement(types, typeTotalsStatement(side, period_, engine()));
    useStatement(sourceTotals(side), sourceTotalsStatement(side, period_, engine()));

    const int sum = types.fieldIndex(sumField(side));
    Money total;
    for (int row = 0; row < types.recordCount(); ++row) {
        // Each row's stored sum goes through Money::fromStored; with no rows the total stays a
        // default Money.
        total += Money::fromStored(types.valueAt(row, sum));
    }
    totals_[indexOf(side)] = total;

    const QString period = analysisPeriodText(period_);
    // The collections side also writes the period into frReport2, the combined summary; the
    // payments side writes only its own summary.
    if (side == AnalysisSide::Collections) {
        // reportPeriods_ remembers the period each template's texts now name, which prepare reads
        // later.
        reportPeriods_[size_t(Report::frReport4)] = period_;
        reportPeriods_[size_t(Report::frReport2)] = period_;
        reportTemplate(Report::frReport4)
            .replaceText(QStringLiteral("Memo1"),
                         QStringLiteral("DÖNEM TAHSİLATLARI ( ") + period + QStringLiteral(" )"));
        reportTemplate(Report::frReport2)
            .replaceText(QStringLiteral("Memo19"),
                         QStringLiteral("( ") + period + QStringLiteral(" )"));
    } else {
        reportPeriods_[size_t(Report::frReport1)] = period_;
        reportTemplate(Report::frReport1)
            .replaceText(QStringLiteral("Memo1"),
                         QStringLiteral("DÖNEM ÖDEMELERİ ( ") + period + QStringLiteral(" )"));
    }
    emit figuresChanged();
}

void IncomeExpenseAnalysis::buildBothSides()
{
    buildSide(AnalysisSide::Collections);
    buildSide(AnalysisSide::Payments);
    // This is computed only after both sides are built; if either build throws, the difference and
    // the figures' age keep their earlier values.
    difference_ = total(AnalysisSide::Collections) - total(AnalysisSide::Payments);
    age_.markBuilt();
    // Emitted once more here, after each side's own figuresChanged, for the difference.
    emit figuresChanged();
}

Money IncomeExpenseAnalysis::total(AnalysisSide side) const
{
    return totals_[indexOf(side)];
}

QString IncomeExpenseAnalysis::totalText(AnalysisSide side) const
{
    return total(side).text();
}

QString IncomeExpenseAnalysis::differenceText() const
{
    return difference_.text();
}

const IncomeExpenseAnalysis::Detail& IncomeExpenseAnalysis::detail(AnalysisSide side) const
{
    return details_[indexOf(side)];
}

// Unlike sourceDetail, this always rebuilds the detail, so a missing current row clears the list.
void IncomeExpenseAnalysis::typeDetail(AnalysisSide side)
{
    // Without a current group (the grouping closed by the analysis window's "Kapat", or
    // empty) the list is empty.
    buildDetail(side, typeTotals(side), movementColumn::type);
}

void IncomeExpenseAnalysis::sourceDetail(AnalysisSide side)
{
    const Dataset& sources = sourceTotals(side);
    // Without an open source grouping or a current row the detail keeps what it showed, unlike
    // typeDetail, which empties it.
    if (!sources.isOpen() || sources.currentIndex() < 0) {
        return;
    }
    buildDetail(side, sources, movementColumn::source);
}

void IncomeExpenseAnalysis::buildDetail(AnalysisSide side, const Dataset& grouping,
                                        const QString& groupField)
{
    // The group's own value: a group without a type lists the movements without one, a type
    // stored as an empty text the movements stored so; and the group's currency, which a row
    // of the grouping always names, so a detail never adds one currency to another.
    const bool hasGroup = grouping.isOpen() && grouping.currentIndex() >= 0;
    // A copy, so the group's currency narrows only this query and not the period the windows show.
    AnalysisPeriod period = period_;
    std::optional<QVariant> groupValue;
    if (hasGroup) {
        groupValue = grouping.value(groupField);
        period.currency = grouping.value(movementColumn::currency).toString();
    }
    Detail& shown = details_[indexOf(side)];
    // Reset before the query, so a failing query leaves a zero total rather than the previous
    // group's.
    shown.totalText = QStringLiteral("0.00");
    Dataset& movements = detailQuery(side);
    useStatement(movements, detailStatement(side, period, groupField, groupValue, engine()));

    // The amount field differs per side; each movement's stored amount is summed through
    // Money::fromStored.
    const int amount = movements.fieldIndex(amountField(side));
    Money total;
    for (int row = 0; row < movements.recordCount(); ++row) {
        total += Money::fromStored(movements.valueAt(row, amount));
    }
    shown.headingField = groupField;
    shown.totalText = total.text();
    // The report date always shows period_, whose dates the copied period shares.
    shown.reportDateText = QStringLiteral("Rapor Tarihi: ") + analysisPeriodText(period_);

    // The report's title is the transaction type of the listed movements (of the last one,
    // when a source's movements are listed); empty without movements.
    report::ReportTemplate& design = reportTemplate(detailReport(side));
    reportPeriods_[size_t(detailReport(side))] = period_;
    // Memo1, Memo11 and Memo19 hold the detail template's title, report date and total, the same
    // three that closeDetail clears.
    design.replaceText(
        QStringLiteral("Memo1"),
        movements.valueAt(movements.recordCount() - 1, movementColumn::type).toString());
    design.replaceText(QStringLiteral("Memo11"), shown.reportDateText);
    design.replaceText(QStringLiteral("Memo19"), shown.totalText);
    emit detailChanged(side);
}

void IncomeExpenseAnalysis::closeDetail(AnalysisSide side)
{
    // Only the list query closes; the Detail's headingField stays as last built.
    detailQuery(side).close();
    Detail& shown = details_[indexOf(side)];
    shown.totalText = QStringLiteral("0.00");
    shown.reportDateText = QStringLiteral("Rapor Tarihi:");
    report::ReportTemplate& design = reportTemplate(detailReport(side));
    design.replaceText(QStringLiteral("Memo1"), {});
    design.replaceText(QStringLiteral("Memo11"), {});
    design.replaceText(QStringLiteral("Memo19"), Money().text());
    emit detailChanged(side);
}

void IncomeExpenseAnalysis::closeTypeTotals()
{
    collectionsByType_.close();
    paymentsByType_.close();
}

IncomeExpenseAnalysis::Report IncomeExpenseAnalysis::buildReport(PrintChoice choice)
{
    // Each choice builds only what its template reads; only the combined summary rebuilds both
    // sides and the difference.
    switch (choice) {
        case PrintChoice::TahsilatlarOzet:
            buildSide(AnalysisSide::Collections);
            reportTemplate(Report::frReport4)
                .replaceText(QStringLiteral("Memo13"), totalText(AnalysisSide::Collections));
            return Report::frReport4;
        case PrintChoice::OdemelerOzet:
            buildSide(AnalysisSide::Payments);
            reportTemplate(Report::frReport1)
                .replaceText(QStringLiteral("Memo13"), totalText(AnalysisSide::Payments));
            return Report::frReport1;
        case PrintChoice::TahsilatOdemeOzeti: {
            buildBothSides();
            report::ReportTemplate& design = reportTemplate(Report::frReport2);
            design.replaceText(QStringLiteral("Memo16"), totalText(AnalysisSide::Collections));
            design.replaceText(QStringLiteral("Memo27"), totalText(AnalysisSide::Payments));
            design.replaceText(QStringLiteral("Memo13"), differenceText());
            return Report::frReport2;
        }
        // The detail choices list the movements of the type grouping's current row and leave the
        // template texts to buildDetail.
        case PrintChoice::TahsilatDetay:
            typeDetail(AnalysisSide::Collections);
            return Report::detaygelirReport;
        case PrintChoice::OdemeDetay:
            typeDetail(AnalysisSide::Payments);
            return Report::detaygiderReport;
    }
    // This is reached only for a value outside the enum's five choices.
    return Report::frReport4;
}

IncomeExpenseAnalysis::Report IncomeExpenseAnalysis::detailReport(AnalysisSide side)
{
    return side == AnalysisSide::Collections ? Report::detaygelirReport : Report::detaygiderReport;
}

report::ReportTemplate& IncomeExpenseAnalysis::reportTemplate(Report which)
{
    // The slot index is the Report value, matching kTemplateNames' order. A template is loaded
    // from the resource path on first use and kept, so texts replaced earlier stay in it.
    std::optional<report::ReportTemplate>& slot = templates_[size_t(which)];
    if (!slot) {
        slot = report::ReportTemplate::load(QStringLiteral(":/reports/raporKasaF/%1.json")
                                                .arg(QLatin1String(kTemplateNames[size_t(which)])));
    }
    return *slot;
}

// The open cash book's record in the registry, found by its code without moving the
// registry's current row; the cash book's own copy when the registry no longer has it.
QVariantList IncomeExpenseAnalysis::firmaValues()
{
    // Read first, since its code is what the registry is searched for.
    const FirmaRecord own = readFirmaRecord(session_.kasaConnection);
    Dataset& registry = session_.FirmaTakip;
    registry.open();
    const QString code = QStringLiteral("firma_kodu");
    // The first row whose code matches, ignoring case, wins; its values are read in
    // firmaFieldNames' order, the same list the record's fields are named by.
    for (int row = 0; row < registry.recordCount(); ++row) {
        if (registry.valueAt(row, code).toString().compare(own.kodu(), Qt::CaseInsensitive) == 0) {
            QVariantList values;
            for (const QString& field : firmaFieldNames()) {
                values << registry.valueAt(row, field);
            }
            return values;
        }
    }
    return own.values;
}

report::PreparedReport IncomeExpenseAnalysis::prepare(Report which,
                                                      const report::TextMeasurer& measurer,
                                                      const report::PrepareOptions& options)
{
    const report::ReportTemplate& design = reportTemplate(which);
    report::ReportData data;
    // The templates read the datasets by their names.
    for (Dataset* dataset : {&collectionsByType_, &paymentsByType_, &collectionsBySource_,
                             &paymentsBySource_, &collectionsDetail_, &paymentsDetail_}) {
        // All six datasets are registered under their own names whatever the template, so any
        // template can read any of them.
        data.addDataset(dataset->name(), *dataset);
    }
    data.addRecord(QStringLiteral("firmaF.FirmaTakip"), firmaFieldNames(), firmaValues());
    report::PreparedReport prepared = report::prepareReport(design, data, measurer, options);
    // A template never built has a default-constructed period here.
    const AnalysisPeriod& period = reportPeriods_[size_t(which)];
    // The subject ties the report to the open book, the template's title and that period's first
    // and last days.
    prepared.subject = {session_.openBookCode, design.title, period.first, period.last};
    return prepared;
}

}  // namespace tamevo
