/*
 * Reads the cash book's journal (nakit_gecmis) and undoes its entries against the cash book
 * (nakit). journalStatement builds the filtered listing query. readJournalEntry loads one entry
 * and picks its action from its kind and whether the movement is in nakit now. journalQuestion
 * words the confirmation, and applyJournalEntry carries the action out in one write transaction.
 * journalEntryApplied checks afterwards whether that action took effect. The one column list from
 * movementColumns drives the INSERT, the UPDATE and the column-by-column comparison, so both
 * tables need every name in it.
 */
#include "ledger/MovementJournal.h"

#include "data/Errors.h"
#include "data/Money.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerTexts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace tamevo {

namespace {

// The movement's columns, as nakit and the journal both have them.
const QStringList& movementColumns()
{
    // Built once on first use. Its order matters: nid must stay first, because RestoreEarlier
    // drops the first element to keep the key out of its SET list.
    static const QStringList columns =
        QStringLiteral(
            "nid cekid firmaid firmakodu firmaadi bankaid bankakodu bankaadi islem_tarihi "
            "islem_vadesi borc_tutar alacak_tutar neden doviz_cinsi doviz_borc doviz_alacak "
            "hes_dov_cinsi hes_doviz_borc hes_doviz_alacak aciklama kur_farki doviz_kuru "
            "fatura_KDV "
            "fatura_no fatura_seri irsaliye_no irsaliye_seri kimlik")
            .split(QLatin1Char(' '));
    return columns;
}

// Every statement here goes through this, so a failed exec becomes a thrown error from
// throwStatementError rather than an unchecked false.
void run(QSqlQuery& query)
{
    if (!query.exec()) {
        throwStatementError(query);
    }
}

// True when a row with this number came back, whatever its values.
bool movementIsThere(QSqlDatabase& db, qint64 nid)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM nakit WHERE nid = ?"));
    query.addBindValue(nid);
    run(query);
    return query.next();
}

}  // namespace

// These texts are the stored values of islem, and journalKindOf matches them back. Changing one
// stops existing rows from matching. A value outside the three kinds gives an empty text.
QString journalKindText(JournalKind kind)
{
    switch (kind) {
        case JournalKind::Deleted:
            return QStringLiteral("SİLİNDİ");
        case JournalKind::Changed:
            return QStringLiteral("DEĞİŞTİ");
        case JournalKind::BroughtBack:
            return QStringLiteral("GERİ GELDİ");
    }
    return {};
}

