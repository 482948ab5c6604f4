/*
 * Finds, creates and reads cash-book database files and their `firma` record. firmaFieldNames
 * fixes the column order that insertFirmaRecord binds and readFirmaRecord reads, so a
 * FirmaRecord's indices mean the same thing in both. createCashBookDatabase builds a file from the
 * program folder's Kasa.mdb template through writeDatabaseFile, then inserts the record and any
 * extra rows. registeredCodes and registryHasCode check the registry for a code already taken, and
 * openBookTexts formats the texts that show which book is open.
 */
#include "data/CashBookFiles.h"

#include "data/CashBookCode.h"
#include "data/Connection.h"
#include "data/Errors.h"
#include "data/ProgramFolder.h"
#include "data/Schema.h"
#include "data/SqlFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace tamevo {

// Index positions are the contract: kodu() reads index 1 (firma_kodu) and unvani1() index 4
// (firma_unvani_1), so reordering this list changes which column each value lands in.
const QStringList& firmaFieldNames()
{
    static const QStringList names{
        QStringLiteral("firma_ind"),
        QStringLiteral("firma_kodu"),
        QStringLiteral("firma_adi"),
        QStringLiteral("musteri_satici"),
        QStringLiteral("firma_unvani_1"),
        QStringLiteral("firma_unvani_2"),
        QStringLiteral("firma_adresi_1"),
        QStringLiteral("firma_adresi_2"),
        QStringLiteral("adres_semt"),
        QStringLiteral("adres_sehir"),
        QStringLiteral("vergi_dairesi"),
        QStringLiteral("vergi_no"),
        QStringLiteral("telefon1_no"),
        QStringLiteral("telefon2_no"),
        QStringLiteral("fax_no"),
        QStringLiteral("firma_sahibi"),
        QStringLiteral("firma_irtibat_kisi"),
        QStringLiteral("ikinci_adres1"),
        QStringLiteral("ikinci_adres2"),
        QStringLiteral("ikinci_adres_semt"),
        QStringLiteral("ikinci_adres_sehir"),
        QStringLiteral("ikinci_adres_tel_no"),
        QStringLiteral("aciklama"),
    };
    return names;
}

QString cashBookFileName(const QString& code, const QString& yearText)
{
    // A code from a Genel.mdb may hold a separator, "..", or a control character: such a
    // code names no file at all.
    requireUsableCashBookCode(code);
    // For example, code "K01" with year "2021" gives "K012021.mdb".
    return code + yearText + QStringLiteral(".mdb");
}

QString cashBookRelativePath(const QString& code, const QString& yearText)
{
    const QString wanted = cashBookFileName(code, yearText);
    const QDir data(GetPathPath() + QStringLiteral("Data"));
    // An exact match is taken first, so the folder is listed only when the spelling differs.
    if (data.exists(wanted)) {
        return QStringLiteral("Data/") + wanted;
    }
    const QString key = cashBookCodeKey(wanted);
    const QStringList present = data.entryList(QDir::Files);
    for (const QString& name : present) {
        // The first file in entryList order whose key matches wins; with no match the wanted
        // spelling is returned, and a new file gets that name.
        if (cashBookCodeKey(name) == key) {
            return QStringLiteral("Data/") + name;
        }
    }
    return QStringLiteral("Data/") + wanted;
}

void insertFirmaRecord(QSqlDatabase& db, const FirmaRecord& record)
{
    const QStringList& names = firmaFieldNames();
    QStringList columns;
    QStringList marks;
    // Starts at 1 to leave out firma_ind, the auto-number: 22 columns with 22 placeholders.
    for (int i = 1; i < names.size(); ++i) {
        columns << names[i];
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO firma (%1) VALUES (%2)")
                       .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int i = 1; i < names.size(); ++i) {
        // QVariantList::value gives an empty QVariant for an index the record lacks, so a short or
        // empty record still binds every placeholder.
        insert.addBindValue(record.values.value(i));
    }
    if (!insert.exec()) {
        throwStatementError(insert);
    }
}

void createCashBookDatabase(const QString& absolutePath, const FirmaRecord& record,
                            const std::function<void(QSqlDatabase&)>& alsoWrite)
{
    // Checked first so that a missing template reports kTemplateMissing rather than a failure from
    // inside writeDatabaseFile.
    const QString templatePath = GetPathPath() + QStringLiteral("Kasa.mdb");
    if (!QFileInfo(templatePath).isFile()) {
        throw ValidationError(kTemplateMissing);
    }
    writeDatabaseFile(absolutePath, templatePath, [&](QSqlDatabase& db) {
        insertFirmaRecord(db, record);
        // The template is upgraded only when extra rows are written; a plain record goes into the
        // template as shipped.
        if (alsoWrite) {
            // Rows written with the record go into a template of today's description.
            upgradeCashBookDatabase(db);
            alsoWrite(db);
        }
    });
}

FirmaRecord readFirmaRecord(Connection& connection)
{
    return readFirmaRecord(connection.database());
}

FirmaRecord readFirmaRecord(const QSqlDatabase& db, const QString& code)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString columns = firmaFieldNames().join(QLatin1Char(','));
    // With no code, the record with the lowest firma_ind is taken.
    if (code.isEmpty()) {
        query.prepare(
            QStringLiteral("SELECT %1 FROM firma ORDER BY firma_ind LIMIT 1").arg(columns));
    } else {
        // Codes that differ only in letter case name the same cash book.
        query.prepare(QStringLiteral("SELECT %1 FROM firma WHERE UPPER(firma_kodu) = UPPER(?) "
                                     "ORDER BY firma_ind LIMIT 1")
                          .arg(columns));
        query.addBindValue(code);
    }
    if (!query.exec()) {
        throwStatementError(query);
    }
    FirmaRecord record;
    // With no matching row, values stays empty, so kodu() and unvani1() return empty strings.
    if (query.next()) {
        for (int i = 0; i < firmaFieldNames().size(); ++i) {
            record.values << query.value(i);
        }
    }
    return record;
}

QList<RegisteredCode> registeredCodes(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT firma_ind, firma_kodu FROM firma ORDER BY firma_ind"))) {
        throwStatementError(query);
    }
    QList<RegisteredCode> codes;
    while (query.next()) {
        codes.append({query.value(0).toLongLong(), query.value(1).toString()});
    }
    // next() also returns false on a failed fetch, so the error is checked to tell that apart from
    // the end of the rows.
    if (query.lastError().isValid()) {
        throwStatementError(query);
    }
    return codes;
}

bool registryHasCode(const QSqlDatabase& db, const QString& code, qint64 exceptInd)
{
    // Codes are compared in the program with sameCashBookCode rather than in SQL, so the same rule
    // decides both here and for file names.
    const QList<RegisteredCode> codes = registeredCodes(db);
    return std::any_of(codes.begin(), codes.end(), [&](const RegisteredCode& registered) {
        return registered.ind != exceptInd && sameCashBookCode(registered.code, code);
    });
}

// For example, kodu "K01", unvan "ABC" and year "2021" give the header "K01 - ABC - 2021"; status
// is the same text with two leading spaces.
OpenBookTexts openBookTexts(const FirmaRecord& record, const QString& yearText)
{
    const QString separator = QStringLiteral(" - ");
    const QString kodu = record.kodu();
    const QString unvan = record.unvani1();
    return {
        QStringLiteral("Norvane Tamevo Programı - ") + unvan + separator + yearText,
        kodu + separator + unvan + separator + yearText,
        QStringLiteral("  ") + kodu + separator + unvan + separator + yearText,
    };
}

}  // namespace tamevo
