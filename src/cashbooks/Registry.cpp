#include "cashbooks/Registry.h"

#include "data/ConnectionString.h"
#include "data/Dataset.h"
#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/Numbers.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"
#include "data/Session.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"
#include "data/WriteOutcome.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>

namespace tamevo {

namespace {

const QString kCode = QStringLiteral("firma_kodu");
const QString kTitle = QStringLiteral("firma_unvani_1");

}  // namespace

int registryWorkingYear(const QString& yearBoxText, const QDate& today)
{
    const qint64 value = SayiyaCevir(yearBoxText);
    if (value > 1969 && value < 2101) {
        return int(value);
    }
    return today.year();
}

QString registryTwinsMessage(Session& session)
{
    QStringList codes;
    for (const RegisteredCode& registered : registeredCodes(session.generalConnection.database())) {
        codes << registered.code;
    }
    const QList<QStringList> twins = codeTwins(codes);
    return twins.isEmpty() ? QString() : codeTwinsMessage(twins);
}

Registry::Registry(Session& session) : session_(session)
{
    // The code becomes part of file names: whatever way it reached the record (typed, pasted,
    // from the entry screen's box), a new or changed code is checked before it is stored, and
    // it must not be one name with the code of another record.
    session_.FirmaTakip.setBeforePost([this](Dataset& registry) {
        const QString code = registry.value(kCode).toString();
        if (registry.state() == DatasetState::Edit && code == registry.storedValue(kCode)) {
            return;
        }
        if (code.isEmpty()) {
            throw ValidationError(kRegistryEmptyCode);
        }
        if (!isValidCashBookCode(code)) {
            throw ValidationError(kRegistryBadCode);
        }
        const qint64 self = registry.state() == DatasetState::Edit
                                ? registry.storedValue(QStringLiteral("firma_ind")).toLongLong()
                                : 0;
        if (registryHasCode(session_.generalConnection.database(), code, self)) {
            throw ValidationError(kRegistryBookExists);
        }
    });
}

Dataset& Registry::FirmaTakip()
{
    return session_.FirmaTakip;
}

void Registry::open()
{
    session_.FirmaTakip.open();
}

void Registry::yeni()
{
    open();
    session_.FirmaTakip.append();
}

FirmaRecord Registry::currentRecord() const
{
    FirmaRecord record;
    for (const QString& field : firmaFieldNames()) {
        record.values << session_.FirmaTakip.value(field);
    }
    return record;
}

Registry::SaveResult Registry::kaydet(const QString& yearBoxText)
{
    const int year = registryWorkingYear(yearBoxText);
    Dataset& registry = session_.FirmaTakip;
    if (!registry.isEditing() || !registry.isModified()) {
        return SaveResult::Nothing;
    }
    if (dialogs().question(kProgramTitle, kRegistrySaveQuestion, Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes) {
        return SaveResult::Declined;
    }
    if (registry.state() == DatasetState::Insert) {
        return dosyaac(year);
    }
    registry.post();
    copyIntoCashBook(currentRecord(), year);
    return SaveResult::Saved;
}

Registry::SaveResult Registry::dosyaac(int year)
{
    Dataset& registry = session_.FirmaTakip;
    const QString code = registry.value(kCode).toString();
    if (code.isEmpty()) {
        dialogs().message(kProgramTitle, kRegistryEmptyCode, Dialogs::Icon::Warning);
        return SaveResult::Refused;
    }
    if (registry.value(kTitle).toString().isEmpty()) {
        dialogs().message(kProgramTitle, kRegistryEmptyTitle, Dialogs::Icon::Warning);
        return SaveResult::Refused;
    }
    if (!isValidCashBookCode(code)) {
        dialogs().message(kProgramTitle, kRegistryBadCode, Dialogs::Icon::Warning);
        return SaveResult::Refused;
    }
    // A book's file is made from the template; on the server its schema from the description.
    if (!session_.canMakeBookYears()) {
        showMessage(kRegistryTemplateMissing);
        return SaveResult::Refused;
    }
    if (session_.onServer() && registrationWasStored(code, year)) {
        // The KAYDET before this one lost its answer with the connection, and the server says
        // it is done: the book is there, made once.
        showRegisteredBook(code);
    } else {
        // A code that is one name with a registered code, or whose database for the year
        // exists (in any letter case), is a book that exists.
        if (registryHasCode(session_.generalConnection.database(), code) ||
            session_.bookYearExists(code, year)) {
            showMessage(kRegistryBookExists);
            return SaveResult::Refused;
        }
        if (session_.onServer()) {
            registerOnServer(code, year);
        } else {
            // The database is complete (template plus the record) before the registry gets
            // the record; a registry that refuses the record takes the new database away
            // again, so the user may correct it and save once more.
            session_.createBookYear(code, year, currentRecord());
            try {
                registry.post();
            } catch (const Error&) {
                session_.removeBookYear(code, year);
                throw;
            }
        }
    }
    session_.kasaConnection.close();
    session_.pointAtBookYear(session_.kasaConnection, code, year);
    return SaveResult::Created;
}

namespace {

// Whether the server has the book `code`'s year and a registry record of the code.
bool bookIsRegistered(QSqlDatabase& db, const QString& code, int year)
{
    return serverSchemaExists(db, cashBookSchemaName(code, year)) && registryHasCode(db, code);
}

}  // namespace

bool Registry::registrationWasStored(const QString& code, int year)
{
    if (!unansweredRegistration_ || !sameCashBookCode(unansweredRegistration_->first, code) ||
        unansweredRegistration_->second != year) {
        return false;
    }
    QSqlDatabase db = session_.generalConnection.database();
    const bool stored = bookIsRegistered(db, code, year);
    unansweredRegistration_.reset();
    return stored;
}

// On the server the book's schema (with its firma record) and its registry record are made in
// one transaction: a server lost between them leaves neither, and the code free. Two desks
// register one at a time, so no two books of one name are made at once.
void Registry::registerOnServer(const QString& code, int year)
{
    const FirmaRecord record = currentRecord();
    try {
        writeWithKnownOutcome(
            session_.generalConnection,
            [&](QSqlDatabase& db) {
                Transaction whole(db);
                QSqlQuery lock(db);
                if (!lock.exec(QStringLiteral(
                        "SELECT pg_advisory_xact_lock(hashtext('tamevo_kasa_kaydi'))"))) {
                    throwStatementError(lock);
                }
                lock.finish();
                if (registryHasCode(db, code) ||
                    serverSchemaExists(db, cashBookSchemaName(code, year))) {
                    throw ValidationError(kRegistryBookExists);
                }
                createServerCashBookSchema(
                    db, cashBookSchemaName(code, year),
                    [&record](QSqlDatabase& book) { insertFirmaRecord(book, record); });
                insertFirmaRecord(db, record);
                whole.commit();
            },
            [&](QSqlDatabase& db) { return bookIsRegistered(db, code, year); });
    } catch (const CommitAnswerLost&) {
        // Asked again at the next KAYDET of this record.
        unansweredRegistration_ = std::pair{code, year};
        throw;
    }
    showRegisteredBook(code);
}

// The registry shows the record made outside FirmaTakip, in place of the pending one. The
// book is made whatever the reading meets: a reading a lost connection took is made once more
// on the connection made again, else the list shows the book when it is next read.
void Registry::showRegisteredBook(const QString& code)
{
    Dataset& registry = session_.FirmaTakip;
    registry.cancel();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            registry.refresh();
            break;
        } catch (const ConnectionLost&) {
        }
    }
    for (int row = registry.recordCount() - 1; row >= 0; --row) {
        if (sameCashBookCode(registry.valueAt(row, kCode).toString(), code)) {
            registry.setCurrentIndex(row);
            break;
        }
    }
}

