/*
 * Builds and holds the data of the two-date movement browser: ikitariharasitablo reads the range's
 * figures, points the paged movement list and the report query ikitarihQuery at the range, then
 * stores range, currency text and figures and emits built. rebuild repeats the last build, labels
 * and exportInput read the stored range, and openMovement hands a listed movement to the ledger.
 */
#include "reports/TwoDateBrowser.h"

#include "data/Money.h"

#include "data/CashBookFiles.h"
#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "data/Session.h"
#include "ledger/BalanceQueries.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerTexts.h"
#include "reports/LedgerReports.h"
#include "reports/SpreadsheetExport.h"

#include <cmath>

namespace tamevo {

TwoDateBrowser::TwoDateBrowser(Session& session, Ledger& ledger, LedgerReports& reports)
    : session_(session), ledger_(ledger), reports_(reports), movements_(session.kasaConnection)
{
}

TwoDateBrowser::Figures TwoDateBrowser::readFigures(const TwoDateRange& range)
{
    // The range's money in and out, summed in kuruş over its days.
    Figures figures;
    Dataset sums(session_.kasaConnection);
    useStatement(sums, twoDateSumsStatement(range));
    // SUM over no rows gives NULL, which toLongLong turns into 0, so an empty range has zero in
    // and out.
    figures.in = Money::fromKurus(sums.value(QStringLiteral("BorcKurus")).toLongLong());
    figures.out = Money::fromKurus(sums.value(QStringLiteral("AlacakKurus")).toLongLong());
    // The opening balance comes from the ledger for the range's currency and first day, not from
    // the sums.
    figures.opening = ledger_.openingBalance(range.currency, range.first);
    return figures;
}

void TwoDateBrowser::ikitariharasitablo(const TwoDateRange& range, const QString& currencyText)
{
    const Figures figures = readFigures(range);
    movements_.showRange(range);
    const Statement all = twoDateMovementsStatement(range);
    reports_.ikitarihQuery.close();
    reports_.ikitarihQuery.setQuery(all.sql, all.values);

    // The stored range, text and figures change only after the reads above have run; markBuilt
    // then records the book as current.
    range_ = range;
    currencyText_ = currencyText;
    figures_ = figures;
    age_.markBuilt();
    emit built();
}

void TwoDateBrowser::rebuild()
{
    // Copies, so the build's arguments do not refer to the very members it assigns.
    const TwoDateRange range = range_;
    const QString currencyText = currencyText_;
    ikitariharasitablo(range, currencyText);
}

TwoDateBrowser::Labels TwoDateBrowser::labels(const QLocale& locale) const
{
    const auto day = [&](const QDate& d) { return locale.toString(d, QLocale::ShortFormat); };
    const auto amount = [&](Money money) { return money.text(locale); };
    // Before the first build range_.first is invalid and every label is empty. Example: opening
    // 100, in 50 and out 20 give net 30 and closing 130.
    if (!range_.first.isValid()) {
        return {};
    }
    return {day(range_.first) + QStringLiteral(" - ") + day(range_.last) +
                QStringLiteral(" TARİHLERİ ARASI ") + currencyText_ +
                QStringLiteral(" KASA HAREKETLERİ"),
            day(range_.first) + QStringLiteral(" GÜN BAŞI KASA MEVCUDU"),
            amount(figures_.opening),
            amount(figures_.in),
            amount(figures_.out),
            amount(figures_.net()),
            amount(figures_.closing()),
            QStringLiteral("( ") + day(range_.last) + QStringLiteral(" )")};
}

bool TwoDateBrowser::openMovement(int row)
{
    const std::optional<PeriodMovement> movement = movements_.movement(row);
    // A row outside the list, or a nid of zero or less, opens nothing.
    if (!movement || movement->nid <= 0) {
        return false;
    }
    return ledger_.locateMovement(movement->day, movement->nid);
}

ExportInput TwoDateBrowser::exportInput(const FirmaRecord& firma)
{
    ExportInput input;
    input.labels = kPeriodExportLabels;
    input.firma = exportFirmaOf(firma);
    input.first = range_.first;
    input.last = range_.last;
    // Read again here, so the export follows the book as it is now rather than the last build.
    input.opening = ledger_.openingBalance(range_.currency, range_.first);
    input.rows = periodExportRows(session_.kasaConnection, range_);
    return input;
}

void TwoDateBrowser::exportToSpreadsheet()
{
    FirmaRecord firma;
    if (guarded([&] { firma = readFirmaRecord(session_.kasaConnection); })) {
        exportAndOpen(exportInput(firma));
    }
}

}  // namespace tamevo
