#include "ledger/CarryOver.h"

#include "data/Money.h"

#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/Session.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"
#include "data/WriteOutcome.h"
#include "ledger/Ledger.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <optional>

namespace tamevo {

QString carryOverFirstQuestion(int year)
{
    return QStringLiteral(
               "Bu işlem %1 yılı dönem sonu kasa bakiyelerini %2\n\r yılı dönembaşına "
               "aktaracaktır.Devam edilsinmi?")
        .arg(year)
        .arg(year + 1);
}

QList<CurrencyTotal> yearTotals(Connection& connection)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT doviz_cinsi, borc_kurus, alacak_kurus FROM nakit_yillik "
                                   "ORDER BY doviz_cinsi NULLS FIRST"))) {
        throwStatementError(query);
    }
    QList<CurrencyTotal> totals;
    while (query.next()) {
        totals.append({query.value(0), query.value(1).toLongLong(), query.value(2).toLongLong()});
    }
    return totals;
}

namespace {

void run(QSqlQuery& query)
{
    if (!query.exec()) {
        throwStatementError(query);
    }
}

}  // namespace

QList<CurrencyTotal> carryOverRows(Connection& connection)
{
    QSqlDatabase db = connection.database();
    // The currencies are read whole before the rows are looked up: the server's connection
    // streams one statement's rows at a time.
    QVariantList currencies;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "SELECT doviz_cinsi FROM nakit_yillik ORDER BY doviz_cinsi NULLS FIRST"));
        run(query);
        while (query.next()) {
            currencies << query.value(0);
        }
    }
    QList<CurrencyTotal> rows;
    QSqlQuery row(db);
    row.setForwardOnly(true);
    row.prepare(QStringLiteral(
        "SELECT borc_tutar, alacak_tutar FROM nakit WHERE doviz_cinsi IS NOT DISTINCT FROM ? "
        "AND neden = ? ORDER BY islem_tarihi, nid LIMIT 1"));
    for (const QVariant& currency : currencies) {
        row.addBindValue(currency);
        row.addBindValue(kCarryOverType);
        run(row);
        if (row.next()) {
            rows.append({currency, kurus(row.value(0)), kurus(row.value(1))});
        }
        row.finish();
    }
    return rows;
}

