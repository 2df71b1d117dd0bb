#include "app/FolderLock.h"

#include "base/DataFile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The whole exchange: a second start says this, the running client answers with that.
const QByteArray showRequest = "show\n";
const QByteArray shownAnswer = "shown\n";

// A peer that does not say its request in this time is let go.
constexpr int requestTimeoutMs = 2000;

} // namespace

const QString FolderLock::LockFileName = u"galvor-client.lock"_s;

FolderLock::FolderLock(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_lock(QDir(folder).filePath(LockFileName)) {
    // Stale only when its process has gone, however old: a client runs for days.
    m_lock.setStaleLockTime(0);
}

FolderLock::~FolderLock() = default;

QString FolderLock::ServerName(const QString &folder) {
    // One name for every way of writing the folder's path.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    return dir + u"/galvor-client-"_s + QString::number(::geteuid()) + u'-' +
           QString::fromLatin1(hash);
}

FolderLock::Result FolderLock::Take() {
    bool locked = false;
    {
        const OwnerOnlyCreation creation;
        locked = m_lock.tryLock(0);
    }
    if (!locked)
        return m_lock.error() == QLockFile::LockFailedError ? Result::InUse : Result::Unavailable;
    Listen();
    return Result::Held;
}

void FolderLock::Listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &FolderLock::Answer);
    const QString name = ServerName(m_folder);
    if (!m_server->listen(name)) {
        // Only the lock's holder listens: a socket left under the name is a killed client's.
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
}

void FolderLock::Answer() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Nothing longer than the request is ever held.
        socket->setReadBufferSize(showRequest.size());
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(requestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < showRequest.size())
                return;
            if (socket->read(showRequest.size()) == showRequest) {
                if (ShowRequested)
                    ShowRequested();
                socket->write(shownAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool FolderLock::AskHolderToShow(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(ServerName(m_folder));
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray answer;
    while (answer.size() < shownAnswer.size() &&
           socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.read(shownAnswer.size() - answer.size());
    return answer == shownAnswer;
}

qint64 FolderLock::HolderPid() const {
    qint64 pid = 0;
    QString host;
    QString app;
    return m_lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}
