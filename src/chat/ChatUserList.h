#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// The channel's users as the chat panel lists them: nicks kept in case-insensitive order,
// an operator marked "@", a voiced user "+". Every operation acts on the first item whose
// bare name matches, ignoring case, and does nothing when none does.
//
// Adding, removing, renaming and finding an item cost O(log n), however large the channel,
// so a server that floods joins and parts is handled at the speed it sends them. A view
// follows the list through its Observer, told of each item as it comes and goes.
class ChatUserList {
public:
    // Enough for any real channel; a server that announces more is not believed.
    static constexpr qsizetype MaxUsers = 10000;

    // Told before and after every change, with the row it happens at.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void BeforeInsert(qsizetype row) = 0;
        virtual void AfterInsert() = 0;
        virtual void BeforeRemove(qsizetype row) = 0;
        virtual void AfterRemove() = 0;
        // The whole list is replaced.
        virtual void BeforeReset() = 0;
        virtual void AfterReset() = 0;
    };

    explicit ChatUserList(qsizetype maxUsers = MaxUsers);
    ~ChatUserList();
    ChatUserList(ChatUserList &&) noexcept;

    qsizetype Count() const;
    // The item at row, from 0 (row must be below Count()).
    QString At(qsizetype row) const;
    // Every item in order.
    QStringList Items() const;

    // The item without one leading "@" and then without one leading "+".
    static QString BareName(const QString &item);

    void sLoadUserList(const QString &text);
    void sAddIRCUser(const QString &sNick);
    void sDeleteIRCUser(const QString &sNick);
    void sRenameUser(const QString &sOldNick, const QString &sNewNick);
    void sChangeMode(const QString &sNick, const QString &sMode);

    // One observer at a time; null: none.
    void SetObserver(Observer *observer) { m_observer = observer; }

private:
    struct Tree;
    struct Entry;

    // The entry of the first item whose bare name is name, ignoring case; null for none.
    const Entry *FindFirst(const QString &name) const;
    void Insert(const QString &item, bool tell);
    // Removes the entry and gives back its item.
    QString Remove(Entry entry);

    qsizetype m_maxUsers;
    std::unique_ptr<Tree> m_tree;
    quint64 m_added = 0; // counts additions: equal items keep the order they came in
    Observer *m_observer = nullptr;
};

// The input line after a click on a user: "/MSG " + the user's bare name + " " and what was
// typed, without the old "/MSG nick" when the line already began with one.
QString MessageToUserText(const QString &item, const QString &input);
