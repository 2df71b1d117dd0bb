#pragma once

#include <QString>
#include <QStringList>

// The channel's users as the chat panel lists them: nicks kept in case-insensitive order,
// an operator marked "@", a voiced user "+". Every operation acts on the first item whose
// bare name matches, ignoring case, and does nothing when none does.
class ChatUserList {
public:
    // Enough for any real channel; a server that announces more is not believed.
    static constexpr qsizetype MaxUsers = 10000;

    const QStringList &Items() const { return m_items; }

    // The item without one leading "@" and then without one leading "+".
    static QString BareName(const QString &item);

    void sLoadUserList(const QString &text);
    void sAddIRCUser(const QString &sNick);
    void sDeleteIRCUser(const QString &sNick);
    void sRenameUser(const QString &sOldNick, const QString &sNewNick);
    void sChangeMode(const QString &sNick, const QString &sMode);

private:
    qsizetype Find(const QString &name) const;
    void Insert(const QString &item);

    QStringList m_items;
};

// The input line after a click on a user: "/MSG " + the user's bare name + " " and what was
// typed, without the old "/MSG nick" when the line already began with one.
QString MessageToUserText(const QString &item, const QString &input);
