/*
 * Writes a cash book's movement list into a spreadsheet sheet: three firm title rows, a heading
 * row, the opening balance, one row per movement, then totals, net and closing balance.
 * datasetRows turns a Dataset into a pull-style row source and exportFirmaOf picks the title
 * fields from a firm record. writeExportSheet pulls rows until the source returns false, keeping
 * running sums of money in and out that also become the totals' cached formula results.
 */
#include "reports/ExportLayout.h"

#include "data/Money.h"

#include "data/CashBookFiles.h"
#include "data/Dataset.h"
#include "data/MovementColumns.h"
#include "reports/XlsxSheet.h"

namespace tamevo {

namespace {

using Style = XlsxSheet::Style;

// Rows 1 to 3 hold the titles, so headings, opening balance and movements follow in this order; a
// movement's serial number is its row minus kOpeningRow, so row 6 gives 1.
constexpr int kHeadingRow = 4;
constexpr int kOpeningRow = 5;
constexpr int kFirstMovementRow = 6;
// The height of the title rows, fitting their font size 14.
constexpr double kTitleRowHeight = 18.75;

// Two title fields joined by one blank, as the title rows show them.
QString joined(const QString& first, const QString& second)
{
    return first + QLatin1Char(' ') + second;
}

QString firmaField(const FirmaRecord& record, const char* field)
{
    // The field is found by its position in firmaFieldNames; a name missing from that list gives
    // index -1, for which QList::value returns an empty QVariant and so an empty text.
    return record.values.value(firmaFieldNames().indexOf(QLatin1String(field))).toString();
}

}  // namespace

ExportRows datasetRows(const Dataset& movements)
{
    // Column positions are resolved once, so each pulled row costs only six value reads.
    struct Fields {
        int day, description, type, currency, in, out;
    };
    const Fields fields{movements.fieldIndex(movementColumn::day),
                        movements.fieldIndex(movementColumn::description),
                        movements.fieldIndex(movementColumn::type),
                        movements.fieldIndex(movementColumn::currency),
                        movements.fieldIndex(movementColumn::in),
                        movements.fieldIndex(movementColumn::out)};
    // Each call fills the next record into row and returns true, then false once the records run
    // out. The source holds a reference to movements, which must outlive it.
    return [&movements, fields, next = 0](ExportRow& row) mutable {
        if (next >= movements.recordCount()) {
            return false;
        }
        row.day = movements.valueAt(next, fields.day).toDate();
        row.description = movements.valueAt(next, fields.description).toString();
        row.type = movements.valueAt(next, fields.type).toString();
        row.currency = movements.valueAt(next, fields.currency).toString();
        row.in = movements.valueAt(next, fields.in);
        row.out = movements.valueAt(next, fields.out);
        ++next;
        return true;
    };
}

ExportFirma exportFirmaOf(const FirmaRecord& record)
{
    // The braces follow ExportFirma's member order: code, the two titles, address, district, city.
    return {firmaField(record, "firma_kodu"),     firmaField(record, "firma_unvani_1"),
            firmaField(record, "firma_unvani_2"), firmaField(record, "firma_adresi_1"),
            firmaField(record, "adres_semt"),     firmaField(record, "adres_sehir")};
}

void writeExportSheet(const ExportInput& input, XlsxSheet& sheet, Progress* progress)
{
    // The titles spill over the empty cells to their right; they do not widen column A.
    const QString titles[] = {joined(input.firma.title1, input.firma.title2), input.firma.address,
                              joined(input.firma.district, input.firma.city)};
    for (int row = 1; row <= 3; ++row) {
        sheet.setRowStyle(row, Style::TitleRow, kTitleRowHeight);
        sheet.text(row, 'A', titles[row - 1], Style::Title, false);
    }

    sheet.setRowStyle(kHeadingRow, Style::Bold);
    char column = 'A';
    for (const char* heading :
         {"SN", "Tarih", "Açıklama", "İşlem Türü", "PB", "Giren Para", "Çıkan Para"}) {
        // column++ walks the seven headings across A to G, the same columns the movement rows
        // fill.
        sheet.text(kHeadingRow, column++, QString::fromUtf8(heading), Style::Bold);
    }
    sheet.setRowStyle(kOpeningRow, Style::Bold);
    sheet.text(kOpeningRow, 'D', input.labels.opening, Style::Bold);
    sheet.amount(kOpeningRow, 'F', input.opening, Style::BoldAmount);

    int row = kOpeningRow;
    Money in;
    Money out;
    ExportRow movement;
    // A null row source writes no movements; the totals then cover the empty row 6.
    while (input.rows && input.rows(movement)) {
        ++row;
        sheet.number(row, 'A', row - kOpeningRow);
        sheet.day(row, 'B', movement.day);
        sheet.text(row, 'C', movement.description);
        sheet.text(row, 'D', movement.type);
        sheet.text(row, 'E', movement.currency);
        // A null amount leaves its cell empty and adds nothing to the running sums.
        const std::optional<Money> rowIn = Money::fromNullable(movement.in);
        const std::optional<Money> rowOut = Money::fromNullable(movement.out);
        sheet.amount(row, 'F', rowIn);
        sheet.amount(row, 'G', rowOut);
        in += rowIn.value_or(Money());
        out += rowOut.value_or(Money());
        constexpr int kRowsPerStep = 1000;
        // Progress is reported after every 1000 written movements, at 1000, 2000 and so on.
        if ((row - kOpeningRow) % kRowsPerStep == 0) {
            stepProgress(progress, row - kOpeningRow, 0,
                         QStringLiteral("%L1 hareket yazıldı").arg(row - kOpeningRow));
        }
    }

    // The totals sum the movement rows; with no movements they sum the empty row below the
    // opening balance (a range ending above its start would reach the opening balance).
    const int lastSummed = std::max(row, kFirstMovementRow);
    // One blank row separates movements from totals: with three movements in rows 6 to 8, the
    // totals land in row 10, net in 11 and closing in 12, and the formulas read =SUM(F6:F8) and
    // =SUM(G6:G8).
    const int totals = row + 2;
    sheet.text(totals, 'D', input.labels.totals, Style::Bold);
    for (const auto& [letter, sum] : {std::pair{'F', in}, std::pair{'G', out}}) {
        const QString formula = QStringLiteral("=SUM(%1%2:%1%3)")
                                    .arg(QLatin1Char(letter))
                                    .arg(kFirstMovementRow)
                                    .arg(lastSummed);
        sheet.formula(totals, letter, formula, sum, Style::BoldAmount);
    }
    const Money net = in - out;
    sheet.text(totals + 1, 'D', input.labels.net, Style::Bold);
    sheet.amount(totals + 1, 'F', net, Style::BoldAmount);
    sheet.text(totals + 2, 'D', input.labels.closing, Style::Bold);
    // The closing balance is the opening balance plus the net of the written movements.
    sheet.amount(totals + 2, 'F', input.opening + net, Style::BoldAmount);
}

}  // namespace tamevo
