#pragma once

#include "components/BackCallbacks.h"

#include <QString>

class AppState;

// The call-back object handed to the outside components so that they can reach back into
// the client. It keeps no state of its own beyond the application state it reads.
class c_BackClass final : public BackCallbacks {
public:
    explicit c_BackClass(AppState &state) : m_state(state) {}
    QString tPicturesPath() const override;
    QString sGetLoginNick() const override;
    // Fetches the URL through the client's request channel; the answer unchanged.
    QString sGetLinkText(const QString &sLink) override;

private:
    AppState &m_state;
};
