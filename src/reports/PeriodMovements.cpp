/*
 * Reads a date range's movements in pages ordered by day and nid, and each page statement
 * continues after a given day and nid. PeriodMovementReader steps forward from the start, and
 * periodExportRows wraps it in a row callback that holds one page at a time. PeriodMovementsModel
 * first counts each day's movements, which gives its row count and each day's first row. It then
 * reads any page on demand, either continuing from the held page before it or seeking within the
 * page's first day, and keeps up to kPagesKept pages, evicting the least recently used. A read
 * that fails while the grid draws is reported once and stops further reads until showRange or
 * clear.
 */
#include "reports/PeriodMovements.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "data/MovementColumns.h"

#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace tamevo {

namespace {

// Export pages are larger than the grid's: the export reads every row.
constexpr int kExportPageSize = 1000;

// The movements a page statement selects, in its order. Throws Error.
QVector<PeriodMovement> readMovements(Connection& connection, const Statement& statement)
{
    // The page dataset reads its day column as a date, in the same way as the ledger's
    // ikitarihQuery.
    Dataset page(connection, QStringLiteral("ikitarihQuery"));
    page.setDateField(movementColumn::day);
    useStatement(page, statement);
    QVector<PeriodMovement> movements;
    movements.reserve(page.recordCount());
    for (int row = 0; row < page.recordCount(); ++row) {
        // Columns are read by position in the order of PeriodMovement's fields (0 nid, 1 day, 2
        // in, 3 out, 4 currency, 5 description, 6 type), so the page statement's select order must
        // match.
        movements.append({page.valueAt(row, 0).toLongLong(), page.valueAt(row, 1).toDate(),
                          page.valueAt(row, 2), page.valueAt(row, 3),
                          page.valueAt(row, 4).toString(), page.valueAt(row, 5).toString(),
                          page.valueAt(row, 6).toString()});
    }
    return movements;
}

}  // namespace

PeriodMovementReader::PeriodMovementReader(Connection& connection, const TwoDateRange& range)
    : connection_(connection), range_(range)
{
}

QVector<PeriodMovement> PeriodMovementReader::next(int count)
{
    // Once a short page has been seen, no further query runs.
    if (atEnd_) {
        return {};
    }
    QVector<PeriodMovement> movements =
        readMovements(connection_, twoDateMovementsPage(range_, lastDay_, lastNid_, count));
    // A page shorter than asked for marks the end; when the range is an exact multiple of count,
    // one more call is needed, and it returns nothing.
    if (movements.size() < count) {
        atEnd_ = true;
    }
    if (!movements.isEmpty()) {
        // The cursor moves to the last movement read; the first call starts from a null day and
        // nid 0.
        lastDay_ = movements.last().day;
        lastNid_ = movements.last().nid;
    }
    return movements;
}

ExportRows periodExportRows(Connection& connection, const TwoDateRange& range)
{
    struct Walk {
        PeriodMovementReader reader;
        QVector<PeriodMovement> page;
        int next = 0;
    };
    // The walk is shared so that copies of the returned callback all advance the same reader and
    // page.
    auto walk = std::make_shared<Walk>(Walk{PeriodMovementReader(connection, range), {}, 0});
    return [walk](ExportRow& row) {
        // When the page is used up the next one is read; an empty page ends the export with false,
        // and an Error from the read propagates out of the callback.
        if (walk->next >= walk->page.size()) {
            walk->page = walk->reader.next(kExportPageSize);
            walk->next = 0;
            if (walk->page.isEmpty()) {
                return false;
            }
        }
        const PeriodMovement& movement = walk->page[walk->next++];
        row.day = movement.day;
        row.description = movement.description;
        row.type = movement.type;
        row.currency = movement.currency;
        row.in = movement.in;
        row.out = movement.out;
        return true;
    };
}

PeriodMovementsModel::PeriodMovementsModel(Connection& connection, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection)
{
    // The rows of a closed cash book must not stay on show, nor be opened from it.
    connect(&connection_, &Connection::aboutToClose, this, &PeriodMovementsModel::clear);
}