namespace {

// The carry-over row of a currency: its money in and out (one of them null), its day, due day
// and description.
struct CarryOverRow {
    QVariant in;
    QVariant out;
    QString day;
    QString due;
    QString description;
};

CarryOverRow carryOverRowOf(int closedYear, const CurrencyTotal& total)
{
    // The balance is decided in kuruş: 0,10 + 0,20 in and 0,30 out is zero, not a binary rest.
    const std::int64_t balance = total.balanceKurus();
    return {balance > 0 ? QVariant(fromKurus(balance)) : QVariant(),
            balance > 0 ? QVariant() : QVariant(fromKurus(-balance)),
            QDate(closedYear + 1, 1, 1).toString(Qt::ISODate),
            QDate(closedYear, 12, 31).toString(Qt::ISODate),
            QStringLiteral("31/12/%1 TARİHLİ DEVİR TUTARI").arg(closedYear)};
}

// The first carry-over row of the currency in the movement table's order: its number, money
// in and out, day. Nothing when the currency has none.
std::optional<std::array<QVariant, 4>> firstCarryOverRow(QSqlDatabase& db, const QVariant& currency)
{
    QSqlQuery find(db);
    find.setForwardOnly(true);
    find.prepare(QStringLiteral(
        "SELECT nid, borc_tutar, alacak_tutar, islem_tarihi FROM nakit WHERE neden = ? AND "
        "doviz_cinsi IS NOT DISTINCT FROM ? ORDER BY islem_tarihi, nid LIMIT 1"));
    find.addBindValue(kCarryOverType);
    find.addBindValue(currency);
    run(find);
    if (!find.next()) {
        return std::nullopt;
    }
    return std::array<QVariant, 4>{find.value(0), find.value(1), find.value(2), find.value(3)};
}

void writeRow(QSqlDatabase& db, int closedYear, const CurrencyTotal& total)
{
    const CarryOverRow row = carryOverRowOf(closedYear, total);
    const auto found = firstCarryOverRow(db, total.currency);
    QSqlQuery write(db);
    if (found) {
        write.prepare(
            QStringLiteral("UPDATE nakit SET neden = ?, islem_tarihi = ?, islem_vadesi = ?, "
                           "aciklama = ?, doviz_cinsi = ?, borc_tutar = ?, "
                           "alacak_tutar = ? WHERE nid = ?"));
    } else {
        write.prepare(
            QStringLiteral("INSERT INTO nakit (neden, islem_tarihi, islem_vadesi, aciklama, "
                           "doviz_cinsi, borc_tutar, alacak_tutar) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    }
    for (const QVariant& value : {QVariant(kCarryOverType), QVariant(row.day), QVariant(row.due),
                                  QVariant(row.description), total.currency, row.in, row.out}) {
        write.addBindValue(value);
    }
    if (found) {
        write.addBindValue((*found)[0]);
    }
    run(write);
}

// Writes the rows into the database `db` has open, in one transaction; the book of `book`,
// when given, announces the change once it is committed.
void writeRows(QSqlDatabase& db, int closedYear, const QList<CurrencyTotal>& totals,
               Connection* book = nullptr)
{
    Transaction transaction(db);
    for (const CurrencyTotal& total : totals) {
        writeRow(db, closedYear, total);
    }
    if (book != nullptr) {
        book->noteChange();
    }
    transaction.commit();
}

// Whether the database `db` has open holds the carry-over rows as writeRows writes them.
bool rowsWritten(QSqlDatabase& db, int closedYear, const QList<CurrencyTotal>& totals)
{
    for (const CurrencyTotal& total : totals) {
        const CarryOverRow row = carryOverRowOf(closedYear, total);
        const auto found = firstCarryOverRow(db, total.currency);
        if (!found || (*found)[3].toString() != row.day ||
            (*found)[1].isNull() != row.in.isNull() || kurus((*found)[1]) != kurus(row.in) ||
            kurus((*found)[2]) != kurus(row.out)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void writeCarryOverRows(Connection& connection, int closedYear, const QList<CurrencyTotal>& totals)
{
    writeWithKnownOutcome(
        connection, [&](QSqlDatabase& db) { writeRows(db, closedYear, totals, &connection); },
        [&](QSqlDatabase& db) { return rowsWritten(db, closedYear, totals); });
}

void YilSonuDevri(Session& session, Ledger& ledger,
                  const std::function<void(const QString&)>& setYearText)
{
    // The year closed is the year of the database the ledger has open.
    const int year = session.CalismaYili;
    if (dialogs().question(kProgramTitle, carryOverFirstQuestion(year), Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes) {
        return;
    }
    const QList<CurrencyTotal> totals = yearTotals(session.kasaConnection);
    // A next year that does not exist yet is made with its carry-over rows in one transaction,
    // so a failure, the server gone too, leaves neither an empty year nor half its rows; the
    // second question therefore comes before the next year is made. Without the template no
    // year can be made: that is said first, as the switch would say it.
    const bool nextYearExists = session.yearExists(year + 1);
    if (!nextYearExists && !session.canMakeBookYears()) {
        throw ValidationError(kTemplateMissing);
    }
    const bool take = dialogs().question(kProgramTitle, kCarryOverSecondQuestion,
                                         Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
    if (take && !nextYearExists) {
        session.ensureYearDatabase(year + 1,
                                   [&](QSqlDatabase& book) { writeRows(book, year, totals); });
    }

    setYearText(QString::number(year + 1));
    const QDate previousPicker = ledger.pickerDate();
    ledger.setPickerDate(QDate(year + 1, 1, 1));
    try {
        ledger.switchToPickerYear();
    } catch (const Error&) {
        setYearText(QString::number(year));
        ledger.setPickerDate(previousPicker);
        throw;
    }
    if (!take) {
        return;
    }
    if (nextYearExists) {
        writeCarryOverRows(session.kasaConnection, year, totals);
    }
    showMessage(kCarryOverDone);
}

}  // namespace tamevo
