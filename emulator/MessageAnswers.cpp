/*
 * Answers the client's mailbox requests: listing numbers, fetching texts, sending and deleting.
 * Reading takes two steps, as latestMessages() hands out numbers and fetchMessages() then returns
 * the records for the numbers asked for. Listing already clears the unread flags, before any text
 * is fetched. Sending cuts the raw bytes apart, decodes the pieces and replaces reserved
 * characters before the world stores anything.
 */
#include "Answers.h"

#include "WireText.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace answers {

namespace {

QString num(qint64 n) {
    return QString::number(n);
}

// The payload's "<:>" separators arrive as they are or with their angle brackets (and
// perhaps the colon) percent-encoded by the client's URL library; the encoded free texts
// between them never hold a bare ":".
QPair<qsizetype, qsizetype> findSeparator(const QByteArray &raw, qsizetype from) {
    // Matching is done on a lower-case copy, so "%3C" is found too, and its offsets hold for the
    // raw bytes because the length is the same. The earliest match of any form wins: "Hi%3C:%3EYo"
    // gives position 2 and length 7. Without a match the position is -1.
    static const QList<QByteArray> forms = {"<:>", "%3c:%3e", "%3c%3a%3e"};
    const QByteArray lower = raw.toLower();
    qsizetype best = -1;
    qsizetype length = 0;
    for (const QByteArray &form : forms) {
        const qsizetype at = lower.indexOf(form, from);
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            length = form.size();
        }
    }
    return {best, length};
}

// Text that would break the answer grammars of the mailbox is replaced.
QString safeSubject(QString text) {
    return text.replace(u'#', u'№').replace(u'&', u'+').replace(u'\r', u' ').replace(u'\n', u' ');
}

QString safeBody(QString text) {
    // The pair "\r\n" goes first, so that it becomes one break and not two.
    text.replace(u"\r\n"_s, u"<br>"_s).replace(u'\n', u"<br>"_s).replace(u'\r', u"<br>"_s);
    return text.replace(u"<#>"_s, u"<# >"_s).replace(u'&', u'+');
}

} // namespace

QString latestMessages(World &world, const QString &argument) {
    QList<int> numbers;
    for (const Message &m : world.messages())
        numbers.append(m.number);
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());
    // Unread messages are listed even if the client asks for fewer: asking for 2 with 3 unread
    // yields three numbers. The count must be taken before markAllRead() sets it to zero.
    const int wanted = std::max(leadingNumber(argument), world.unreadCount());
    QStringList list;
    for (int i = 0; i < numbers.size() && i < wanted; ++i)
        list << num(numbers.at(i));
    world.markAllRead();
    return u"er=0&nl="_s + list.join(u',');
}

QString fetchMessages(const World &world, const QString &argument) {
    // Any run of non-digits separates numbers, so "12,15;15" asks for 12 and 15. Duplicates
    // collapse and unknown numbers are passed over.
    static const QRegularExpression separators(u"[^0-9]+"_s);
    QSet<int> wanted;
    for (const QString &part : argument.split(separators, Qt::SkipEmptyParts))
        wanted.insert(part.toInt());
    QList<const Message *> found;
    for (const Message &m : world.messages()) {
        if (wanted.contains(m.number))
            found.append(&m);
    }
    // Oldest first: the client puts the last record of the answer on top.
    std::sort(found.begin(), found.end(),
              [](const Message *a, const Message *b) { return a->number < b->number; });
    QString text = u"er=0"_s;
    for (const Message *m : found) {
        text += u"&ms="_s + num(m->number) + u'#' + m->sender + u'#' + m->date + u'#' + m->subject +
                u"<#>"_s + m->body + u"<#>"_s;
    }
    return text;
}

// Splits "recipient:subject<:>body<:>" before decoding, because a decoded ':' inside a text would
// look like a delimiter. What follows the second separator is ignored, and without one the body
// runs to the end.
QString sendMessage(World &world, const QByteArray &raw, const QString &date) {
    qsizetype colon = raw.indexOf(':');
    qsizetype colonLength = 1;
    if (colon < 0) {
        colon = raw.toLower().indexOf("%3a");
        colonLength = 3;
    }
    if (colon < 0)
        return u"er=0&nm=0"_s;
    const QString recipient = wire::percentDecode(raw.left(colon)).trimmed();
    const qsizetype start = colon + colonLength;
    const auto [first, firstLength] = findSeparator(raw, start);
    if (first < 0)
        return u"er=0&nm=0"_s;
    const auto [second, secondLength] = findSeparator(raw, first + firstLength);
    Q_UNUSED(secondLength);
    const QByteArray subjectRaw = raw.mid(start, first - start);
    const qsizetype bodyStart = first + firstLength;
    const QByteArray bodyRaw =
        second < 0 ? raw.mid(bodyStart) : raw.mid(bodyStart, second - bodyStart);
    const QString subject = safeSubject(wire::percentDecode(subjectRaw));
    const QString body = safeBody(wire::percentDecode(bodyRaw));
    if (recipient.isEmpty() || body.isEmpty() || !world.knowsNick(recipient))
        return u"er=0&nm=0"_s;
    // Only mail to oneself lands in this mailbox. Mail to another known player is answered as sent
    // but stored nowhere.
    if (recipient.compare(world.player().nick, Qt::CaseInsensitive) == 0)
        world.deliver(world.player().nick, date, subject, body);
    return u"er=0&nm=1"_s;
}

QString deleteMessage(World &world, const QString &argument) {
    return world.deleteMessage(leadingNumber(argument)) ? u"er=0&dm=1"_s : u"er=0&dm=0"_s;
}

} // namespace answers
