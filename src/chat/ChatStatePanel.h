#pragma once

#include "chat/ChatPanelCalls.h"

struct ChatState;

// The panel's calls carried out on the chat's state alone: the text and the user list are
// kept there, nothing is sent and nothing drawn. The chat panel builds on it with its
// connection and its views; tests, benchmarks and the fuzz target use it as it is.
class ChatStatePanel : public ChatPanelCalls {
public:
    // state must outlive the panel.
    explicit ChatStatePanel(ChatState &state) : m_state(state) {}

    void sSendTextToServer(const QString &text) override;
    void AppendChatText(const QString &text) override;
    void sLoadUserList(const QString &text) override;
    void sAddIRCUser(const QString &sNick) override;
    void sDeleteIRCUser(const QString &sNick) override;
    void sRenameUser(const QString &sOldNick, const QString &sNewNick) override;
    void sChangeMode(const QString &sNick, const QString &sMode) override;

protected:
    ChatState &m_state;
};
