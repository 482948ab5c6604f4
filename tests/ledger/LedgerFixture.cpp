/*
 * Sets up a ledger on cash book K01 for 2021 with a firm record named "Merkez", placing the book
 * on a test server when bookOnServer() asks for it, and tears it down again. The helpers insert
 * movements straight into the year's book file with SQL, find and select a day in the ledger's
 * date list, and read stored money figures.
 */
#include "LedgerFixture.h"

namespace tamevo::test {

FirmaRecord merkezRecord()
{
    FirmaRecord record;
    // Sized to the field-name list so indices 1 and 4 exist; the other fields stay null.
    record.values.fill(QVariant(), firmaFieldNames().size());
    record.values[1] = QStringLiteral("K01");
    record.values[4] = QStringLiteral("Merkez");
    return record;
}

void LedgerTest::SetUp()
{
    ProgramFolderTest::SetUp();
    if (bookOnServer()) {
        TAMEVO_REQUIRE_TEST_SERVER();
        server.emplace();
        // The server settings are written before the session opens its startup connections below.
        writeServerSettings(IniFile(path(QStringLiteral("FirmaAyar.ini"))), server->settings());
    }
    session.openStartupConnections();
    session.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), merkezRecord());
    ledger.emplace(session);
    ledger->setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
    ledger->setPickerDate(QDate(2021, 6, 1));
}

void LedgerTest::TearDown()
{
    // The ledger was built on the session, so it goes before the session's connections close.
    ledger.reset();
    session.kasaConnection.close();
    session.generalConnection.close();
    ProgramFolderTest::TearDown();
    server.reset();
}

void LedgerTest::addMovement(const QDate& day, const QString& currency, std::optional<double> in,
                             std::optional<double> out, const QString& description,
                             const QString& type)
{
    const auto number = [](std::optional<double> v) {
        // 17 significant digits let a double round-trip exactly; an empty optional becomes SQL
        // NULL.
        return v ? QString::number(*v, 'g', 17) : QStringLiteral("NULL");
    };
    // An empty type stores NULL in neden; any other is quoted.
    const QString neden =
        type.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + type + QLatin1Char('\'');
    execute(bookFile(day.year()),
            {QStringLiteral("INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, "
                            "alacak_tutar, doviz_kuru, aciklama, neden) "
                            "VALUES ('%1', '%2', %3, %4, 1, '%5', %6)")
                 .arg(day.toString(Qt::ISODate), currency, number(in), number(out), description,
                      neden)});
}

int LedgerTest::rowOfDay(const QDate& day) const
{
    const Dataset& days = ledger->dateList();
    for (int row = 0; row < days.recordCount(); ++row) {
        if (days.valueAt(row, QStringLiteral("islem_tarihi")).toDate() == day) {
            return row;
        }
    }
    return -1;
}

void LedgerTest::select(const QDate& day)
{
    const int row = rowOfDay(day);
    // ASSERT_GE returns from this function on failure, so selectDay never receives -1.
    ASSERT_GE(row, 0) << "no " << day.toString().toStdString() << " in the date list";
    ledger->selectDay(row);
}

Money LedgerTest::figure(const Dataset& query, int row, const char* field)
{
    return Money::fromStored(query.valueAt(row, QString::fromLatin1(field)));
}

}  // namespace tamevo::test
