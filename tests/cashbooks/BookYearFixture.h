#pragma once

// A small cash-book year and the reading of its tables, for the tests of copies between a
// local file and the server.
#include "data/CashBookFiles.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

namespace tamevo::test {

// Every row of a query as text: an amount with all the digits of its double, so a value
// changed in its last bit shows; a picture as its bytes in hexadecimal.
inline QStringList exactRows(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            if (value.isNull()) {
                values << QStringLiteral("-");
            } else if (value.typeId() == QMetaType::Double) {
                values << QString::number(value.toDouble(), 'g', 17);
            } else if (value.typeId() == QMetaType::QByteArray) {
                values << QString::fromLatin1(value.toByteArray().toHex());
            } else {
                values << value.toString();
            }
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The tables a copy must carry as they are, and the totals it must come out with.
inline const QStringList& comparedQueries()
{
    static const QStringList queries{
        QStringLiteral("SELECT nid, islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar, neden, "
                       "aciklama, fatura_KDV FROM nakit ORDER BY nid"),
        QStringLiteral("SELECT rid, nakidid, resimadi, resim FROM resimnakit ORDER BY rid"),
        QStringLiteral("SELECT gid, zaman, islem, bilgisayar, degisen, nid, borc_tutar, "
                       "alacak_tutar, aciklama FROM nakit_gecmis ORDER BY gid"),
        QStringLiteral("SELECT islem_tarihi, doviz_cinsi, borc_kurus, borc_adet, alacak_kurus, "
                       "alacak_adet, borc_arti_kurus, alacak_arti_kurus, adet FROM nakit_gunluk "
                       "ORDER BY doviz_cinsi, islem_tarihi"),
        QStringLiteral("SELECT doviz_cinsi, borc_kurus, alacak_kurus, adet FROM nakit_yillik "
                       "ORDER BY doviz_cinsi"),
    };
    return queries;
}

inline FirmaRecord bookRecord(const QString& code)
{
    FirmaRecord record;
    record.values.resize(firmaFieldNames().size());
    record.values[1] = code;
    record.values[4] = QStringLiteral("Çarşı Şubesi");
    return record;
}

// Book `code`'s year `year` as the file `path` (made from the program folder's template): TL
// and USD movements with amounts whose sums a double cannot hold exactly (0.1 + 0.2), a
// changed movement and a deleted one, the highest number, so the file's counter is past
// every row, and a document of a movement.
inline void writeBookYear(const QString& path, const QString& code, int year)
{
    createCashBookDatabase(path, bookRecord(code));
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        const auto run = [&query](const QString& sql, const QVariantList& values = {}) {
            ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
            for (const QVariant& value : values) {
                query.addBindValue(value);
            }
            ASSERT_TRUE(query.exec())
                << sql.toStdString() << ": " << query.lastError().text().toStdString();
        };
        const QString day1 = QStringLiteral("%1-03-01").arg(year);
        const QString day2 = QStringLiteral("%1-03-02").arg(year);
        const QVariant none;
        const QList<QVariantList> movements{
            {day1, QStringLiteral("TL"), 1500.25, none, QStringLiteral("SATIŞ"),
             QStringLiteral("peşin"), 18.0},
            {day1, QStringLiteral("TL"), 0.1, none, QStringLiteral("SATIŞ"), none, none},
            {day1, QStringLiteral("TL"), 0.2, none, QStringLiteral("SATIŞ"), none, none},
            {day1, QStringLiteral("USD"), none, 12.5, QStringLiteral("ÖDEME"),
             QStringLiteral("kira"), none},
            {day2, QStringLiteral("TL"), none, 0.1 + 0.2, QStringLiteral("ÖDEME"),
             QStringLiteral("çay"), none},
            {day2, QStringLiteral("USD"), 7.35, none, QStringLiteral("SATIŞ"), none, none},
        };
        for (const QVariantList& values : movements) {
            run(QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, "
                               "alacak_tutar, neden, aciklama, fatura_KDV) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                values);
        }
        run(QStringLiteral(
            "UPDATE nakit SET aciklama = 'düzeltildi', borc_tutar = 1500.26 WHERE nid = 1"));
        run(QStringLiteral("DELETE FROM nakit WHERE nid = 6"));
        run(QStringLiteral("INSERT INTO resimnakit (nakidid, resimadi, resim) VALUES (?, ?, ?)"),
            {4, QStringLiteral("fiş"), QByteArray("\x00\xff\xd8 fiş", 8)});
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace tamevo::test
