#pragma once

#include <QList>
#include <QString>

namespace tamevo {

class Session;

// "Sunucuya Aktar": the texts of moving a local cash book onto the server.
inline const QString kTransferNeedsServer = QStringLiteral(
    "Kasalar bu bilgisayarda tutuluyor. Sunucuya aktarmak için önce \"Sunucu Ayarları\"nda "
    "sunucuyu kaydedip programı yeniden başlatın.");
// No database file of the code in the program folder's Data/.
QString transferNoLocalFilesMessage(const QString& code, const QString& dataFolder);
// A year of the code that the server has already: nothing is copied, nothing overwritten.
QString transferYearExistsMessage(const QString& code, int year);
// The copy done: how many years (which) and movements went onto the server.
QString transferDoneMessage(const QString& code, const QList<int>& years, qint64 movements);

// What a transfer copied.
struct BookTransfer {
    QList<int> years;
    qint64 movements = 0;
    bool registryRecordAdded = false;
};

// Copies the local cash book `code` onto the server the session's books live on: every
// year's file Data/<code><year>.mdb of the program folder (copyFileToServer, one transaction
// and one check of the figures per year), then its record into the server's registry when
// the registry has none of that code (the local registry's record, else the latest year's
// own firma record). The local files are only read. Refused with ValidationError, before
// anything is copied: the books not on a server, an empty or unusable code, no local file of
// the code, and any year the server has already. A failure midway takes away the years this
// transfer made, so the server is as it was. Throws Error.
BookTransfer transferBookToServer(Session& session, const QString& code);

}  // namespace tamevo
