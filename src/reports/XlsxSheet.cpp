/*
 * Writes a one-sheet workbook through libxlsxwriter in constant-memory mode. The constructor
 * creates the workbook, its sheet and one format per style. Each cell writer turns its call into a
 * library write with the style's format, checks the result (throwing Error) and records the widest
 * content of its column. close() applies those widths, writes the file and then passes it to
 * shareWorkbookStrings. The destructor frees only a workbook that close() never reached.
 */
#include "reports/XlsxSheet.h"

#include "data/Errors.h"
#include "data/SystemLibrary.h"
#include "reports/XlsxSharedStrings.h"

#include <QFile>
#include <QVariant>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstring>

// The library is loaded on the first call (SystemLibrary).
#define XLSX(f) TAMEVO_CALL(xlsxwriterLibrary, f)

namespace tamevo {

namespace {

// The day Excel counts its date serials from.
const QDate kSerialZero(1899, 12, 30);
// The built-in number format "short date", which every spreadsheet program shows in the
// system's own short date format.
constexpr int kShortDateFormat = 14;
// Width of a day in the short date format ("05.01.2021").
constexpr double kDayCharacters = 10;

bool isBold(XlsxSheet::Style style)
{
    return style == XlsxSheet::Style::Bold || style == XlsxSheet::Style::Title ||
           style == XlsxSheet::Style::BoldAmount;
}

// The digits of the whole part of a non-negative value.
int integerDigits(double value)
{
    // Values below 10, zero and fractions included, count one digit; 86371.04 gives floor(log10) =
    // 4, so 5 digits.
    return value < 10 ? 1 : int(std::floor(std::log10(value))) + 1;
}

// The characters of a number as "#,##0.00" shows it: digits, a separator every three
// digits, two decimals and a sign.
double amountCharacters(double value)
{
    // Rounding to hundredths first matches what the format shows: 9.999 shows as 10.00 and so
    // counts two digits.
    const double magnitude = std::round(std::fabs(value) * 100) / 100;
    const int digits = integerDigits(magnitude);
    // Example 1234567.5: 7 digits + 2 separators + 3 for the point and two decimals = 12. The sign
    // counts only when the rounded magnitude is non-zero, so -0.004 (shown 0.00) gets none.
    return digits + (digits - 1) / 3 + 3 + (value < 0 && magnitude > 0 ? 1 : 0);
}

// The characters of a number in the general format.
double numberCharacters(double value)
{
    // Whole values below 1e15 are counted as digits plus sign; any other value is measured by its
    // 15-significant-digit text, so 0.5 gives "0.5", 3 characters.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return integerDigits(std::fabs(value)) + (value < 0 ? 1 : 0);
    }
    return QString::number(value, 'g', 15).size();
}

}  // namespace