void Registry::copyIntoCashBook(const FirmaRecord& record, int year)
{
    Connection& connection = session_.kasaConnection;
    connection.close();
    const auto disconnect = qScopeGuard([&connection] { connection.close(); });
    session_.pointAtBookYear(connection, record.kodu(), year);
    // A missing database is an error with the file's name; no file is made.
    connection.open();

    Dataset ffTable1(connection, QStringLiteral("ffTable1"));
    ffTable1.setTable(QStringLiteral("firma"));
    ffTable1.open();
    if (ffTable1.isEmpty()) {
        ffTable1.append();
    } else {
        ffTable1.first();
        ffTable1.edit();
    }
    const QStringList& fields = firmaFieldNames();
    for (int i = 1; i < fields.size(); ++i) {
        ffTable1.setValue(fields[i], record.values.value(i));
    }
    ffTable1.post();
    ffTable1.close();
}

bool Registry::vazgec()
{
    Dataset& registry = session_.FirmaTakip;
    if (!registry.isEditing() || !registry.isModified()) {
        return false;
    }
    if (askBeforeReplacing(kProgramTitle, kRegistryCancelQuestion, Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes) {
        return false;
    }
    registry.cancel();
    return true;
}

bool Registry::sil()
{
    if (askBeforeReplacing(kApplicationTitle, kRegistryDeleteQuestion, Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes) {
        return false;
    }
    Dataset& registry = session_.FirmaTakip;
    if (!registry.isOpen()) {
        return false;
    }
    if (registry.state() == DatasetState::Insert) {
        registry.cancel();
        return false;
    }
    if (registry.currentIndex() < 0) {
        return false;
    }
    registry.remove();
    return true;
}

}  // namespace tamevo
