/*
 * Builds and prepares the ledger window's reports: twelve templates loaded on first use, three
 * datasets on the cash book connection, and the date range last built. printStep maps a print
 * choice to a daily template or to a two-date output. The period builders refill the datasets
 * their report reads, and each ends in finishBuild, which keeps the range's opening balance and
 * days and writes the title into the template that will print. prepare gathers the ledger or
 * period data, the datasets, the firma record and the master/detail callbacks into one ReportData;
 * walking_ points at it only while prepareReport runs. During that run the callbacks group
 * ikitarihQuery rows under each tarihQuery row by day and currency.
 */
#include "reports/LedgerReports.h"

#include "data/CashBookFiles.h"
#include "data/Errors.h"
#include "data/MovementColumns.h"
#include "data/Session.h"
#include "ledger/BalanceQueries.h"
#include "ledger/Ledger.h"

namespace tamevo {

namespace {

// These names are used both to register the datasets in prepare and to set rows during the
// master/detail walk, so each pair must stay equal.
const QString kIkitarihQuery = QStringLiteral("ikitarihQuery");
const QString kTarihQuery = QStringLiteral("tarihQuery");

constexpr int kTemplateCount = 12;
// Templates 1 to 6 are the base layouts and 7 to 12 their short-description twins, so a twin's
// number is its base plus six.
constexpr int kTwinOffset = 6;

// The first number of each choice's pair of templates.
int baseTemplate(LedgerReports::Choice choice)
{
    // The six values must stay distinct and within 1 to 6, because prepare recovers the base from
    // any template number as (number - 1) % 6 + 1 and compares it with these values.
    switch (choice) {
        case LedgerReports::Choice::GunlukKasa:
            return 1;
        case LedgerReports::Choice::IkiTarihArasi:
            return 2;
        case LedgerReports::Choice::IslemTuru:
            return 3;
        case LedgerReports::Choice::GunToplamlari:
            return 4;
        case LedgerReports::Choice::IkiTarihDetay:
            return 5;
        case LedgerReports::Choice::GunlukKasaDetay:
            return 6;
    }
    // Reached only for a value outside the enum; it falls back to template 1.
    return 1;
}

}  // namespace

// All three datasets share the cash book connection.
LedgerReports::LedgerReports(Session& session, Ledger& ledger)
    : ikitarihQuery(session.kasaConnection, kIkitarihQuery),
      tarihQuery(session.kasaConnection, kTarihQuery),
      islemturuQuery(session.kasaConnection, QStringLiteral("islemturuQuery")),
      session_(session),
      ledger_(ledger)
{
    // Only the two queries that carry a day column are told to read it as a date; islemturuQuery
    // is left without a date field.
    ikitarihQuery.setDateField(movementColumn::day);
    tarihQuery.setDateField(movementColumn::day);
    // Until the two-date window first builds them, the queries hold the window's starting
    // range: the last thirty days in all currencies.
    const TwoDateRange start =
        startingTwoDateRange(QDate::currentDate(), QDate::currentDate().year());
    // Only the type totals statement depends on the database engine, so its SQL can differ between
    // backends.
    for (auto [dataset, statement] :
         {std::pair{&ikitarihQuery, twoDateMovementsStatement(start)},
          std::pair{&tarihQuery, twoDateDayTotalsStatement(start)},
          std::pair{&islemturuQuery, twoDateTypeTotalsStatement(
                                         start, engineOf(session.kasaConnection.database()))}}) {
        dataset->setQuery(statement.sql, statement.values);
    }
}

report::ReportTemplate& LedgerReports::frReport(int number)
{
    // Numbers outside 1 to 12 throw before templates_ is indexed; for example, 0 or 13 gives an
    // Error naming frReport0 or frReport13.
    if (number < 1 || number > kTemplateCount) {
        throw Error(QStringLiteral("frReport%1 yok.").arg(number));
    }
    // Each template is read when it is first printed, so start-up does not wait for them;
    // afterwards it stays, with the texts replaced in it.
    std::optional<report::ReportTemplate>& slot = templates_[number - 1];
    if (!slot) {
        // load is evaluated before the assignment, so if it throws the slot stays empty and the
        // next call tries again.
        slot = report::ReportTemplate::load(
            QStringLiteral(":/reports/kasaRF/frReport%1.json").arg(number));
    }
    return *slot;
}

int LedgerReports::templateNumber(Choice choice, bool shortDescription)
{
    // For example, IslemTuru gives 3, or 3 + 6 = 9 with shortDescription.
    return baseTemplate(choice) + (shortDescription ? kTwinOffset : 0);
}

LedgerReports::PrintStep LedgerReports::printStep(const LedgerPrintChoice& choice)
{
    // With no report chosen, both fields keep their defaults: template 0 and
    // TwoDateOutput::Nothing.
    if (!choice.report) {
        return {};
    }
    switch (*choice.report) {
        case Choice::GunlukKasa:
        case Choice::GunlukKasaDetay:
            // Only the two daily choices get a template number here; the other four return
            // template 0 and only name the output the two-date window is to build.
            return {templateNumber(*choice.report, choice.shortDescription)};
        case Choice::IkiTarihArasi:
            return {0, TwoDateOutput::IkiTarihArasi};
        case Choice::IkiTarihDetay:
            return {0, TwoDateOutput::IkiTarihDetay};
        case Choice::IslemTuru:
            return {0, TwoDateOutput::IslemTuru};
        case Choice::GunToplamlari:
            return {0, TwoDateOutput::GunToplamlari};
    }
    return {};
}

int LedgerReports::buildPeriodReport(TwoDateOutput output, const TwoDateRange& range,
                                     bool shortDescription)
{
    // Browser and Nothing build nothing and return 0, the same "nothing to show" value that
    // PrintStep uses.
    switch (output) {
        case TwoDateOutput::IkiTarihArasi:
            return ikitariharasi(range, shortDescription);
        case TwoDateOutput::IkiTarihDetay:
            return ikitariharasidetay(range, shortDescription);
        case TwoDateOutput::IslemTuru:
            return islemturu(range, shortDescription);
        case TwoDateOutput::GunToplamlari:
            return guntoplamlari(range, shortDescription);
        case TwoDateOutput::Browser:
        case TwoDateOutput::Nothing:
            break;
    }
    return 0;
}

// What every two-date build ends with: the range's opening balance (every movement before
// its first day, in its currency) and the title in the template that will print.
int LedgerReports::finishBuild(const TwoDateRange& range, Choice choice, bool shortDescription,
                               const QString& titleWords)
{
    // The balance and both days are kept for prepare, which uses them for the gunbasikasaQuery
    // record and for the prepared report's subject.
    periodOpening_ = ledger_.openingBalance(range.currency, range.first);
    periodFirst_ = range.first;
    periodLast_ = range.last;
    const int number = templateNumber(choice, shortDescription);
    // Only the returned template, base or twin, gets the new title; the other keeps the title it
    // was last given.
    frReport(number).replaceText(QStringLiteral("Memo1"), twoDateTitle(range, titleWords));
    return number;
}

int LedgerReports::ikitariharasi(const TwoDateRange& range, bool shortDescription)
{
    useStatement(ikitarihQuery, twoDateMovementsStatement(range));
    return finishBuild(range, Choice::IkiTarihArasi, shortDescription, kTwoDateMovementsWords);
}

int LedgerReports::islemturu(const TwoDateRange& range, bool shortDescription)
{
    useStatement(islemturuQuery,
                 twoDateTypeTotalsStatement(range, engineOf(session_.kasaConnection.database())));
    return finishBuild(range, Choice::IslemTuru, shortDescription, kTwoDateTypesWords);
}

int LedgerReports::guntoplamlari(const TwoDateRange& range, bool shortDescription)
{
    useStatement(tarihQuery, twoDateDayTotalsStatement(range));
    return finishBuild(range, Choice::GunToplamlari, shortDescription, kTwoDateDaysWords);
}

int LedgerReports::ikitariharasidetay(const TwoDateRange& range, bool shortDescription)
{
    useStatement(ikitarihQuery, twoDateMovementsStatement(range));
    // The detail report walks both queries as master and detail, so both are refilled for the same
    // range.
    useStatement(tarihQuery, twoDateDayTotalsStatement(range));
    return finishBuild(range, Choice::IkiTarihDetay, shortDescription, kTwoDateDetailWords);
}

report::PreparedReport LedgerReports::prepare(int number, const report::TextMeasurer& measurer,
                                              const report::PrepareOptions& options)
{
    const report::ReportTemplate& design = frReport(number);
    // Settled before any data is gathered, so the report sees the pending movement as stored or
    // dropped.
    ledger_.settlePendingMovement();

    report::ReportData data;
    // A twin maps back to its base: template 8 gives (8 - 1) % 6 + 1 = 2, the base of
    // IkiTarihArasi, so it is treated as a period report.
    const int base = (number - 1) % kTwinOffset + 1;
    const bool daily =
        base == baseTemplate(Choice::GunlukKasa) || base == baseTemplate(Choice::GunlukKasaDetay);
    if (daily) {
        ledger_.addDayToReport(data);
    } else {
        // Period reports get a single record holding the opening balance from the last
        // finishBuild.
        data.addRecord(QStringLiteral("gunbasikasaQuery"), {QStringLiteral("bakiye")},
                       {periodOpening_.stored()});
    }
    data.addDataset(kIkitarihQuery, ikitarihQuery);
    data.addDataset(kTarihQuery, tarihQuery);
    data.addDataset(QStringLiteral("islemturuQuery"), islemturuQuery);
    const FirmaRecord firma = readFirmaRecord(session_.kasaConnection);
    data.addRecord(QStringLiteral("firmaF.ffTable1"), firmaFieldNames(), firma.values);
    // The callbacks are bound on every prepare, daily or period.
    bindDetailReport(data);

    // walking_ points at a local, so it is reset on both the normal path and the exception path
    // before data goes out of scope; the callbacks use it only inside prepareReport.
    walking_ = &data;
    try {
        report::PreparedReport prepared = report::prepareReport(design, data, measurer, options);
        walking_ = nullptr;
        const QDate day = ledger_.selectedDay();
        // A daily report's subject is the ledger's selected day at both ends; a period report's
        // subject is the range last built.
        prepared.subject = {session_.openBookCode, design.title, daily ? day : periodFirst_,
                            daily ? day : periodLast_};
        return prepared;
    } catch (...) {
        walking_ = nullptr;
        throw;
    }
}

void LedgerReports::bindDetailReport(report::ReportData& data)
{
    data.setUserLink(QStringLiteral("MasterDataset"),
                     {[this] { MasterDatasetFirst(); }, [this] { MasterDatasetNext(); },
                      [this](bool& eof) { MasterDatasetCheckEOF(eof); }});
    data.setUserLink(QStringLiteral("DetailDataset"),
                     {[this] { DetailDatasetFirst(); }, [this] { DetailDatasetNext(); },
                      [this](bool& eof) { DetailDatasetCheckEOF(eof); }});
}

void LedgerReports::MasterDatasetFirst()
{
    // runs_ is rebuilt each time the walk starts, so it matches the rows just opened.
    tarihQuery.open();
    ikitarihQuery.open();
    // The movements of each day and currency, in their order.
    runs_.clear();
    // Rows are appended in ikitarihQuery order; for example, rows 0 and 2 on one day in one
    // currency and row 1 on that day in another currency give the runs [0, 2] and [1].
    for (int row = 0; row < ikitarihQuery.recordCount(); ++row) {
        runs_[{ikitarihQuery.valueAt(row, movementColumn::day).toDate(),
               ikitarihQuery.valueAt(row, movementColumn::currency).toString()}]
            .append(row);
    }
    masterRow_ = 0;
    // An empty tarihQuery gets row -1 instead of 0.
    walking_->setRow(kTarihQuery, tarihQuery.isEmpty() ? -1 : 0);
}

void LedgerReports::MasterDatasetCheckEOF(bool& eof)
{
    // An end the engine already signalled is kept, and the end of tarihQuery's rows is added to
    // it.
    eof = eof || masterRow_ >= tarihQuery.recordCount();
}

void LedgerReports::MasterDatasetNext()
{
    ++masterRow_;
    // Past the last row no row is set, and the next CheckEOF reports the end.
    if (masterRow_ < tarihQuery.recordCount()) {
        walking_->setRow(kTarihQuery, masterRow_);
    }
}

void LedgerReports::DetailDatasetFirst()
{
    // A master row with no matching movements finds no key, so value gives an empty run and the
    // detail starts at its end.
    run_ = runs_.value({tarihQuery.valueAt(masterRow_, movementColumn::day).toDate(),
                        tarihQuery.valueAt(masterRow_, movementColumn::currency).toString()});
    runPosition_ = 0;
    walking_->setRow(kIkitarihQuery, run_.isEmpty() ? -1 : run_.first());
}

void LedgerReports::DetailDatasetCheckEOF(bool& eof)
{
    // The detail ends when every row of the current day and currency has been visited.
    eof = eof || runPosition_ >= run_.size();
}

void LedgerReports::DetailDatasetNext()
{
    ++runPosition_;
    // Each step moves to the next ikitarihQuery row of the same run, which is not necessarily the
    // next row of the query.
    if (runPosition_ < run_.size()) {
        walking_->setRow(kIkitarihQuery, run_[runPosition_]);
    }
}

}  // namespace tamevo
