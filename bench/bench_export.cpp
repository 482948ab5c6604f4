// The daily spreadsheet export over 5,000 and 100,000 movements of one day, beside
// libxlsxwriter writing the same cells straight from the same rows with no layout logic (no
// fitted widths, no temporary name, its texts left in their cells rather than moved to a
// shared-strings table). Also prints the memory the export adds to the process
// at each size: it must not grow with the rows.
#include "Measure.h"
#include "data/CNumbers.h"
#include "SampleBook.h"

#include "data/CashBookFiles.h"
#include "data/Session.h"
#include "ledger/Ledger.h"
#include "reports/ExportFile.h"
#include "reports/SpreadsheetExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

using namespace tamevo;

// Every sample movement in main is given this date, so all of them fall on one day.
const QDate kDay(2021, 3, 1);

// The baseline: the same cells and formats written with libxlsxwriter in its constant-memory
// mode, straight from the movement table.
void plainWorkbook(const Ledger& ledger, const FirmaRecord& firma, const QString& path)
{
    // Constant-memory mode flushes a row once a later row is begun, so cells must be written top
    // to bottom in row order, as every step below does; a cell written to an earlier row after
    // that is not kept.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(workbook);
    format_set_bold(title);
    format_set_font_size(title, 14);
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* boldAmount = workbook_add_format(workbook);
    format_set_bold(boldAmount);
    format_set_num_format(boldAmount, "#,##0.00");
    lxw_format* day = workbook_add_format(workbook);
    // Built-in number format index 14, applied to the day serials in column 1.
    format_set_num_format_index(day, 14);

    const auto utf8 = [](const QVariant& value) { return value.toString().toUtf8(); };
    // QList::value gives an invalid QVariant for an index the record lacks, so a missing field
    // becomes an empty text.
    const auto field = [&](int index) { return firma.values.value(index).toString(); };
    const QString titles[] = {field(4) + QLatin1Char(' ') + field(5), field(6),
                              field(8) + QLatin1Char(' ') + field(9)};
    // Rows 0 to 2 hold the three title lines, row 3 the headings and row 4 the opening balance, so
    // movements start at zero-based row 5, which is row 6 in the sheet's own numbering.
    for (int row = 0; row < 3; ++row) {
        worksheet_write_string(sheet, lxw_row_t(row), 0, titles[row].toUtf8().constData(), title);
    }
    const char* headings[] = {"SN", "Tarih",      "Açıklama",  "İşlem Türü",
                              "PB", "Giren Para", "Çıkan Para"};
    for (int column = 0; column < 7; ++column) {
        worksheet_write_string(sheet, 3, lxw_col_t(column), headings[column], bold);
    }
    const double opening = ledger.dayFigures().dayStart.stored();
    worksheet_write_string(sheet, 4, 3, "Günbaşı Kasa Mevcudu", bold);
    worksheet_write_number(sheet, 4, 5, opening, boldAmount);

    const Dataset& rows = ledger.movements();
    // Field positions are looked up once: fields[0] is the date, and fields[1] to fields[5] feed
    // columns 2 to 6 through fields[column - 1].
    const int fields[] = {rows.fieldIndex(QStringLiteral("islem_tarihi")),
                          rows.fieldIndex(QStringLiteral("aciklama")),
                          rows.fieldIndex(QStringLiteral("neden")),
                          rows.fieldIndex(QStringLiteral("doviz_cinsi")),
                          rows.fieldIndex(QStringLiteral("borc_tutar")),
                          rows.fieldIndex(QStringLiteral("alacak_tutar"))};
    // Days counted from this date give the spreadsheet's day serial; 2021-03-01 becomes 44256.
    const QDate serialZero(1899, 12, 30);
    double in = 0;
    double out = 0;
    lxw_row_t r = 5;
    // r advances with i, so after the loop r is 5 plus the number of movements.
    for (int i = 0; i < rows.recordCount(); ++i, ++r) {
        worksheet_write_number(sheet, r, 0, i + 1, nullptr);
        worksheet_write_number(sheet, r, 1,
                               double(serialZero.daysTo(rows.valueAt(i, fields[0]).toDate())), day);
        for (int column = 2; column <= 4; ++column) {
            worksheet_write_string(sheet, r, lxw_col_t(column),
                                   utf8(rows.valueAt(i, fields[column - 1])).constData(), nullptr);
        }
        for (int column = 5; column <= 6; ++column) {
            const QVariant value = rows.valueAt(i, fields[column - 1]);
            // A null amount leaves a formatted blank cell and adds nothing to the running totals.
            if (value.isNull()) {
                worksheet_write_blank(sheet, r, lxw_col_t(column), amount);
            } else {
                worksheet_write_number(sheet, r, lxw_col_t(column), value.toDouble(), amount);
                (column == 5 ? in : out) += value.toDouble();
            }
        }
    }
    // One empty row separates the movements from the totals; with 5,000 movements r is 5005, the
    // totals land on zero-based row 5006 and the sums read F6:F5005.
    const lxw_row_t totals = r + 1;
    // With no movements r stays 5, and qMax keeps the range at F6:F6 rather than the reversed
    // F6:F5.
    const QByteArray last = QByteArray::number(qMax(int(r), 6));
    worksheet_write_string(sheet, totals, 3, "Güne Ait Kasa Toplamları", bold);
    // The formula stores the total summed in the loop as its result, so the cell shows a value
    // before any recalculation.
    worksheet_write_formula_num(sheet, totals, 5, ("=SUM(F6:F" + last + ')').constData(),
                                boldAmount, in);
    worksheet_write_formula_num(sheet, totals, 6, ("=SUM(G6:G" + last + ')').constData(),
                                boldAmount, out);
    // The net and the closing carry-over are plain numbers computed here, not formulas.
    worksheet_write_string(sheet, totals + 1, 3, "Güniçi Kasa Neti", bold);
    worksheet_write_number(sheet, totals + 1, 5, in - out, boldAmount);
    worksheet_write_string(sheet, totals + 2, 3, "Günsonu Devir Kasa", bold);
    worksheet_write_number(sheet, totals + 2, 5, opening + in - out, boldAmount);
    // The workbook is assembled into the file at path by this call.
    workbook_close(workbook);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tamevo::keepCNumbers();

    // Each size gets its own temporary folder, session and ledger, all dropped at the end of the
    // round.
    for (const int count : {5000, 100000}) {
        QTemporaryDir dir;
        bench::prepareProgramFolder(dir.path());
        Session session;
        bench::openSampleBook(session);
        bench::addSampleMovements(session, count, [](int) { return kDay; });
        Ledger ledger(session);
        ledger.setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
        ledger.openBook();
        const FirmaRecord firma = readFirmaRecord(session.kasaConnection);

        const QString folder = dir.filePath(QStringLiteral("Excel"));
        const QString plainPath = dir.filePath(QStringLiteral("duz.xlsx"));
        qint64 exportSize = 0;
        const auto subject = [&] {
            // writeExportWorkbook returns the written path; its size is kept from the latest run
            // and the file removed, so the next run starts without it.
            const QString written = writeExportWorkbook(dailyExportInput(ledger, firma), folder);
            exportSize = QFile(written).size();
            QFile::remove(written);
        };
        const auto baseline = [&] { plainWorkbook(ledger, firma, plainPath); };

        // Measured first, before the timed rounds leave freed memory in the process.
        bench::resetPeak();
        // Each figure is the peak after the write minus the resident size just before it; the peak
        // is reset between the two, so the baseline's figure holds no trace of the export's.
        double before = bench::residentMegabytes();
        subject();
        const double exportMemory = bench::peakMegabytes() - before;
        bench::resetPeak();
        before = bench::residentMegabytes();
        baseline();
        const double plainMemory = bench::peakMegabytes() - before;
        // The `before` printed is the one read just before the baseline's write.
        std::printf(
            "memory added while writing %d movements: export %.1f MB, plain %.1f MB (the process "
            "held %.0f MB before: the program and the rows read)\n",
            count, exportMemory, plainMemory, before);

        // The larger size runs 3 timed rounds, the smaller 7.
        const auto [exported, plain] = bench::sideBySide(subject, baseline, count > 5000 ? 3 : 7);
        char name[96];
        std::snprintf(name, sizeof name, "daily export of %d movements", count);
        bench::report(name, exported, plain);
        // The plain size is that of the file left by the last baseline round, since each round
        // writes the workbook again at the same path.
        std::printf("workbook sizes: export %.2f MB, plain %.2f MB\n", exportSize / 1e6,
                    QFile(plainPath).size() / 1e6);
    }
    return 0;
}
