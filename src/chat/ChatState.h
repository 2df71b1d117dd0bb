#pragma once

#include "chat/ChatHistory.h"
#include "chat/ChatUserList.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What the chat keeps from one event to the next: the connection's nick and channel, the line
// still arriving, the reply limit, the channel's users and the chat text. The protocol
// handler and the panel work on it; the panel's widgets only show it.
struct ChatState {
    explicit ChatState(qsizetype maxUsers = ChatUserList::MaxUsers) : Users(maxUsers) {}

    // The nick the server gave the client; kept across connections until the next welcome.
    QString ChatOwnNick;

    // The text that arrived after the last complete line, at most ChatModule::MaxLineLength.
    QString ChatReceiveBuffer;
    bool ReceiveOverflow = false;  // the current line passed the limit; the rest is dropped
    bool ReceiveEndedInCr = false; // the last arrival ended in CR: a LF next ends the line

    // When a client-to-client query was last answered, in steady milliseconds.
    std::optional<qint64> LastCtcpReply;

    // The channel that plain typed text goes to, and the lines sent once the connection opens.
    QString ActiveChannel;
    QString ChatGreeting;
    bool ConnectionOpen = false; // a connection was asked for and its closing is not yet shown
    bool QuitSent = false;

    ChatUserList Users;
    ChatHistory History;
};
