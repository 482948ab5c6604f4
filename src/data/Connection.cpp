#include "data/Connection.h"

#include "data/ConnectionString.h"
#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/JournalUpkeep.h"
#include "data/ProgramFolder.h"
#include "data/ServerSchema.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"
#include "data/TurkishCollation.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace tamevo {

namespace {

// How often the watched server is looked at, and the pauses between tries to reach it again
// (doubled after each failed try, up to the longest).
constexpr int kServerLookMs = 2000;
constexpr int kFirstRetryMs = 500;
constexpr int kLongestRetryMs = 5000;

}  // namespace

Connection::Connection(const QString& name, QObject* parent) : QObject(parent), name_(name)
{
    // Qt's connection names are process-wide; several sessions (in tests) may each have a
    // kasaConnection, so the Qt name carries a serial number.
    static int serial = 0;
    qtName_ = QStringLiteral("%1#%2").arg(name_).arg(++serial);
    serverQtName_ = qtName_ + QStringLiteral("#sunucu");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
    watch_.setSingleShot(true);
    connect(&watch_, &QTimer::timeout, this, &Connection::watchServer);
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(qtName_);
    if (QSqlDatabase::contains(serverQtName_)) {
        QSqlDatabase::removeDatabase(serverQtName_);
    }
}

void Connection::setConnectionString(const QString& connectionString)
{
    connectionString_ = connectionString;
    onServer_ = false;
    schema_.clear();
}

void Connection::setServerSchema(const ServerSettings& server, const QString& schema)
{
    connectionString_.clear();
    server_ = server;
    schema_ = schema;
    onServer_ = true;
}

QString Connection::databasePath() const
{
    if (onServer_) {
        return {};
    }
    QString path = dataSourceOf(connectionString_);
    // Paths written with a backslash separator ("AnaData\Genel.mdb") name the same files.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) {
        return {};
    }
    return QDir::cleanPath(QDir(GetPathPath()).absoluteFilePath(path));
}

void Connection::open()
{
    if (isOpen()) {
        return;
    }
    if (onServer_) {
        openServer();
    } else {
        openFile();
    }
}

void Connection::openServer()
{
    // The Qt connection is made anew for each opening, so changed settings take effect.
    if (QSqlDatabase::contains(serverQtName_)) {
        QSqlDatabase::removeDatabase(serverQtName_);
    }
    QSqlDatabase db = openServerDatabase(server_, serverQtName_);
    // The notices reach the driver of this opening, which a reconnection keeps.
    connect(db.driver(), &QSqlDriver::notification, this, &Connection::takeNotice);
    try {
        if (!serverSchemaExists(db, schema_)) {
            throw Error(QStringLiteral("Sunucuda %1 bulunamadı.").arg(schema_));
        }
        prepareServerSession(db);
    } catch (const Error&) {
        db.close();
        throw;
    }
    serverOpen_ = true;
    serverLost_ = false;
    if (watches_) {
        watch_.start(kServerLookMs);
    }
}

namespace {

// The channel of the notices of a book's changed movements (announceChange).
const QString kMovementsChannel = QStringLiteral("tamevo_nakit");

}  // namespace

void Connection::prepareServerSession(QSqlDatabase& db) const
{
    useServerSchema(db, schema_);
    identifyJournalWriter(db);
    // The listening belongs to the server's session, so it is taken up again at every
    // reconnection.
    db.driver()->subscribeToNotification(kMovementsChannel);
}

bool sendMovementsNotice(QSqlDatabase& db, const QString& schema)
{
    // One statement, so its own transaction: synchronous_commit is set for that transaction
    // alone.
    QSqlQuery notice(db);
    notice.prepare(
        QStringLiteral("SELECT set_config('synchronous_commit', 'off', true), "
                       "pg_notify(?, COALESCE(NULLIF(?, ''), current_schema()))"));
    notice.addBindValue(kMovementsChannel);
    notice.addBindValue(schema);
    return notice.exec();
}

void Connection::noteChange()
{
    // The handle as it is: a lost connection has no transaction open, and the notice says
    // itself whether the server can be reached.
    whenCommitted(QSqlDatabase::database(activeQtName(), false), QStringLiteral("movements"),
                  [this] {
                      announceChange();
                      emit changeCommitted();
                  });
}

void Connection::announceChange()
{
    if (!onServer_ || !serverOpen_) {
        return;
    }
    try {
        QSqlDatabase db = database();
        sendMovementsNotice(db);
    } catch (const Error&) {
        // The server is away: the next command says so.
    }
}

void Connection::takeNotice(const QString& channel, QSqlDriver::NotificationSource source,
                            const QVariant& payload)
{
    if (channel == kMovementsChannel && source == QSqlDriver::OtherSource &&
        payload.toString() == schema_) {
        emit changedElsewhere();
    }
}