void PeriodMovementsModel::showRange(const TwoDateRange& range)
{
    // The days and the first page are read before the list changes, so a failure leaves it
    // as it was.
    Dataset counts(connection_);
    counts.setDateField(movementColumn::day);
    // Column 0 holds the day and column 1 holds that day's movement count.
    useStatement(counts, twoDateDayCountsStatement(range));
    QVector<Day> days;
    days.reserve(counts.recordCount());
    int rows = 0;
    for (int row = 0; row < counts.recordCount(); ++row) {
        const int count = counts.valueAt(row, 1).toInt();
        // Days with a zero count get no entry, so every Day has at least one row and firstRow
        // increases strictly; for example, counts 3, 0, 2 give days at rows 0 and 3 and 5 rows in
        // all.
        if (count > 0) {
            days.append({counts.valueAt(row, 0).toDate(), rows, count});
            rows += count;
        }
    }
    // No page is passed as before, so the first page is read from the range's first day.
    QVector<PeriodMovement> first = readPage(range, days, rows, 0, nullptr);

    beginResetModel();
    range_ = range;
    days_ = std::move(days);
    rows_ = rows;
    pages_.clear();
    if (rows_ > 0) {
        // Only a non-empty list keeps its first page; uses_ is never reset, so it keeps increasing
        // across rebuilds.
        pages_.append({0, std::move(first), ++uses_});
    }
    // A rebuild lifts the stop set by a failed read.
    readFailed_ = false;
    endResetModel();
}

void PeriodMovementsModel::clear()
{
    beginResetModel();
    range_ = {};
    days_.clear();
    rows_ = 0;
    pages_.clear();
    readFailed_ = false;
    endResetModel();
}

QVector<PeriodMovement> PeriodMovementsModel::readPage(const TwoDateRange& range,
                                                       const QVector<Day>& days, int rows,
                                                       int number, const Page* before) const
{
    // For example, with 250 rows, page 2 starts at 200 and holds min(100, 50) = 50 rows; a page
    // past the end reads nothing.
    const int start = number * kPageSize;
    const int count = std::min(kPageSize, rows - start);
    if (count <= 0) {
        return {};
    }
    // This is the last Day whose firstRow is at most start. Because count > 0 implies rows > 0,
    // days is non-empty and starts at row 0, so this Day exists.
    const auto firstDay = std::upper_bound(days.begin(), days.end(), start,
                                           [](int row, const Day& d) { return row < d.firstRow; }) -
                          1;
    QVector<PeriodMovement> read;
    // Continuing from the page before is used only when that page was full and its last slot held
    // a real movement (nid > 0); an empty slot gives no position to continue from.
    if (before != nullptr && before->rows.size() == kPageSize && before->rows.last().nid > 0) {
        // Right after a whole page held: on from its last movement.
        const PeriodMovement& last = before->rows.last();
        read = readMovements(connection_, twoDateMovementsPage(range, last.day, last.nid, count));
    } else {
        // From the page's day, after the movement before the page's first in that day.
        const int offset = start - firstDay->firstRow;
        TwoDateRange from{range.currency, firstDay->day, range.last};
        QDate afterDay;
        qint64 afterNid = 0;
        if (offset > 0) {
            Dataset nid(connection_);
            useStatement(nid, dayMovementNidStatement(range.currency, firstDay->day, offset - 1));
            if (nid.isEmpty()) {
                // The day has fewer movements than when the list was built: on from the next.
                from.first = firstDay->day.addDays(1);
            } else {
                afterDay = firstDay->day;
                afterNid = nid.valueAt(0, 0).toLongLong();
            }
        }
        // With offset 0, afterDay stays null and afterNid stays 0, so reading starts at the
        // beginning of from.first.
        read = readMovements(connection_, twoDateMovementsPage(from, afterDay, afterNid, count));
    }

    // Each movement takes its place in its own day's rows. In a book that changed since the
    // build a day's rows the book no longer fills stay empty, movements beyond a day's count
    // and days the build did not count have no place, so no movement shows in another day's
    // rows or twice.
    QVector<PeriodMovement> page(count);
    auto day = firstDay;
    int row = start;
    for (const PeriodMovement& movement : std::as_const(read)) {
        // A movement from another day jumps to that day's first row; one whose day is not in days,
        // or whose first row already lies behind the current row, is skipped.
        if (movement.day != day->day) {
            const auto own =
                std::lower_bound(days.begin(), days.end(), movement.day,
                                 [](const Day& d, const QDate& date) { return d.day < date; });
            if (own == days.end() || own->day != movement.day || own->firstRow < row) {
                continue;
            }
            day = own;
            row = own->firstRow;
        }
        // Reading stops once the page is full; slots left unfilled keep nid 0, which movement and
        // heldMovement treat as empty.
        if (row >= start + count) {
            break;
        }
        // Movements beyond the day's counted rows are dropped until a movement from a later day
        // arrives.
        if (row < day->firstRow + day->count) {
            page[row - start] = movement;
            ++row;
        }
    }
    return page;
}

