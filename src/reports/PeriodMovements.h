#pragma once

#include "reports/ExportLayout.h"
#include "reports/TwoDateQueries.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tamevo {

class Connection;

// One movement of a period's list.
struct PeriodMovement {
    qint64 nid = 0;
    QDate day;            // islem_tarihi
    QVariant in;          // borc_tutar; null when the movement has no money in
    QVariant out;         // alacak_tutar; null when it has no money out
    QString currency;     // doviz_cinsi
    QString description;  // aciklama
    QString type;         // neden
};

// Reads the movements of a range page by page, ordered by day and nid. Each page starts
// after the last movement of the one before, so a page costs what its rows cost however long
// the range is, and only the page is held.
class PeriodMovementReader {
public:
    PeriodMovementReader(Connection& connection, const TwoDateRange& range);

    // The next `count` movements; fewer, or none, at the end. Throws Error.
    QVector<PeriodMovement> next(int count);
    bool atEnd() const { return atEnd_; }

private:
    Connection& connection_;
    TwoDateRange range_;
    QDate lastDay_;
    qint64 lastNid_ = 0;
    bool atEnd_ = false;
};

// The movements of a range as the rows of a period export, read a page at a time, so the
// export holds one page however long the period is.
ExportRows periodExportRows(Connection& connection, const TwoDateRange& range);

// The grid of the two-date browser: the movements of a range, ordered by day and nid. It
// knows its length from the start (the per-day totals count each day's movements) and reads
// the page holding a row when the grid asks for that row, so any row, the last one too, is one
// read away however long the range. A row's page is found through the days: the counts add up
// to each day's first row, the row's place within its day gives the movement before it (an
// index seek on the day, in nid order), and the page is read from there. A page right after one
// held is read from that page's last movement instead. Only the last few pages read are kept,
// so the memory follows the rows shown, not the range. In a book changed since the build each
// movement still shows among its own day's rows, and rows the book no longer fills stay empty
// until the list is built again.
// Columns "Tarih" (the short date format), "Açıklama", "Giren Para", "Çıkan Para" (the amount
// format), "PB", "İşlem Türü". When the connection closes the list empties.
class PeriodMovementsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tarih, Aciklama, GirenPara, CikanPara, PB, IslemTuru, ColumnCount };
    // True on a movement without money in (the grid colours it as money out).
    static constexpr int MoneyOutRole = Qt::UserRole;
    // Movements read at a time: more than a maximised window shows.
    static constexpr int kPageSize = 100;
    // Pages kept in memory: the screen spans two, the rest spare re-reading while the user
    // moves back and forth.
    static constexpr int kPagesKept = 8;

    explicit PeriodMovementsModel(Connection& connection, QObject* parent = nullptr);

    // Lists `range`: its days' counts and its first page are read at once. Throws Error; the
    // list stays as it was then.
    void showRange(const TwoDateRange& range);
    void clear();
    // The movement of a row, its page read when it is not held; nothing outside the list, or
    // when the book no longer holds as many movements as it did when the list was built.
    // Throws Error.
    std::optional<PeriodMovement> movement(int row) const;
    // How many pages are held now.
    int pagesHeld() const { return int(pages_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // A row not held reads its page; a read that fails is shown once (after the grid has
    // drawn) and leaves the rows not held empty until the list is built again.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // A day of the range with movements: its first row and how many it has.
    struct Day {
        QDate day;
        int firstRow = 0;
        int count = 0;
    };
    // The rows of a page, and when it was last used.
    struct Page {
        int number = 0;
        QVector<PeriodMovement> rows;
        quint64 used = 0;
    };

    // The page holding `row`, read when not held (dropping the least recently used page when
    // too many are). Throws Error.
    const Page& pageOf(int row) const;
    // Reads page `number` of the list of `range` with `rows` rows over `days`; `before` is
    // the page before it when held. Throws Error.
    QVector<PeriodMovement> readPage(const TwoDateRange& range, const QVector<Day>& days, int rows,
                                     int number, const Page* before) const;
    const PeriodMovement* heldMovement(int row) const;

    Connection& connection_;
    TwoDateRange range_;
    QVector<Day> days_;
    int rows_ = 0;
    mutable QVector<Page> pages_;
    mutable quint64 uses_ = 0;
    // A page read failed: no more reads until the list is built again.
    mutable bool readFailed_ = false;
};

}  // namespace tamevo
