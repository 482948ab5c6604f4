#include "data/Session.h"

#include "data/CashBookCode.h"
#include "data/Errors.h"
#include "data/JournalUpkeep.h"
#include "data/ProgramFolder.h"
#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "data/WriteOutcome.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tamevo {

void prepareCashBookDatabase(Connection& connection)
{
    QSqlDatabase db = connection.database();
    if (connection.onServer()) {
        // A schema on the server is made whole from the description of its day; one made
        // before the movements had their identity gets it. The connection names its desk to
        // the journal at every opening (Connection).
        ensureServerMovementIdentity(db);
        pruneJournal(db, journalKeepingDays(), QDate::currentDate());
        return;
    }
    upgradeCashBookDatabase(db);
    identifyJournalWriter(db);
    pruneJournal(db, journalKeepingDays(), QDate::currentDate());
}

Session::Session(QObject* parent) : QObject(parent), store_(chooseBookStore(ServerSettings()))
{
    // The open book's connection looks after its server by itself, so an idle desk learns of
    // a lost server and follows the others again when it is back.
    kasaConnection.setWatchesServer(true);
    FirmaTakip.setTable(QStringLiteral("firma"));
    sifreTable.setTable(QStringLiteral("sifre"));
    masterTable.setTable(QStringLiteral("master"));
    kasanedenTable.setTable(QStringLiteral("kasaneden"), QStringLiteral("kasanedeid"));
    parabirimiTable.setTable(QStringLiteral("parabirimi"));
}

QStringList Session::currencyCodes()
{
    parabirimiTable.open();
    QStringList codes;
    for (int row = 0; row < parabirimiTable.recordCount(); ++row) {
        codes << parabirimiTable.valueAt(row, QStringLiteral("kodu")).toString();
    }
    return codes;
}

Session::~Session() = default;

void Session::openStartupConnections()
{
    server_ = readServerSettings(programSettingsFile());
    store_ = chooseBookStore(server_);
    // Only the general database is opened: the cash-book connection stays closed until a
    // book is entered, so start-up does not read the template's schema for nothing.
    store_->openGeneral(generalConnection);
}

bool Session::bookYearExists(const QString& code, int year)
{
    return store_->yearExists(generalConnection, code, year);
}

void Session::createBookYear(const QString& code, int year, const FirmaRecord& record,
                             const std::function<void(QSqlDatabase&)>& alsoWrite)
{
    store_->createYear(generalConnection, code, year, record, alsoWrite);
}

void Session::removeBookYear(const QString& code, int year)
{
    store_->removeYear(generalConnection, code, year);
}

void Session::pointAtBookYear(Connection& connection, const QString& code, int year) const
{
    store_->pointAt(connection, code, year);
}

bool Session::canMakeBookYears() const
{
    return store_->canMakeYears();
}

OpenBookTexts Session::connectCashBook(const QString& code, const QString& yearText,
                                       const std::optional<FirmaRecord>& recordForNewFile,
                                       bool keepPreviousOnFailure)
{
    // The new database is made before the old one is let go, so a missing template leaves
    // the open cash book as it was.
    const int year = yearText.toInt();
    if (recordForNewFile && !bookYearExists(code, year)) {
        createBookYear(code, year, *recordForNewFile);
    }
    const QString previousString = kasaConnection.connectionString();
    const bool previousOnServer = kasaConnection.onServer();
    const QString previousSchema = kasaConnection.serverSchema();
    const bool previousWasOpen = kasaConnection.isOpen();
    kasaConnection.close();
    try {
        pointAtBookYear(kasaConnection, code, year);
        kasaConnection.open();
        prepareCashBookDatabase(kasaConnection);
        const FirmaRecord record = readFirmaRecord(kasaConnection);
        const OpenBookTexts texts = openBookTexts(record, yearText);
        CalismaYili = year;
        // The book's own record spells its code; a record of another name (another program's
        // file) does not rename the book's files.
        openBookCode = sameCashBookCode(record.kodu(), code) ? record.kodu() : code;
        return texts;
    } catch (...) {
        // Never connected to one year while the windows show another: a step that fails after
        // the new database was connected lets it go again, and a year switch goes back to the
        // year it came from.
        kasaConnection.close();
        if (keepPreviousOnFailure) {
            if (previousOnServer) {
                kasaConnection.setServerSchema(server_, previousSchema);
            } else {
                kasaConnection.setConnectionString(previousString);
            }
            if (previousWasOpen) {
                try {
                    kasaConnection.open();
                } catch (const Error&) {
                    // The old year cannot be read either: the connection stays closed and
                    // the first failure is the one reported.
                }
            }
        }
        throw;
    }
}

void Session::openOtherYear(Connection& connection, int year)
{
    connection.close();
    pointAtBookYear(connection, openBookCode, year);
    connection.open();
    prepareCashBookDatabase(connection);
}

QString Session::yearDatabasePath(int year) const
{
    return GetPathPath() + cashBookRelativePath(openBookCode, QString::number(year));
}

bool Session::yearExists(int year)
{
    return bookYearExists(openBookCode, year);
}

OpenBookTexts Session::kasaac(const QString& code, const QString& yearText,
                              const std::optional<FirmaRecord>& registryRecord)
{
    // A code that names no file is refused before anything is looked for, and so is a code
    // two registry records share under different spellings: either would open the other's
    // movements as its own.
    requireUsableCashBookCode(code);
    QStringList codes;
    for (const RegisteredCode& registered : registeredCodes(generalConnection.database())) {
        codes << registered.code;
    }
    for (const QStringList& twins : codeTwins(codes)) {
        if (sameCashBookCode(twins.first(), code)) {
            throw ValidationError(kCodeTwinOpened);
        }
    }
    return connectCashBook(code, yearText, registryRecord, false);
}

QString Session::ensureYearDatabase(int year, const std::function<void(QSqlDatabase&)>& alsoWrite)
{
    const FirmaRecord current = readFirmaRecord(kasaConnection);
    if (!bookYearExists(openBookCode, year)) {
        createBookYear(openBookCode, year, current, alsoWrite);
    }
    return store_->yearName(openBookCode, year);
}

OpenBookTexts Session::kasadegistir(int year)
{
    ensureYearDatabase(year);
    return connectCashBook(openBookCode, QString::number(year), std::nullopt, true);
}

void Session::closeCashBook()
{
    kasaConnection.close();
}

}  // namespace tamevo