const PeriodMovementsModel::Page& PeriodMovementsModel::pageOf(int row) const
{
    const int number = row / kPageSize;
    const Page* before = nullptr;
    // While looking for this page, the page before it is noted in case this one must be read.
    for (Page& page : pages_) {
        if (page.number == number) {
            page.used = ++uses_;
            return page;
        }
        if (page.number == number - 1) {
            before = &page;
        }
    }
    // The read happens before pages_ is changed, so a throw leaves the held pages as they were.
    Page read{number, readPage(range_, days_, rows_, number, before), ++uses_};
    if (pages_.size() < kPagesKept) {
        pages_.append(std::move(read));
        return pages_.last();
    }
    // With kPagesKept pages held, the least recently used one is replaced in place.
    const auto oldest = std::min_element(
        pages_.begin(), pages_.end(), [](const Page& a, const Page& b) { return a.used < b.used; });
    *oldest = std::move(read);
    return *oldest;
}

std::optional<PeriodMovement> PeriodMovementsModel::movement(int row) const
{
    if (row < 0 || row >= rows_) {
        return std::nullopt;
    }
    const Page& page = pageOf(row);
    const PeriodMovement& movement = page.rows[row % kPageSize];
    // An empty slot (nid 0) means the book no longer fills this row.
    if (movement.nid <= 0) {
        return std::nullopt;
    }
    return movement;
}

const PeriodMovement* PeriodMovementsModel::heldMovement(int row) const
{
    if (row < 0 || row >= rows_) {
        return nullptr;
    }
    const Page* page = nullptr;
    // Only pages already held are looked up here; a lookup marks the page as used.
    for (Page& held : pages_) {
        if (held.number == row / kPageSize) {
            held.used = ++uses_;
            page = &held;
        }
    }
    if (page == nullptr) {
        // After one failure, rows whose page is not held stay empty and cause no new reads.
        if (readFailed_) {
            return nullptr;
        }
        try {
            page = &pageOf(row);
        } catch (const Error& error) {
            // The grid asks while it draws: the message waits until it has drawn, and the
            // list reads no more until it is built again, so it is shown once.
            readFailed_ = true;
            QTimer::singleShot(0, this, [text = error.text()] { showError(text); });
            return nullptr;
        }
    }
    const PeriodMovement& movement = page->rows[row % kPageSize];
    return movement.nid > 0 ? &movement : nullptr;
}

int PeriodMovementsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int PeriodMovementsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodMovementsModel::data(const QModelIndex& index, int role) const
{
    // Only the roles the grid shows read a page.
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != MoneyOutRole)) {
        return {};
    }
    const PeriodMovement* m = heldMovement(index.row());
    if (m == nullptr) {
        return {};
    }
    // Amount columns are right-aligned and all other columns are left-aligned.
    const bool amount = index.column() == GirenPara || index.column() == CikanPara;
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Tarih:
                    return QLocale().toString(m->day, QLocale::ShortFormat);
                case Aciklama:
                    return m->description;
                case GirenPara:
                    return formatAmount(m->in);
                case CikanPara:
                    return formatAmount(m->out);
                case PB:
                    return m->currency;
                case IslemTuru:
                    return m->type;
                default:
                    return {};
            }
        case Qt::TextAlignmentRole:
            return (amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter)
                .toInt();
        case MoneyOutRole:
            // True whenever in is null, whatever out holds.
            return m->in.isNull();
        default:
            return {};
    }
}

QVariant PeriodMovementsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titles{QStringLiteral("Tarih"),      QStringLiteral("Açıklama"),
                                    QStringLiteral("Giren Para"), QStringLiteral("Çıkan Para"),
                                    QStringLiteral("PB"),         QStringLiteral("İşlem Türü")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titles.size()) {
        return titles[section];
    }
    // Other sections, orientations and roles go to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace tamevo
