#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// One client per data folder. Two clients on one folder would both write its files at their
// close, the later over what the first fetched. The client holds a lock file in the folder
// while it runs and listens on a local socket named after the folder; a second start finds the
// lock held, asks the running client through the socket to bring its window to the front and
// ends. A lock whose client is gone (killed, crashed: its process no longer runs) is taken
// over, and so is its socket.
class FolderLock : public QObject {
    Q_OBJECT
public:
    explicit FolderLock(const QString &folder, QObject *parent = nullptr);
    ~FolderLock() override;

    enum class Result {
        Held,       // this client has the folder now and answers a second start
        InUse,      // a running client has it
        Unavailable // no lock can be made there (a folder that cannot be written)
    };
    Result Take();

    // For a second start: asks the running client to bring its window to the front. True
    // when it said it did within timeoutMs (it may have taken the lock a moment ago and not
    // listen yet: connecting is tried again until then).
    bool AskHolderToShow(int timeoutMs);

    // Called in the running client when a second start asks for its window.
    std::function<void()> ShowRequested;

    // The running client's process as its lock file names it; 0 when unknown.
    qint64 HolderPid() const;

    // The lock file in the folder, and the socket a folder's client listens on (in the user's
    // runtime folder, which only the user can reach).
    static const QString LockFileName;
    static QString ServerName(const QString &folder);

private:
    void Listen();
    void Answer();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
