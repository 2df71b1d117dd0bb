#pragma once

#include <QString>

// What the map exchange keeps while the client runs, also while its window is closed: the
// folder its file chooser was last in (empty: none yet).
struct ExchangeState {
    QString LastFolder;
};
