#pragma once

#include "components/ConnectionStatus.h"

#include <QString>
#include <QtGlobal>

// The session with the game server and the state of the request channel.
struct SessionState {
    QString SessionKey;
    QString ServerPrefix;
    QString ChatServer;
    QString ChatChannel;

    // The connection as the last requests found it, and how many requests failed in all, lost
    // or refused by the game server (a loader compares the count to learn that one of its
    // requests failed).
    ConnectionStatus Connection;
    qint64 FailedRequests = 0;
    // Whether the session server named by the last login has answered once.
    bool SessionServerAnswered = false;

    // The busy flag sCancelTrue: true while any request runs. A depth count underneath, so a
    // nested request that ends cannot clear it under the outer one.
    int BusyDepth = 0;
    bool sCancelTrue() const { return BusyDepth > 0; }
    // Set when the system asks the client to end: no new request starts from then on.
    bool Closing = false;
};

// Marks the client busy for its lifetime.
class BusyGuard {
public:
    explicit BusyGuard(SessionState &session) : m_session(session) { ++m_session.BusyDepth; }
    ~BusyGuard() { --m_session.BusyDepth; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    SessionState &m_session;
};