XlsxSheet::XlsxSheet(const QString& path) : path_(path)
{
    lxw_workbook_options options{};
    // This streaming mode is why cells must come in row order and why texts stay inline in their
    // cells until shareWorkbookStrings moves them.
    options.constant_memory = LXW_TRUE;
    workbook_ = XLSX(workbook_new_opt)(QFile::encodeName(path).constData(), &options);
    if (workbook_ != nullptr) {
        sheet_ = XLSX(workbook_add_worksheet)(workbook_, nullptr);
    }
    // A failed workbook_new_opt leaves sheet_ null too, so this one check covers both calls; both
    // report the library's allocation-failure text.
    if (sheet_ == nullptr) {
        throw Error(QString::fromLocal8Bit(XLSX(lxw_strerror)(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    }

    // Files each new format under its style's index. Plain gets none, so format(Plain) is nullptr,
    // which the library takes as its default format.
    const auto add = [this](Style style) {
        lxw_format* f = XLSX(workbook_add_format)(workbook_);
        formats_[size_t(style)] = f;
        return f;
    };
    XLSX(format_set_bold)(add(Style::Bold));
    lxw_format* title = add(Style::Title);
    XLSX(format_set_bold)(title);
    XLSX(format_set_font_size)(title, 14);
    XLSX(format_set_font_size)(add(Style::TitleRow), 14);
    XLSX(format_set_num_format)(add(Style::Amount), "#,##0.00");
    lxw_format* boldAmount = add(Style::BoldAmount);
    XLSX(format_set_bold)(boldAmount);
    XLSX(format_set_num_format)(boldAmount, "#,##0.00");
    // Built-in format index 14 rather than a format string, so the viewer's own short date is
    // shown.
    XLSX(format_set_num_format_index)(add(Style::Day), kShortDateFormat);
}

XlsxSheet::~XlsxSheet()
{
    // close() sets workbook_ to null, so a closed sheet is not freed a second time.
    if (workbook_ != nullptr) {
        XLSX(lxw_workbook_free)(workbook_);
    }
}

lxw_format* XlsxSheet::format(Style style) const
{
    return formats_[size_t(style)];
}

void XlsxSheet::check(int result) const
{
    if (result != LXW_NO_ERROR) {
        throw Error(QString::fromLocal8Bit(XLSX(lxw_strerror)(lxw_error(result))));
    }
}

void XlsxSheet::fit(char column, double characters, Style style)
{
    // Bold letters are about a tenth wider; one character more keeps the text off the
    // column's edge.
    const double width = characters * (isBold(style) ? 1.1 : 1.0) + 1;
    // `column` must be 'A' to 'Z': widths_ has one slot per letter. Widths only grow; bold text of
    // 10 characters gives 10 × 1.1 + 1 = 12.
    double& widest = widths_[size_t(column - 'A')];
    widest = std::max(widest, width);
}

void XlsxSheet::setRowStyle(int row, Style style, double height)
{
    // Rows are counted from 1 here and from 0 in the library; a height of 0 or less selects
    // LXW_DEF_ROW_HEIGHT.
    check(XLSX(worksheet_set_row)(sheet_, lxw_row_t(row - 1),
                                  height > 0 ? height : LXW_DEF_ROW_HEIGHT, format(style)));
}

void XlsxSheet::text(int row, char column, const QString& text, Style style, bool fitsColumn)
{
    check(XLSX(worksheet_write_string)(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 'A'),
                                       text.toUtf8().constData(), format(style)));
    if (fitsColumn) {
        // The fitted length is the QString's UTF-16 length, not the UTF-8 bytes written.
        fit(column, text.size(), style);
    }
}

void XlsxSheet::number(int row, char column, double value, Style style)
{
    check(XLSX(worksheet_write_number)(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 'A'), value,
                                       format(style)));
    fit(column, numberCharacters(value), style);
}

void XlsxSheet::amount(int row, char column, std::optional<Money> value, Style style)
{
    if (!value) {
        // The blank cell still carries the style's format, but it widens nothing.
        check(XLSX(worksheet_write_blank)(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 'A'),
                                          format(style)));
        return;
    }
    const double number = value->stored();
    check(XLSX(worksheet_write_number)(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 'A'), number,
                                       format(style)));
    fit(column, amountCharacters(number), style);
}

void XlsxSheet::day(int row, char column, const QDate& day)
{
    if (!day.isValid()) {
        return;
    }
    check(XLSX(worksheet_write_number)(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 'A'),
                                       double(kSerialZero.daysTo(day)), format(Style::Day)));
    fit(column, kDayCharacters, Style::Day);
}

void XlsxSheet::formula(int row, char column, const QString& formula, Money value, Style style)
{
    // The computed value is stored with the formula, so viewers that do not recalculate still show
    // it.
    check(XLSX(worksheet_write_formula_num)(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 'A'),
                                            formula.toUtf8().constData(), format(style),
                                            value.stored()));
    fit(column, amountCharacters(value.stored()), style);
}

void XlsxSheet::close()
{
    for (size_t column = 0; column < widths_.size(); ++column) {
        // Only columns that received content are sized; widths are capped at 255, Excel's largest
        // column width.
        if (widths_[column] > 0) {
            XLSX(worksheet_set_column)
            (sheet_, lxw_col_t(column), lxw_col_t(column), std::min(widths_[column], 255.0),
             nullptr);
        }
    }
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;  // closing frees the workbook, whatever its outcome
    // Cleared so that any errno found after a failed close comes from the close itself and can be
    // added to the reason.
    errno = 0;
    const lxw_error result = XLSX(workbook_close)(workbook);
    if (result != LXW_NO_ERROR) {
        const int systemError = errno;
        QString reason = QString::fromLocal8Bit(XLSX(lxw_strerror)(result));
        if (systemError != 0) {
            reason +=
                QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
        }
        throw Error(reason);
    }
    // Runs only after the file was written successfully; it throws Error on failure, leaving a
    // file to be discarded.
    shareWorkbookStrings(path_);
}

}  // namespace tamevo
