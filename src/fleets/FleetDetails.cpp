#include "fleets/FleetDetails.h"

#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "protocol/AnswerFields.h"
#include "protocol/Session.h"

#include <QList>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

qint32 NumberOf(QStringView text) {
    return ReadInt32(text).value_or(0);
}

// Reads an entry field by field, each the number before the next delimiter. When the
// delimiter is missing the whole remaining text stays to be read, so a short entry fills
// several fields from the same text.
class EntryReader {
public:
    explicit EntryReader(QStringView entry) : m_rest(entry) {}

    QStringView Before(QChar delimiter) {
        const qsizetype at = m_rest.indexOf(delimiter);
        if (at < 0)
            return m_rest;
        const QStringView head = m_rest.first(at);
        m_rest = m_rest.sliced(at + 1);
        return head;
    }
    qint32 NumberBefore(QChar delimiter) { return NumberOf(Before(delimiter)); }
    QStringView Rest() const { return m_rest; }

private:
    QStringView m_rest;
};

// The ";"-terminated entries of a list: text after the last ";" is no entry.
QList<QStringView> EntriesOf(QStringView list) {
    QList<QStringView> entries = list.split(u';');
    entries.removeLast();
    return entries;
}

FleetOrderRecord ParseOrder(QStringView entry) {
    EntryReader r(entry);
    FleetOrderRecord order;
    order.Sequence = r.NumberBefore(u'-');
    order.OrderCode = r.NumberBefore(u'=');
    order.Parameter = CutField(r.Rest(), FieldLimits::OrderParameter);
    return order;
}

HoldItemRecord ParseHoldItem(QStringView entry) {
    EntryReader r(entry);
    HoldItemRecord item;
    item.ProjectNumber = r.NumberBefore(u':');
    item.Count = r.NumberBefore(u'-');
    item.ContentNumber = r.NumberBefore(u':');
    item.ContentLevel = r.NumberBefore(u'-');
    item.ContentAmount = r.NumberBefore(u'=');
    item.Mass = NumberOf(r.Rest());
    return item;
}

} // namespace

FleetDetails ParseFleetDetails(const QString &value) {
    FleetDetails d;
    if (value.isEmpty())
        return d;
    const QList<QStringView> parts = QStringView(value).split(u'#');
    const auto part = [&parts](qsizetype k) {
        return k < parts.size() ? parts[k] : QStringView();
    };
    for (QStringView entry : EntriesOf(part(1)))
        d.Orders.Append(ParseOrder(entry));
    for (QStringView entry : EntriesOf(part(2)))
        d.Hold.Append(ParseHoldItem(entry));
    d.Survivability = NumberOf(part(3));
    d.Shields = NumberOf(part(4));
    d.Helium = NumberOf(part(5));
    return d;
}

FleetDetails LoadFleetDetails(RequestChannel &channel, qint32 fleetNumber) {
    const QString answer = GameRequest(channel, u"ft="_s + QString::number(fleetNumber));
    return ParseFleetDetails(GetField(answer, u"ft"_s));
}
