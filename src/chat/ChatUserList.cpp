#include "chat/ChatUserList.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool SortsBefore(const QString &a, const QString &b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

QString ChatUserList::BareName(const QString &item) {
    QStringView name(item);
    if (name.startsWith(u'@'))
        name = name.mid(1);
    if (name.startsWith(u'+'))
        name = name.mid(1);
    return name.toString();
}

qsizetype ChatUserList::Find(const QString &name) const {
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (BareName(m_items.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ChatUserList::Insert(const QString &item) {
    if (m_items.size() >= MaxUsers)
        return;
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item, SortsBefore);
    m_items.insert(at, item);
}

void ChatUserList::sLoadUserList(const QString &text) {
    m_items.clear();
    for (const QString &word : text.split(u' ')) {
        if (word.isEmpty())
            break;
        Insert(word);
    }
}

void ChatUserList::sAddIRCUser(const QString &sNick) {
    Insert(sNick);
}

void ChatUserList::sDeleteIRCUser(const QString &sNick) {
    const qsizetype i = Find(sNick);
    if (i >= 0)
        m_items.removeAt(i);
}

void ChatUserList::sRenameUser(const QString &sOldNick, const QString &sNewNick) {
    const qsizetype i = Find(sOldNick);
    if (i < 0)
        return;
    const QString item = m_items.takeAt(i);
    const bool marked = item.startsWith(u'@') || item.startsWith(u'+');
    Insert(marked ? item.left(1) + sNewNick : sNewNick);
}

void ChatUserList::sChangeMode(const QString &sNick, const QString &sMode) {
    const qsizetype i = Find(sNick);
    if (i < 0)
        return;
    const QString item = m_items.at(i);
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
    m_items.removeAt(i);
    Insert(changed);
}

QString MessageToUserText(const QString &item, const QString &input) {
    QString rest = input;
    if (input.startsWith(u"/MSG "_s, Qt::CaseInsensitive))
        rest = input.section(u' ', 2);
    return u"/MSG "_s + ChatUserList::BareName(item) + u" "_s + rest;
}
