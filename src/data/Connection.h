#pragma once

#include "data/ServerSettings.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QTimer>

#include <functional>

namespace tamevo {

// One named database connection of the program (generalConnection, kasaConnection). It is
// configured by a connection string built by BaglantiMetni and opens the file named by its "Data
// Source=" pair. Opening never creates a file: a missing file or a file that is not a database is
// an Error with the file's name and the engine's text. Every open file runs in journal mode DELETE
// with synchronous=FULL, so each .mdb file is complete on its own at every moment. Sends the notice
// of changed movements for the schema `db` is on (Connection::announceChange), or for `schema` when
// one is named, in a transaction of its own that does not wait for the disk. Called outside any
// transaction; returns false when it could not be sent.
bool sendMovementsNotice(QSqlDatabase& db, const QString& schema = {});

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& name, QObject* parent = nullptr);
    ~Connection() override;

    const QString& name() const { return name_; }

    // Points the connection at a database file (and away from the server).
    void setConnectionString(const QString& connectionString);
    const QString& connectionString() const { return connectionString_; }

    // Points the connection at a schema on the server (and away from any file). The
    // connection string is cleared.
    void setServerSchema(const ServerSettings& server, const QString& schema);
    bool onServer() const { return onServer_; }
    const QString& serverSchema() const { return schema_; }

    // Opens the database of the connection string. A relative data source is resolved
    // against the data folder (GetPathPath). Throws Error; on failure the connection stays
    // closed.
    void open();
    // Closes every dataset on the connection (aboutToClose) and the database.
    void close();
    // Whether the connection was opened and not closed since. A connection to the server
    // stays open while the server cannot be reached: its next use connects again.
    bool isOpen() const;

    // The absolute path of the file the connection has open, or would open; empty on the
    // server.
    QString databasePath() const;

    // The book's movements change in the write under way on this connection. Once it is
    // committed (the outermost transaction open on the connection, at once outside one) the
    // program's own windows hear of it (changeCommitted) and the other desks that keep this
    // book open on the server are told (changedElsewhere there); a rollback tells nobody.
    // Noted any number of times in one transaction, it is told once.
    void noteChange();

    // The Qt database handle for queries; valid while open. A connection to the server that
    // was lost is made again first, with its schema and its desk's name for the journal, so
    // the command after a lost connection carries on; every handle taken before stays valid.
    // Throws ConnectionLost(kServerUnreachable) while the server cannot be reached.
    QSqlDatabase database() const;

    // Whether the connection looks after its server by itself while it is open on one (the
    // open book's connection): every few seconds, from the message loop and only while no
    // command works on it, it asks the server for a sign of life; when the server is gone it
    // says so (serverLost), connects again with growing pauses, listens again and says so
    // (serverBack). Nothing of the kind runs for a file.
    void setWatchesServer(bool watches);
    // Looks at the server from the message loop at once, as the next regular look would: a
    // command found the connection lost.
    void lookAtServerSoon();

    // A write whose answer the lost connection took, to be asked of the server once it is
    // reached again (from the message loop, after the command that reached it): `wasStored`
    // tells on the connection made again whether it is stored (throwing Error when it cannot
    // be asked yet); `answered`, when given, gets the answer. Returns a number that forgets it
    // (forgetUnansweredWrite) when its writer asked the server itself. Dropped when the
    // connection closes.
    using StoredQuestion = std::function<bool(QSqlDatabase&)>;
    int askWhenBack(StoredQuestion wasStored, std::function<void(bool stored)> answered = {});
    void forgetUnansweredWrite(int number);

signals:
    // Emitted before the database closes, so the datasets on it close first.
    void aboutToClose();
    // A change of the movements noted on this connection (noteChange) is committed.
    void changeCommitted();
    // Another desk changed the movements of the book this connection has open on the server
    // (its commit is done). Delivered by the message loop.
    void changedElsewhere();
    // The watched server is gone (setWatchesServer); the connection is being made again.
    void serverLost();
    // The watched server is reached again after serverLost: the connection listens again, and
    // what was shown from it should be read again.
    void serverBack();
    // A write asked of the server once it was back (askWhenBack) is stored or not.
    void unansweredWriteAnswered(bool stored);

private:
    struct UnansweredWrite {
        int number;
        StoredQuestion wasStored;
        std::function<void(bool)> answered;
    };

    void openFile();
    void openServer();
    // Tells the other desks that keep this book open on the server that its movements changed,
    // once the change is committed. The notice is a transaction of its own that does not wait
    // for the disk: a notice sent inside the change's own transaction would make every desk's
    // commit wait for the others', as the server sends notices one commit at a time. A notice
    // that cannot be sent is dropped: the change itself is done. Does nothing for a file.
    void announceChange();
    void prepareServerSession(QSqlDatabase& db) const;
    void takeNotice(const QString& channel, QSqlDriver::NotificationSource source,
                    const QVariant& payload);
    void reconnectToServer() const;
    // After a connection made again: the unanswered writes are asked, and a watched server
    // that was lost is said to be back, both from the message loop.
    void afterReconnection() const;
    void watchServer();
    void askUnansweredWrites();
    // Whether a command is at work on the connection (a transaction, a question, a progress).
    bool commandAtWork() const;
    const QString& activeQtName() const { return onServer_ ? serverQtName_ : qtName_; }

    QString name_;
    QString qtName_;
    QString serverQtName_;
    QString connectionString_;
    bool onServer_ = false;
    // Open as the program sees it; the server's connection under it may be lost meanwhile.
    bool serverOpen_ = false;
    ServerSettings server_;
    QString schema_;

    // The watch of the server (setWatchesServer).
    QTimer watch_;
    bool watches_ = false;
    // The watch found the server gone and is connecting again, with this pause next.
    mutable bool serverLost_ = false;
    int retryPause_ = 0;
    QList<UnansweredWrite> unanswered_;
    int lastUnansweredNumber_ = 0;
};

}  // namespace tamevo
