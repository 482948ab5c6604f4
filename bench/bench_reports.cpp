// "İki Tarih Arası Rapor" over 10,000 and 100,000 movements: preparing its pages and
// writing them as PDF, beside writing the same rows' texts to a PDF with plain QPainter
// calls. Also prints the peak memory of the report at 100,000 movements.
#include "Measure.h"
#include "data/CNumbers.h"
#include "SampleBook.h"

#include "data/CashBookFiles.h"
#include "data/DisplayFormat.h"
#include "data/ProgramFolder.h"
#include "data/ProgramLayout.h"
#include "data/Session.h"
#include "ledger/Ledger.h"
#include "reportengine/ReportFonts.h"
#include "reportengine/ReportPainter.h"
#include "reports/LedgerReports.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace tamevo;

// The report range and the sample dates both span the whole of 2021.
const QDate kFirst(2021, 1, 1);
const QDate kLast(2021, 12, 31);

// The baseline: the rows' six texts written to a PDF with plain QPainter calls, 38 rows a
// page, in the report's font.
void plainPdf(const Dataset& rows, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(report::reportFont(report::FontSpec{}));
    // The resolution is in dots per inch, so this gives dots per millimetre; every position below
    // is in millimetres multiplied by it.
    const double dots = writer.resolution() / 25.4;
    // Built after main sets the Turkish default, so the amounts are formatted with that locale.
    const QLocale locale;
    for (int row = 0; row < rows.recordCount(); ++row) {
        // A new page begins before rows 38, 76 and so on; row 0 is drawn on the page the writer
        // already has.
        if (row > 0 && row % 38 == 0) {
            writer.newPage();
        }
        // Rows sit 6.1 mm apart from 40 mm down a page without margins: row 37 of a page lands at
        // 40 + 37 × 6.1 = 265.7 mm, inside the 297 mm height of A4.
        const double y = (40 + (row % 38) * 6.1) * dots;
        painter.drawText(QPointF(16 * dots, y), QString::number(row + 1));
        painter.drawText(QPointF(24 * dots, y), rows.valueAt(row, QStringLiteral("islem_tarihi"))
                                                    .toDate()
                                                    .toString(QStringLiteral("dd.MM.yyyy")));
        painter.drawText(QPointF(49 * dots, y),
                         rows.valueAt(row, QStringLiteral("aciklama")).toString());
        painter.drawText(QPointF(132 * dots, y),
                         rows.valueAt(row, QStringLiteral("doviz_cinsi")).toString());
        painter.drawText(QPointF(146 * dots, y),
                         formatAmount(rows.valueAt(row, QStringLiteral("borc_tutar")), locale));
        painter.drawText(QPointF(171 * dots, y),
                         formatAmount(rows.valueAt(row, QStringLiteral("alacak_tutar")), locale));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // With no platform chosen, the offscreen one lets QApplication and the painting run without a
    // display; a value that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    tamevo::keepCNumbers();
    // Set before any report or baseline runs, so both format their amounts with the same locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    for (const int count : {10000, 100000}) {
        QTemporaryDir dir;
        bench::prepareProgramFolder(dir.path());
        Session session;
        bench::openSampleBook(session);
        // Index i modulo 365 spreads the movements over every day of 2021, about 27 a day at
        // 10,000.
        bench::addSampleMovements(session, count, [](int i) { return kFirst.addDays(i % 365); });

        Ledger ledger(session);
        ledger.setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
        LedgerReports reports(session, ledger);
        // prepare takes the returned number in every run to build this report's pages.
        const int number = reports.ikitariharasi({QStringLiteral("TL"), kFirst, kLast}, false);
        const report::FontMeasurer measurer;
        const QString reportPdf = dir.filePath(QStringLiteral("rapor.pdf"));
        const QString plainPdfPath = dir.filePath(QStringLiteral("duz.pdf"));
        int pages = 0;

        // pages is set only here; this lambda runs in the first sideBySide, before the name that
        // prints it is built.
        const auto prepareOnly = [&] { pages = reports.prepare(number, measurer).pageCount(); };
        const auto prepareAndRender = [&] {
            report::writePdf(reports.prepare(number, measurer), reportPdf);
        };
        // The baseline draws the rows held in reports.ikitarihQuery, so both sides work from the
        // same data.
        const auto baseline = [&] { plainPdf(reports.ikitarihQuery, plainPdfPath); };

        // Only the larger size is measured for memory, and the figure printed is the whole process
        // peak, not the part the report adds.
        if (count == 100000) {
            // Measured first, before the timed rounds leave freed memory in the process.
            bench::resetPeak();
            const double before = bench::residentMegabytes();
            prepareAndRender();
            std::printf(
                "peak memory, prepare + PDF of %d movements: %.0f MB (the process held "
                "%.0f MB before: the program and the rows read)\n",
                count, bench::peakMegabytes(), before);
        }

        // The larger size runs 3 timed rounds, the smaller 5.
        const int rounds = count > 10000 ? 3 : 5;
        char name[96];
        const auto [prepared, plainForPrepare] = bench::sideBySide(prepareOnly, baseline, rounds);
        std::snprintf(name, sizeof name, "prepare %d movements (%d pages)", count, pages);
        bench::report(name, prepared, plainForPrepare);
        const auto [full, plain] = bench::sideBySide(prepareAndRender, baseline, rounds);
        std::snprintf(name, sizeof name, "prepare + PDF %d movements", count);
        bench::report(name, full, plain);

        // Both sizes are of the files from the last rounds, since each round writes over the same
        // path.
        std::printf("PDF sizes: report %.1f MB, plain %.1f MB\n", QFile(reportPdf).size() / 1e6,
                    QFile(plainPdfPath).size() / 1e6);
    }
    return 0;
}
