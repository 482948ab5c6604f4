#include "cashbooks/BookTransfer.h"

#include "cashbooks/BookCopy.h"
#include "cashbooks/Registry.h"
#include "cashbooks/ZipArchive.h"
#include "data/CashBookFiles.h"
#include "data/Errors.h"
#include "data/ProgramFolder.h"
#include "data/ServerSettings.h"
#include "data/ServerSchema.h"
#include "data/Session.h"
#include "data/Transaction.h"
#include "data/WriteOutcome.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tamevo {

namespace {

// The record the server's registry gets for a book it lacks: the local registry's, else the
// book's own in its latest year.
FirmaRecord localRegistryRecord(const QString& code, const QString& latestYearFile)
{
    const QString general = GetPathPath() + QStringLiteral("AnaData/Genel.mdb");
    if (QFileInfo(general).isFile()) {
        const ReadOnlyDatabaseFile file(general);
        const FirmaRecord record = readFirmaRecord(file.database(), code);
        if (!record.values.isEmpty()) {
            return record;
        }
    }
    // A year file keeps one record, whatever code it was typed with.
    const ReadOnlyDatabaseFile file(latestYearFile);
    FirmaRecord record = readFirmaRecord(file.database());
    if (record.values.isEmpty()) {
        record.values.resize(firmaFieldNames().size());
    }
    record.values[1] = code;
    return record;
}

}  // namespace

QString transferNoLocalFilesMessage(const QString& code, const QString& dataFolder)
{
    return QStringLiteral(
               "\"%1\" kodlu kasanın bu bilgisayarda dosyası bulunamadı (%2); aktarma "
               "yapılmadı.")
        .arg(code, QDir::toNativeSeparators(dataFolder));
}

QString transferYearExistsMessage(const QString& code, int year)
{
    return QStringLiteral(
               "\"%1\" kodlu kasanın %2 yılı sunucuda zaten var; aktarma yapılmadı.\n\r"
               "Sunucudaki kasanın üzerine yazılmaz.")
        .arg(code)
        .arg(year);
}

QString transferDoneMessage(const QString& code, const QList<int>& years, qint64 movements)
{
    QStringList yearTexts;
    for (int year : years) {
        yearTexts << QString::number(year);
    }
    return QStringLiteral(
               "\"%1\" kodlu kasanın %2 yılı (%3) ve %4 hareketi sunucuya aktarıldı.\n\r"
               "Bu bilgisayardaki dosyalar olduğu gibi duruyor.")
        .arg(code)
        .arg(years.size())
        .arg(yearTexts.join(QStringLiteral(", ")))
        .arg(movements);
}

BookTransfer transferBookToServer(Session& session, const QString& code)
{
    if (!session.onServer()) {
        throw ValidationError(kTransferNeedsServer);
    }
    if (code.isEmpty()) {
        throw ValidationError(kRegistryEmptyCode);
    }
    // The code names the files: one with other characters could take other books' files.
    if (!isValidCashBookCode(code)) {
        throw ValidationError(kRegistryBadCode);
    }
    // Exactly this book's files: the code followed by a four-digit year, so K1 does not take
    // K122021.mdb of book K12.
    const QString dataFolder = GetPathPath() + QStringLiteral("Data");
    QList<std::pair<int, QString>> files;
    for (const QString& name :
         ZipArchive::matchingFiles(dataFolder, code + QStringLiteral("[0-9][0-9][0-9][0-9].mdb"))) {
        files.append({name.mid(code.size(), 4).toInt(), QDir(dataFolder).filePath(name)});
    }
    if (files.isEmpty()) {
        throw ValidationError(transferNoLocalFilesMessage(code, dataFolder));
    }
    std::sort(files.begin(), files.end());
    for (const auto& [year, path] : files) {
        if (session.bookYearExists(code, year)) {
            throw ValidationError(transferYearExistsMessage(code, year));
        }
    }

    // All the book or none of it: every year and the registry record in one transaction, so
    // a year that cannot be copied, or a server gone midway, leaves nothing of the book there.
    // A commit whose answer is lost is asked of the server: the book is there when its first
    // year is.
    BookTransfer done;
    writeWithKnownOutcome(
        session.generalConnection,
        [&](QSqlDatabase& server) {
            done = {};
            Transaction whole(server, Transaction::Mode::Write);
            for (const auto& [year, path] : files) {
                const BookYearFigures figures =
                    copyFileToServer(path, server, cashBookSchemaName(code, year));
                done.years << year;
                done.movements += figures.movements;
            }
            if (!registryHasCode(server, code)) {
                insertFirmaRecord(server, localRegistryRecord(code, files.last().second));
                done.registryRecordAdded = true;
            }
            whole.commit();
        },
        [&](QSqlDatabase& server) {
            return serverSchemaExists(server, cashBookSchemaName(code, files.first().first));
        });
    if (done.registryRecordAdded && session.FirmaTakip.isOpen()) {
        try {
            session.FirmaTakip.refresh();
        } catch (const Error&) {
            // The book is on the server: the registry's list shows it once it is read again.
        }
    }
    return done;
}

}  // namespace tamevo
