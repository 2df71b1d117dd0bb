#pragma once

#include <QProcess>

// Ends a helper process a test started: politely first, then for sure.
inline void StopProcess(QProcess &process, int waitMs = 3000) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(waitMs);
    }
}
