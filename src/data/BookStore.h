#pragma once

#include "data/CashBookFiles.h"
#include "data/Connection.h"
#include "data/ServerSettings.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace tamevo {

// Where the general database and the cash books' years live: database files in the data
// folder, or schemas on the server FirmaAyar.ini names. Chosen once, when the general
// database is opened (chooseBookStore); the session asks the store, never which one it has.
class BookStore {
public:
    virtual ~BookStore() = default;

    // Points `general` at the general database and opens it; on the server its schema is made
    // first when it is missing. Throws Error.
    virtual void openGeneral(Connection& general) = 0;
    // Whether cash book `code` has a database for `year`: its file (whatever the letter case of
    // its name), or its schema. Throws Error.
    virtual bool yearExists(Connection& general, const QString& code, int year) = 0;
    // Makes cash book `code`'s database for `year` whole, with `record` as its firma record
    // and what `alsoWrite` writes into it, in one transaction, never half made. Throws
    // ValidationError(kTemplateMissing) without the template a file is made from, or Error.
    virtual void createYear(Connection& general, const QString& code, int year,
                            const FirmaRecord& record,
                            const std::function<void(QSqlDatabase&)>& alsoWrite) = 0;
    // Removes what createYear made.
    virtual void removeYear(Connection& general, const QString& code, int year) = 0;
    // Points `connection` at cash book `code`'s database for `year` (not opened).
    virtual void pointAt(Connection& connection, const QString& code, int year) const = 0;
    // The database of `code`'s `year` as the store names it: a file's absolute path, or the
    // schema's name.
    virtual QString yearName(const QString& code, int year) const = 0;
    // Whether a year can be made now: a file is made from the template Kasa.mdb of the data
    // folder, a schema from the program's own description.
    virtual bool canMakeYears() const = 0;
};

// The store of the books as `server` says: its schemas when a server is named, else the
// files of the data folder.
std::unique_ptr<BookStore> chooseBookStore(const ServerSettings& server);

}  // namespace tamevo
