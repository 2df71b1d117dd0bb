#pragma once

#include <QDateTime>
#include <QString>

// What the client knows of its connection: on after a request that succeeded; after one that
// failed, off since the first failure of the run, with the last failure's host and reason.
struct ConnectionStatus {
    bool Connected = true;
    bool Known = false;      // false until the first request ended
    QDateTime DownSince;     // the first failed request since the last good one
    QDateTime LastFailureAt; // the last failed request
    QString LastHost;
    QString LastFailure;

    bool operator==(const ConnectionStatus &) const = default;
};
