#pragma once

#include <QString>

// What the protocol handler asks of the chat panel: send a line, add to the chat text, keep
// the user list. ChatStatePanel carries the calls out on the chat's state; the panel adds its
// connection and its views, tests record what was sent.
class ChatPanelCalls {
public:
    virtual ~ChatPanelCalls() = default;

    // Sends the text unchanged on the connection; without one, nothing happens.
    virtual void sSendTextToServer(const QString &text) = 0;
    // Appends text to the chat text: the same as Text = Text + text, without rebuilding the
    // whole history on every line.
    virtual void AppendChatText(const QString &text) = 0;

    virtual void sLoadUserList(const QString &text) = 0;
    virtual void sAddIRCUser(const QString &sNick) = 0;
    virtual void sDeleteIRCUser(const QString &sNick) = 0;
    virtual void sRenameUser(const QString &sOldNick, const QString &sNewNick) = 0;
    virtual void sChangeMode(const QString &sNick, const QString &sMode) = 0;
};