// Linear search over the three kinds. A text that matches none, including an empty one, gives
// nullopt.
std::optional<JournalKind> journalKindOf(const QString& text)
{
    for (const JournalKind kind :
         {JournalKind::Deleted, JournalKind::Changed, JournalKind::BroughtBack}) {
        if (journalKindText(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

Statement journalStatement(const JournalFilter& filter)
{
    // The always-true condition lets each filter be appended with " AND" whichever of them are
    // set.
    Statement statement{QStringLiteral("SELECT * FROM nakit_gecmis WHERE 1 = 1"), {}};
    // zaman is "YYYY-MM-DD HH:MM:SS": a day's entries sort from its date up to the next date.
    if (filter.from.isValid()) {
        statement.sql += QStringLiteral(" AND zaman >= ?");
        statement.values << filter.from.toString(Qt::ISODate);
    }
    if (filter.to.isValid()) {
        statement.sql += QStringLiteral(" AND zaman < ?");
        // The day after `to`, compared with strict less. For example, to = 2021-01-05 binds
        // "2021-01-06", which keeps an entry stamped "2021-01-05 23:59:59".
        statement.values << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (filter.kind) {
        statement.sql += QStringLiteral(" AND islem = ?");
        statement.values << journalKindText(*filter.kind);
    }
    // Ordered by gid, largest first.
    statement.sql += QStringLiteral(" ORDER BY gid DESC");
    return statement;
}

std::pair<QDate, QDate> journalDays(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT MIN(zaman), MAX(zaman) FROM nakit_gecmis"));
    run(query);
    // MIN and MAX over an empty table still give one row, with NULLs, so the null first value is
    // how an empty journal shows. A default pair holds two invalid dates.
    if (!query.next() || query.value(0).isNull()) {
        return {};
    }
    // The first ten characters are the date part of zaman, e.g. "2021-01-05 14:30:00" gives
    // "2021-01-05".
    return {QDate::fromString(query.value(0).toString().left(10), Qt::ISODate),
            QDate::fromString(query.value(1).toString().left(10), Qt::ISODate)};
}

JournalEntry readJournalEntry(QSqlDatabase& db, qint64 gid)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT islem, nid, islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar, "
                       "aciklama FROM nakit_gecmis WHERE gid = ?"));
    query.addBindValue(gid);
    run(query);
    if (!query.next()) {
        // The entry may have been removed between the listing and this read.
        throw ValidationError(kJournalEntryGone);
    }
    JournalEntry entry;
    entry.gid = gid;
    // An islem text that matches no kind is handled as Changed.
    entry.kind = journalKindOf(query.value(0).toString()).value_or(JournalKind::Changed);
    entry.nid = query.value(1).toLongLong();
    entry.day = query.value(2).toDate();
    entry.currency = query.value(3).toString();
    entry.in = query.value(4);
    entry.out = query.value(5);
    entry.description = query.value(6).toString();

    // Deleted needs the movement absent and gives PutBack. Changed gives RestoreEarlier when the
    // movement is present, or PutBack when it was deleted since. BroughtBack needs it present and
    // gives DeleteAgain.
    const bool there = movementIsThere(db, entry.nid);
    switch (entry.kind) {
        case JournalKind::Deleted:
            if (there) {
                throw ValidationError(kJournalMovementThere);
            }
            entry.action = JournalAction::PutBack;
            break;
        case JournalKind::Changed:
            entry.action = there ? JournalAction::RestoreEarlier : JournalAction::PutBack;
            break;
        case JournalKind::BroughtBack:
            if (!there) {
                throw ValidationError(kJournalMovementGone);
            }
            entry.action = JournalAction::DeleteAgain;
            break;
    }
    return entry;
}

QString journalQuestion(const JournalEntry& entry)
{
    const QString movement =
        movementSummary(entry.day, entry.in, entry.out, entry.currency, entry.description);
    switch (entry.action) {
        case JournalAction::PutBack:
            // Empty for PutBack, since it only adds and replaces nothing.
            return {};
        case JournalAction::RestoreEarlier:
            return QStringLiteral(
                       "Hareketin şimdiki değerleri, değişiklikten önceki değerleriyle "
                       "değiştirilecek:\n\r") +
                   movement + QStringLiteral("\n\rDevam edilsin mi?");
        case JournalAction::DeleteAgain:
            return QStringLiteral("Geri getirilen hareket yeniden silinecek:\n\r") + movement +
                   QStringLiteral("\n\rDevam edilsin mi?");
    }
    return {};
}

bool journalEntryApplied(QSqlDatabase& db, const JournalEntry& entry)
{
    switch (entry.action) {
        case JournalAction::PutBack:
            return movementIsThere(db, entry.nid);
        case JournalAction::DeleteAgain:
            return !movementIsThere(db, entry.nid);
        case JournalAction::RestoreEarlier:
            break;
    }
    // RestoreEarlier counts as done only when every listed column of the movement equals the
    // entry's. IS NOT DISTINCT FROM makes two NULLs equal, so a column empty on both sides still
    // matches.
    QStringList same;
    for (const QString& column : movementColumns()) {
        same << QStringLiteral("n.%1 IS NOT DISTINCT FROM g.%1").arg(column);
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM nakit n, nakit_gecmis g WHERE n.nid = ? AND "
                                 "g.gid = ? AND %1")
                      .arg(same.join(QStringLiteral(" AND "))));
    query.addBindValue(entry.nid);
    query.addBindValue(entry.gid);
    run(query);
    return query.next();
}

void applyJournalEntry(QSqlDatabase& db, const JournalEntry& entry, int workingYear)
{
    // DeleteAgain skips the year and amount checks because it writes no values. The other two
    // actions write the entry's values into the book, so those values must pass the same checks as
    // a new movement.
    if (entry.action != JournalAction::DeleteAgain) {
        if (entry.day.year() != workingYear) {
            throw ValidationError(kJournalOtherYear);
        }
        checkMovementAmounts(Money::fromStored(entry.in), Money::fromStored(entry.out));
    }
    // The write lock is taken first, so the movement checked is the movement changed.
    Transaction transaction(db, Transaction::Mode::Write);
    // Asked again under the write lock, because the answer readJournalEntry got may be stale by
    // now.
    const bool there = movementIsThere(db, entry.nid);
    QSqlQuery query(db);
    const QString columns = movementColumns().join(QStringLiteral(", "));
    switch (entry.action) {
        case JournalAction::PutBack:
            if (there) {
                throw ValidationError(kJournalMovementThere);
            }
            // Copies the entry row's values, nid included, so the movement comes back under its
            // old number.
            query.prepare(QStringLiteral("INSERT INTO nakit (%1) SELECT %1 FROM nakit_gecmis "
                                         "WHERE gid = ?")
                              .arg(columns));
            query.addBindValue(entry.gid);
            break;
        case JournalAction::RestoreEarlier: {
            if (!there) {
                throw ValidationError(kJournalMovementGone);
            }
            // Every column but nid is set from the entry. The key stays in the WHERE clause alone.
            const QString values = movementColumns().mid(1).join(QStringLiteral(", "));
            query.prepare(QStringLiteral("UPDATE nakit SET (%1) = (SELECT %1 FROM nakit_gecmis "
                                         "WHERE gid = ?) WHERE nid = ?")
                              .arg(values));
            query.addBindValue(entry.gid);
            query.addBindValue(entry.nid);
            break;
        }
        case JournalAction::DeleteAgain:
            if (!there) {
                throw ValidationError(kJournalMovementGone);
            }
            query.prepare(QStringLiteral("DELETE FROM nakit WHERE nid = ?"));
            query.addBindValue(entry.nid);
            break;
    }
    run(query);
    // Releases the statement's result before the commit.
    query.finish();
    // Reached only when the statement ran. Any throw above leaves the transaction uncommitted.
    transaction.commit();
}

}  // namespace tamevo