void Connection::reconnectToServer() const
{
    // The same Qt connection is opened again, so the handles the datasets and transactions
    // took before stay valid.
    QSqlDatabase db = QSqlDatabase::database(serverQtName_, false);
    if (!db.open()) {
        db.close();
        throw ConnectionLost(kServerUnreachable);
    }
    try {
        prepareServerSession(db);
    } catch (const Error&) {
        db.close();
        throw ConnectionLost(kServerUnreachable);
    }
    afterReconnection();
}

void Connection::afterReconnection() const
{
    auto* self = const_cast<Connection*>(this);
    const bool wasLost = std::exchange(serverLost_, false);
    if (!wasLost && unanswered_.isEmpty()) {
        return;
    }
    // The command that reached the server goes on first; the questions and the news wait for
    // the message loop.
    QTimer::singleShot(0, self, [self, wasLost] {
        if (wasLost) {
            emit self->serverBack();
        }
        self->askUnansweredWrites();
    });
    if (watches_) {
        self->watch_.start(kServerLookMs);
    }
}

void Connection::setWatchesServer(bool watches)
{
    watches_ = watches;
    if (watches_ && onServer_ && serverOpen_) {
        watch_.start(kServerLookMs);
    } else if (!watches_) {
        watch_.stop();
    }
}

void Connection::lookAtServerSoon()
{
    if (watches_ && onServer_ && serverOpen_ && !serverLost_) {
        watch_.start(0);
    }
}

bool Connection::commandAtWork() const
{
    return aDialogIsOpen() || transactionIsOpen(QSqlDatabase::database(serverQtName_, false));
}

void Connection::watchServer()
{
    if (!watches_ || !onServer_ || !serverOpen_) {
        return;
    }
    if (commandAtWork()) {
        watch_.start(serverLost_ ? retryPause_ : kServerLookMs);
        return;
    }
    if (!serverLost_) {
        QSqlDatabase db = QSqlDatabase::database(serverQtName_, false);
        if (db.isOpen()) {
            // The cheapest statement there is; the server's answer is the sign of life.
            QSqlQuery alive(db);
            if (alive.exec(QStringLiteral("SELECT 1")) ||
                !serverConnectionLost(db.driver(), alive.lastError())) {
                watch_.start(kServerLookMs);
                return;
            }
        }
        serverLost_ = true;
        retryPause_ = kFirstRetryMs;
        emit serverLost();
    }
    try {
        reconnectToServer();
    } catch (const ConnectionLost&) {
        watch_.start(retryPause_);
        retryPause_ = std::min(retryPause_ * 2, kLongestRetryMs);
    }
}

int Connection::askWhenBack(StoredQuestion wasStored, std::function<void(bool)> answered)
{
    const int number = ++lastUnansweredNumber_;
    unanswered_.append({number, std::move(wasStored), std::move(answered)});
    return number;
}

void Connection::forgetUnansweredWrite(int number)
{
    unanswered_.removeIf([number](const UnansweredWrite& write) { return write.number == number; });
}

void Connection::askUnansweredWrites()
{
    if (unanswered_.isEmpty() || !onServer_ || !serverOpen_) {
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(serverQtName_, false);
    if (!db.isOpen()) {
        // Asked again when the connection is made again.
        return;
    }
    if (commandAtWork()) {
        QTimer::singleShot(kFirstRetryMs, this, &Connection::askUnansweredWrites);
        return;
    }
    const QList<UnansweredWrite> asked = std::exchange(unanswered_, {});
    for (const UnansweredWrite& write : asked) {
        bool stored = false;
        try {
            stored = write.wasStored(db);
        } catch (const Error&) {
            unanswered_.append(write);
            continue;
        }
        if (write.answered) {
            write.answered(stored);
        }
        emit unansweredWriteAnswered(stored);
    }
}

void Connection::openFile()
{
    const QString path = databasePath();
    // SQLite would create a missing file; a connection must never do that.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        throw Error(QStringLiteral("Veritabanı dosyası bulunamadı: %1")
                        .arg(QDir::toNativeSeparators(path)));
    }
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString text = db.lastError().text();
        db.close();
        throw Error(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), text));
    }
    try {
        addTurkishCollation(db);
    } catch (const Error&) {
        db.close();
        throw;
    }
    // The pragmas read the file's header, so a file that is not a database fails here.
    QSqlQuery pragma(db);
    for (const char* statement :
         {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        if (!pragma.exec(QString::fromLatin1(statement))) {
            const QString text = pragma.lastError().text();
            pragma.finish();
            db.close();
            throw Error(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), text));
        }
    }
}

void Connection::close()
{
    if (!isOpen()) {
        return;
    }
    emit aboutToClose();
    serverOpen_ = false;
    serverLost_ = false;
    watch_.stop();
    // A question about a write of what this connection had open means nothing for the next.
    unanswered_.clear();
    QSqlDatabase::database(activeQtName(), false).close();
}

bool Connection::isOpen() const
{
    if (onServer_) {
        return serverOpen_;
    }
    return QSqlDatabase::database(qtName_, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    if (onServer_ && serverOpen_ && !QSqlDatabase::database(serverQtName_, false).isOpen()) {
        reconnectToServer();
    }
    return QSqlDatabase::database(activeQtName(), false);
}

}  // namespace tamevo
