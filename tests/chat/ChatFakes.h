#pragma once

#include "chat/ChatHistory.h"
#include "chat/ChatPanelCalls.h"
#include "chat/ChatUserList.h"

#include <QString>
#include <QStringList>

#include <ostream>

// A chat panel without a window: keeps the text and the user list as the real one does and
// records what was sent.
class FakeChatPanel : public ChatPanelCalls {
public:
    QStringList Sent;
    ChatHistory History;
    ChatUserList Users;

    void sSendTextToServer(const QString &text) override { Sent.append(text); }
    void AppendChatText(const QString &text) override { History.Append(text); }
    void sLoadUserList(const QString &text) override { Users.sLoadUserList(text); }
    void sAddIRCUser(const QString &sNick) override { Users.sAddIRCUser(sNick); }
    void sDeleteIRCUser(const QString &sNick) override { Users.sDeleteIRCUser(sNick); }
    void sRenameUser(const QString &sOldNick, const QString &sNewNick) override {
        Users.sRenameUser(sOldNick, sNewNick);
    }
    void sChangeMode(const QString &sNick, const QString &sMode) override {
        Users.sChangeMode(sNick, sMode);
    }
    const QStringList &Lines() const { return History.Lines(); }
};

// Readable failures for texts in this program's tests.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *out) {
    *out << '{';
    for (const QString &s : list)
        *out << " \"" << s.toStdString() << '"';
    *out << " }";
}
