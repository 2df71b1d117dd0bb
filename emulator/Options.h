#pragma once

#include "GameScript.h"
#include "HttpFront.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct Options {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;
    QString advertise; // empty: host:port as bound
    std::uint64_t seed = 1;
    int stars = 3000;
    int queueSeconds = 0; // every queue item's duration; 0: the world's own
    ScriptSettings script;
    FrontSettings front;
};

// Reads the command line; on a bad one prints why to stderr and gives nothing.
std::optional<Options> parseOptions(const QStringList &arguments);
