// Names listed in Turkish alphabetical order by the program's own statements, alike in a
// file and on the server: the analysis's groupings by type and by source, the type totals of
// the two-date reports, and the currencies of the ledger's summary and of the groupings.
#include "reports/IncomeExpenseAnalysis.h"
#include "reports/TwoDateQueries.h"

#include "data/SqlEngine.h"
#include "ledger/LedgerFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <optional>

namespace tamevo::test {

namespace {

// C Ç, G Ğ, ı before i, O Ö, S Ş, U Ü; a small letter before its capital.
const QStringList kTurkishOrder{
    QStringLiteral("Cam"),   QStringLiteral("Çek"),   QStringLiteral("Gaz"),
    QStringLiteral("Ğ"),     QStringLiteral("ılık"),  QStringLiteral("Ilık"),
    QStringLiteral("iade"),  QStringLiteral("İade"),  QStringLiteral("Nakit"),
    QStringLiteral("Öğle"),  QStringLiteral("Şeker"), QStringLiteral("Üst"),
    QStringLiteral("Yemek"), QStringLiteral("Zil")};

}  // namespace

class TurkishOrderTest : public LedgerTest {
protected:
    // A collection of 10 on 10 March 2021 for each currency, type and source given.
    void addCollections(const QList<std::array<QVariant, 3>>& movements)
    {
        QSqlQuery insert(session.kasaConnection.database());
        insert.prepare(QStringLiteral(
            "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, doviz_kuru, neden, "
            "bankaadi) VALUES ('2021-03-10', ?, 10, 1, ?, ?)"));
        for (const auto& [currency, type, source] : movements) {
            insert.addBindValue(currency);
            insert.addBindValue(type);
            insert.addBindValue(source);
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
    }

    // One column of a grouping, row by row ("-" for an empty value).
    static QStringList column(const Dataset& rows, const char* field)
    {
        QStringList values;
        for (int row = 0; row < rows.recordCount(); ++row) {
            const QVariant value = rows.valueAt(row, QString::fromLatin1(field));
            values << (value.isNull() ? QStringLiteral("-") : value.toString());
        }
        return values;
    }

    void buildMarch()
    {
        analysis.emplace(session);
        analysis->setFirstDay(QDate(2021, 3, 1));
        analysis->setLastDay(QDate(2021, 3, 31));
        analysis->buildBothSides();
    }

    std::optional<IncomeExpenseAnalysis> analysis;
};

TEST_F(TurkishOrderTest, TypesAndSourcesFollowTheTurkishAlphabet)
{
    // Stored in the reverse order, one movement without a type or source first: that one
    // leads the types and is no source.
    QList<std::array<QVariant, 3>> movements{{QStringLiteral("TL"), QVariant(), QVariant()}};
    for (auto name = kTurkishOrder.crbegin(); name != kTurkishOrder.crend(); ++name) {
        movements.append({QStringLiteral("TL"), *name, *name});
    }
    addCollections(movements);

    buildMarch();
    EXPECT_EQ(column(analysis->typeTotals(AnalysisSide::Collections), "neden"),
              QStringList{QStringLiteral("-")} + kTurkishOrder);
    EXPECT_EQ(column(analysis->sourceTotals(AnalysisSide::Collections), "bankaadi"), kTurkishOrder);

    // The type totals of "İşlem Türü Raporu".
    QSqlDatabase db = session.kasaConnection.database();
    const Statement typeTotals = twoDateTypeTotalsStatement(
        {QString(), QDate(2021, 3, 1), QDate(2021, 3, 31)}, engineOf(db));
    QSqlQuery query(db);
    query.prepare(typeTotals.sql);
    for (const QVariant& value : typeTotals.values) {
        query.addBindValue(value);
    }
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    QStringList types;
    while (query.next()) {
        types << (query.isNull(0) ? QStringLiteral("-") : query.value(0).toString());
    }
    EXPECT_EQ(types, QStringList{QStringLiteral("-")} + kTurkishOrder);
}

TEST_F(TurkishOrderTest, CurrenciesFollowTheTurkishAlphabet)
{
    const QString type = QStringLiteral("Satış");
    addCollections({{QStringLiteral("TL"), type, QVariant()},
                    {QStringLiteral("İSK"), type, QVariant()},
                    {QStringLiteral("IRR"), type, QVariant()},
                    {QStringLiteral("ÇEK"), type, QVariant()},
                    {QStringLiteral("CAD"), type, QVariant()}});
    const QStringList turkishOrder{QStringLiteral("CAD"), QStringLiteral("ÇEK"),
                                   QStringLiteral("IRR"), QStringLiteral("İSK"),
                                   QStringLiteral("TL")};

    buildMarch();
    EXPECT_EQ(column(analysis->typeTotals(AnalysisSide::Collections), "doviz_cinsi"), turkishOrder);

    ledger->setCurrencySelection(CurrencySelection::all());
    ledger->yenile();
    EXPECT_EQ(column(ledger->currencySummary(), "doviz_cinsi"), turkishOrder);
}

}  // namespace tamevo::test
