#include "chat/ChatStatePanel.h"

#include "chat/ChatState.h"

void ChatStatePanel::sSendTextToServer(const QString &) {}

void ChatStatePanel::AppendChatText(const QString &text) {
    m_state.History.Append(text);
}

void ChatStatePanel::sLoadUserList(const QString &text) {
    m_state.Users.sLoadUserList(text);
}

void ChatStatePanel::sAddIRCUser(const QString &sNick) {
    m_state.Users.sAddIRCUser(sNick);
}

void ChatStatePanel::sDeleteIRCUser(const QString &sNick) {
    m_state.Users.sDeleteIRCUser(sNick);
}

void ChatStatePanel::sRenameUser(const QString &sOldNick, const QString &sNewNick) {
    m_state.Users.sRenameUser(sOldNick, sNewNick);
}

void ChatStatePanel::sChangeMode(const QString &sNick, const QString &sMode) {
    m_state.Users.sChangeMode(sNick, sMode);
}
