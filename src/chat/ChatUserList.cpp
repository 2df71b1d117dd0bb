#include "chat/ChatUserList.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// What QString's case-insensitive comparison compares: one folded value per UTF-16 unit, a
// low surrogate after a high one standing for the folded pair. Comparing two keys gives the
// same order as comparing the texts ignoring case, so the list can be searched by them.
std::u32string FoldKey(QStringView text) {
    std::u32string key;
    key.reserve(size_t(text.size()));
    char16_t last = 0;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        char32_t code = unit;
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            code = QChar::surrogateToUcs4(last, unit);
        last = unit;
        key.push_back(QChar::toCaseFolded(code));
    }
    return key;
}

} // namespace

// Items in the list's order: ignoring case first, then as written, then as they came.
struct ChatUserList::Entry {
    std::u32string Key;
    QString Item;
    quint64 Added = 0;

    bool operator<(const Entry &other) const {
        if (Key != other.Key)
            return Key < other.Key;
        if (Item != other.Item)
            return Item < other.Item;
        return Added < other.Added;
    }
};

// A balanced tree that also knows each entry's row.
struct ChatUserList::Tree
    : __gnu_pbds::tree<Entry, __gnu_pbds::null_type, std::less<Entry>, __gnu_pbds::rb_tree_tag,
                       __gnu_pbds::tree_order_statistics_node_update> {};

ChatUserList::ChatUserList(qsizetype maxUsers)
    : m_maxUsers(maxUsers), m_tree(std::make_unique<Tree>()) {}
ChatUserList::~ChatUserList() = default;
ChatUserList::ChatUserList(ChatUserList &&) noexcept = default;

qsizetype ChatUserList::Count() const {
    return qsizetype(m_tree->size());
}

QString ChatUserList::At(qsizetype row) const {
    return m_tree->find_by_order(size_t(row))->Item;
}

QStringList ChatUserList::Items() const {
    QStringList items;
    items.reserve(Count());
    for (const Entry &e : *m_tree)
        items.append(e.Item);
    return items;
}

QString ChatUserList::BareName(const QString &item) {
    QStringView name(item);
    if (name.startsWith(u'@'))
        name = name.mid(1);
    if (name.startsWith(u'+'))
        name = name.mid(1);
    return name.toString();
}

const ChatUserList::Entry *ChatUserList::FindFirst(const QString &name) const {
    // An item named name is name itself or name after "+", "@" or "@+", and items that are
    // equal ignoring case sit together in the tree. A form counts only where its bare name
    // is name again: "+x" is not the bare name of "+x".
    const Entry *first = nullptr;
    for (const QString &mark : {QString(), u"+"_s, u"@"_s, u"@+"_s}) {
        const QString item = mark + name;
        if (BareName(item) != name)
            continue;
        Entry probe{FoldKey(item), QString(), 0};
        const auto it = m_tree->lower_bound(probe);
        if (it != m_tree->end() && it->Key == probe.Key && (!first || *it < *first))
            first = &*it;
    }
    return first;
}

void ChatUserList::Insert(const QString &item, bool tell) {
    if (Count() >= m_maxUsers)
        return;
    Entry entry{FoldKey(item), item, m_added++};
    if (tell && m_observer)
        m_observer->BeforeInsert(qsizetype(m_tree->order_of_key(entry)));
    m_tree->insert(std::move(entry));
    if (tell && m_observer)
        m_observer->AfterInsert();
}

QString ChatUserList::Remove(Entry entry) {
    if (m_observer)
        m_observer->BeforeRemove(qsizetype(m_tree->order_of_key(entry)));
    m_tree->erase(entry);
    if (m_observer)
        m_observer->AfterRemove();
    return entry.Item;
}

void ChatUserList::sLoadUserList(const QString &text) {
    if (m_observer)
        m_observer->BeforeReset();
    m_tree->clear();
    for (QStringView word : QStringView(text).split(u' ')) {
        if (word.isEmpty())
            break;
        Insert(word.toString(), false);
    }
    if (m_observer)
        m_observer->AfterReset();
}

void ChatUserList::sAddIRCUser(const QString &sNick) {
    Insert(sNick, true);
}

void ChatUserList::sDeleteIRCUser(const QString &sNick) {
    if (const Entry *entry = FindFirst(sNick))
        Remove(*entry);
}

void ChatUserList::sRenameUser(const QString &sOldNick, const QString &sNewNick) {
    const Entry *entry = FindFirst(sOldNick);
    if (!entry)
        return;
    const QString item = Remove(*entry);
    const bool marked = item.startsWith(u'@') || item.startsWith(u'+');
    Insert(marked ? item.left(1) + sNewNick : sNewNick, true);
}

void ChatUserList::sChangeMode(const QString &sNick, const QString &sMode) {
    const Entry *entry = FindFirst(sNick);
    if (!entry)
        return;
    const QString item = entry->Item;
    const QString bare = BareName(item);
    const QString mode = sMode.toUpper();
    const bool op = item.startsWith(u'@');
    QString changed;
    if (mode == u"+O"_s)
        changed = u"@"_s + bare;
    else if (mode == u"-O"_s)
        changed = bare;
    else if (mode == u"+V"_s && !op)
        changed = u"+"_s + bare;
    else if (mode == u"-V"_s && !op)
        changed = bare;
    else
        return;
    Remove(*entry);
    Insert(changed, true);
}

QString MessageToUserText(const QString &item, const QString &input) {
    QString rest = input;
    if (input.startsWith(u"/MSG "_s, Qt::CaseInsensitive))
        rest = input.section(u' ', 2);
    return u"/MSG "_s + ChatUserList::BareName(item) + u" "_s + rest;
}
