/*
 * Builds the SQL statements behind the ledger's day figures, each with its bound values in the
 * order of its ? marks. The day start and day totals share one SUM query over nakit_gunluk. They
 * differ only in the date comparison, < or =, which sumsStatement puts in. An empty currency drops
 * the currency condition and its bound value. Amounts are summed in kuruş and divided by 100.0 to
 * give amounts.
 */
#include "ledger/BalanceQueries.h"

#include "data/MovementColumns.h"
#include "data/TurkishCollation.h"

namespace tamevo {

namespace {

// Sums of the totals table that stay empty when no movement has a value on that side, as a
// sum over the movements themselves would; whole kuruş, given as amounts.
const QString kSums = QStringLiteral(
    "SELECT SUM(CASE WHEN borc_adet > 0 THEN borc_kurus END) / 100.0 AS BorcToplam, "
    "SUM(CASE WHEN alacak_adet > 0 THEN alacak_kurus END) / 100.0 AS AlacakToplam "
    "FROM nakit_gunluk ");

Statement sumsStatement(const QString& currency, const QDate& day, const QString& comparison)
{
    // For example, "USD" with "<" gives "WHERE doviz_cinsi = ? AND islem_tarihi < ?" bound to
    // {"USD", day}. An empty currency gives "WHERE islem_tarihi < ?" bound to {day}.
    if (currency.isEmpty()) {
        return {kSums + QStringLiteral("WHERE islem_tarihi %1 ?").arg(comparison), {day}};
    }
    return {kSums + QStringLiteral("WHERE doviz_cinsi = ? AND islem_tarihi %1 ?").arg(comparison),
            {currency, day}};
}

}  // namespace

Statement dateListStatement(const QString& currency)
{
    // For all currencies, GROUP BY folds a day that several currencies share into one row. The
    // per-currency branch has no GROUP BY and returns one row per matching row of nakit_gunluk.
    if (currency.isEmpty()) {
        return {
            QStringLiteral("SELECT islem_tarihi FROM nakit_gunluk WHERE islem_tarihi IS NOT NULL "
                           "GROUP BY islem_tarihi ORDER BY islem_tarihi DESC"),
            {}};
    }
    return {QStringLiteral("SELECT islem_tarihi FROM nakit_gunluk WHERE doviz_cinsi = ? "
                           "AND islem_tarihi IS NOT NULL ORDER BY islem_tarihi DESC"),
            {currency}};
}

Statement dayStartStatement(const QString& currency, const QDate& day)
{
    return sumsStatement(currency, day, QStringLiteral("<"));
}

Statement dayTotalsStatement(const QString& currency, const QDate& day)
{
    return sumsStatement(currency, day, QStringLiteral("="));
}

Statement currencySummaryStatement(const QDate& day)
{
    // The day is bound four times, once for each ? in order. GunBasi is money in less money out
    // before the day, summed in kuruş. Rows are ordered by inTurkishOrder of the currency column,
    // with the null currency first.
    return {QStringLiteral("SELECT doviz_cinsi, "
                           "(SUM(CASE WHEN islem_tarihi < ? THEN borc_kurus ELSE 0 END) - "
                           "SUM(CASE WHEN islem_tarihi < ? THEN alacak_kurus ELSE 0 END)) "
                           "/ 100.0 AS GunBasi, "
                           "SUM(CASE WHEN islem_tarihi = ? THEN borc_kurus ELSE 0 END) / 100.0 "
                           "AS BorcToplam, "
                           "SUM(CASE WHEN islem_tarihi = ? THEN alacak_kurus ELSE 0 END) / 100.0 "
                           "AS AlacakToplam "
                           "FROM nakit_gunluk GROUP BY doviz_cinsi ORDER BY %1 NULLS FIRST")
                .arg(inTurkishOrder(movementColumn::currency)),
            {day, day, day, day}};
}

}  // namespace tamevo
