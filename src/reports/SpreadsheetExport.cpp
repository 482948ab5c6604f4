/*
 * Exports the cash book to a new workbook and opens it: exportAndOpen writes and opens any
 * ExportInput, dailyExportInput fills one for the ledger's selected day, and
 * exportDayToSpreadsheet settles the ledger first, then runs the two.
 */
#include "reports/SpreadsheetExport.h"

#include "data/Money.h"

#include "data/CashBookFiles.h"
#include "data/Dialogs.h"
#include "data/Session.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerTexts.h"
#include "reports/ExportFile.h"

#include <QDir>

namespace tamevo {

QString exportAndOpen(const ExportInput& input)
{
    QString path;
    try {
        // The progress can be cancelled; a cancel returns an empty path and shows no message.
        const auto progress = dialogs().startProgress(QStringLiteral("Excel'e Aktarılıyor"), true);
        path = writeExportWorkbook(input, exportFolder(), QDateTime::currentDateTime(),
                                   progress.get());
    } catch (const Progress::OperationCancelled&) {
        return {};
    } catch (const Error& error) {
        showError(kExcelNotOpened.arg(error.text()));
        return {};
    }
    if (!dialogs().openWithDefaultProgram(path)) {
        dialogs().message(kApplicationTitle,
                          kWorkbookSavedNotOpened.arg(QDir::toNativeSeparators(path)),
                          Dialogs::Icon::Information);
    }
    return path;
}

ExportInput dailyExportInput(const Ledger& ledger, const FirmaRecord& firma)
{
    ExportInput input;
    input.labels = kDailyExportLabels;
    input.firma = exportFirmaOf(firma);
    const QDate day = ledger.selectedDay();
    // With no day selected, first and last keep the values ExportInput gives them.
    if (day != kZeroDate) {
        input.first = input.last = day;
    }
    input.opening = ledger.dayFigures().dayStart;
    input.rows = datasetRows(ledger.movements());
    return input;
}

void exportDayToSpreadsheet(Ledger& ledger)
{
    FirmaRecord firma;
    const bool ready = guarded([&] {
        ledger.settlePendingMovement();
        firma = ledger.openBookRecord();
    });
    if (ready) {
        exportAndOpen(dailyExportInput(ledger, firma));
    }
}

}  // namespace tamevo
