/*
 * Builds the SQL statements and titles of the two-date reports from a TwoDateRange: a shared WHERE
 * clause on the days and an optional currency is joined with each report's SELECT head and ORDER
 * or GROUP tail, and the values travel beside the text in placeholder order. Movement lists read
 * the nakit table, while the figures, day counts and day totals read the per-day table
 * nakit_gunluk.
 */
#include "reports/TwoDateQueries.h"

#include "data/Money.h"
#include "data/MovementColumns.h"
#include "data/TurkishCollation.h"
#include "lists/ReferenceLists.h"

namespace tamevo {

namespace {

// The range condition on a table with islem_tarihi and doviz_cinsi, and its values.
Statement rangeCondition(const TwoDateRange& range)
{
    // An empty currency leaves doviz_cinsi out. The values follow the placeholders, so the last
    // day comes before the first; the clause ends with a space so a tail can follow directly.
    if (range.currency.isEmpty()) {
        return {QStringLiteral("WHERE islem_tarihi <= ? AND islem_tarihi >= ? "),
                {range.last, range.first}};
    }
    return {QStringLiteral("WHERE doviz_cinsi = ? AND islem_tarihi <= ? AND islem_tarihi >= ? "),
            {range.currency, range.last, range.first}};
}

Statement withCondition(const QString& head, const TwoDateRange& range, const QString& tail)
{
    const Statement condition = rangeCondition(range);
    return {head + condition.sql + tail, condition.values};
}

const QString kMovementsHead = QStringLiteral(
    "SELECT nid, islem_tarihi, borc_tutar, alacak_tutar, doviz_cinsi, aciklama, "
    "neden FROM nakit ");

}  // namespace

TwoDateRange startingTwoDateRange(const QDate& today, int workingYear)
{
    // Only the year is compared. first lies 30 days before last and both ends belong to the range,
    // so it spans 31 days.
    const QDate last = today.year() == workingYear ? today : QDate(workingYear, 12, 31);
    return {{}, last.addDays(-30), last};
}

QString twoDateCurrency(const QString& boxText)
{
    return CurrencySelection::fromBoxText(boxText).code();
}

Statement twoDateMovementsStatement(const TwoDateRange& range)
{
    return withCondition(kMovementsHead, range, QStringLiteral("ORDER BY islem_tarihi, nid"));
}

Statement twoDateMovementsPage(const TwoDateRange& range, const QDate& afterDay, qint64 afterNid,
                               int count)
{
    Statement page;
    // Example: afterDay D with afterNid 57 gives the movements of D with nid above 57, then those
    // of later days up to the last. An afterDay before the first day keeps the range condition and
    // adds the row-value bound; an invalid afterDay starts at the range's first movement.
    if (afterDay.isValid() && afterDay >= range.first) {
        // The movement before the page is the page's lower bound: the index seeks straight to
        // it, where the range's first day as a bound beside it would have every page scan the
        // range from its start.
        page.sql = kMovementsHead + QStringLiteral("WHERE ");
        if (!range.currency.isEmpty()) {
            page.sql += QStringLiteral("doviz_cinsi = ? AND ");
            page.values << range.currency;
        }
        page.sql += QStringLiteral("islem_tarihi <= ? AND (islem_tarihi, nid) > (?, ?) ");
        page.values << range.last << afterDay << afterNid;
    } else {
        page = withCondition(kMovementsHead, range, {});
        if (afterDay.isValid()) {
            page.sql += QStringLiteral("AND (islem_tarihi, nid) > (?, ?) ");
            page.values << afterDay << afterNid;
        }
    }
    // LIMIT comes last, so count is the last value in every branch.
    page.sql += QStringLiteral("ORDER BY islem_tarihi, nid LIMIT ?");
    page.values << count;
    return page;
}

Statement twoDateDayCountsStatement(const TwoDateRange& range)
{
    // With no currency, a day's rows of different currencies are summed together; the cast keeps
    // the count an integer.
    return withCondition(
        QStringLiteral("SELECT islem_tarihi, CAST(SUM(adet) AS BIGINT) AS adet FROM nakit_gunluk "),
        range, QStringLiteral("GROUP BY islem_tarihi ORDER BY islem_tarihi"));
}

Statement dayMovementNidStatement(const QString& currency, const QDate& day, int offset)
{
    // The day as one value, so the index hands its movements over in nid order.
    if (currency.isEmpty()) {
        return {QStringLiteral("SELECT nid FROM nakit WHERE islem_tarihi = ? "
                               "ORDER BY nid LIMIT 1 OFFSET ?"),
                {day, offset}};
    }
    return {QStringLiteral("SELECT nid FROM nakit WHERE doviz_cinsi = ? AND islem_tarihi = ? "
                           "ORDER BY nid LIMIT 1 OFFSET ?"),
            {currency, day, offset}};
}

Statement twoDateSumsStatement(const TwoDateRange& range)
{
    return withCondition(QStringLiteral("SELECT SUM(borc_kurus) AS BorcKurus, "
                                        "SUM(alacak_kurus) AS AlacakKurus FROM nakit_gunluk "),
                         range, {});
}

// CASE without ELSE gives NULL when a side has no movements; dividing by 100.0 turns kuruş into a
// decimal amount.
Statement twoDateDayTotalsStatement(const TwoDateRange& range)
{
    // The per-day totals table holds exactly these sums (a side with no amount is empty).
    return withCondition(QStringLiteral("SELECT islem_tarihi, doviz_cinsi, "
                                        "CASE WHEN borc_adet > 0 THEN borc_kurus / 100.0 END "
                                        "AS BorcToplam, "
                                        "CASE WHEN alacak_adet > 0 THEN alacak_kurus / 100.0 END "
                                        "AS AlacakToplam "
                                        "FROM nakit_gunluk "),
                         range,
                         QStringLiteral("ORDER BY islem_tarihi, %1 NULLS FIRST")
                             .arg(inTurkishOrder(movementColumn::currency)));
}

// kurusSumSql writes the sum for the given engine; rows without a type or a currency sort first.
Statement twoDateTypeTotalsStatement(const TwoDateRange& range, SqlEngine engine)
{
    // Whole kuruş, as the per-day totals add them.
    return withCondition(
        QStringLiteral("SELECT neden, doviz_cinsi, %1 / 100.0 AS BorcToplam, "
                       "%2 / 100.0 AS AlacakToplam FROM nakit ")
            .arg(kurusSumSql(movementColumn::in, engine), kurusSumSql(movementColumn::out, engine)),
        range,
        QStringLiteral("GROUP BY neden, doviz_cinsi ORDER BY %1 NULLS FIRST, %2 NULLS FIRST")
            .arg(inTurkishOrder(movementColumn::type), inTurkishOrder(movementColumn::currency)));
}

QString twoDateTitle(const TwoDateRange& range, const QString& words, const QLocale& locale)
{
    // The words start with a space, so they follow the second day directly.
    return locale.toString(range.first, QLocale::ShortFormat) + QStringLiteral(" - ") +
           locale.toString(range.last, QLocale::ShortFormat) + words;
}

}  // namespace tamevo
