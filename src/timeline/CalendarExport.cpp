#include "timeline/CalendarExport.h"

#include "base/AppInfo.h"

#include <QCryptographicHash>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype MaxLineOctets = 75;

// What the event is, without its time: the same event counted again has the same identity.
QString Identity(const ComingEvent &e) {
    return u"%1|%2|%3:%4>%5:%6"_s.arg(int(e.Kind))
        .arg(e.Key)
        .arg(e.FromStar)
        .arg(e.FromPlanet)
        .arg(e.StarNumber)
        .arg(e.PlanetNumber);
}

QString Summary(const ComingEvent &e) {
    return ComingEventPlace(e) + u" — "_s + ComingEventText(e);
}

QString Description(const ComingEvent &e) {
    QString where;
    if (IsFleetEvent(e.Kind))
        where = u"Флот «"_s + e.Place + u"» (№ "_s + QString::number(e.FleetNumber) + u')';
    else
        where = u"Планета "_s + e.Place + u':' + QString::number(e.PlanetNumber) + u" ("_s +
                QString::number(e.StarNumber) + u')';
    const QString what = IsFleetEvent(e.Kind) && e.Kind != ComingEventKind::FleetTask
                             ? ComingEventDestination(e)
                             : e.Item;
    return where + u"\n"_s + ComingEventKindText(e.Kind) + u": "_s + what +
           u"\nПо данным клиента Галвор"_s;
}

// The due time to the whole second, in UTC.
QDateTime Start(qint64 dueMs) {
    return QDateTime::fromSecsSinceEpoch((dueMs + 500) / 1000, Qt::UTC);
}

} // namespace

QString CalendarExport::EscapedText(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
        case u';':
        case u',':
            out += u'\\';
            out += c;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            // CRLF is one line break; a lone CR is one too.
            if (i + 1 >= text.size() || text[i + 1] != u'\n')
                out += u"\\n"_s;
            break;
        default:
            if ((c.unicode() >= 0x20 && c.unicode() != 0x7f) || c == u'\t')
                out += c;
        }
    }
    return out;
}

QByteArray CalendarExport::FoldedLine(const QString &line) {
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 70 * 3 + 2);
    qsizetype lineOctets = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        // A character's length in UTF-8 from its lead byte.
        const auto lead = uchar(bytes[i]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (lineOctets + length > MaxLineOctets) {
            out += "\r\n ";
            lineOctets = 1;
        }
        out += bytes.mid(i, length);
        lineOctets += length;
        i += length;
    }
    return out + "\r\n";
}

QString CalendarExport::UtcText(const QDateTime &time) {
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

QString CalendarExport::UidFor(const TimelineRow &row) {
    const QString identity = Identity(row.Event);
    auto known = m_known.find(identity);
    if (known != m_known.end() &&
        std::abs(double(row.DueMs - known->second.DueMs)) <= SameEventSlack * 1000.0) {
        known->second.DueMs = row.DueMs;
        return known->second.Uid;
    }
    // The minute nearest the due time: a later count of the same event a few seconds off
    // most often falls into the same one, also after the client was started again.
    const qint64 minute = (row.DueMs + 30000) / 60000;
    const QByteArray hash = QCryptographicHash::hash(
        (identity + u'|' + QString::number(minute)).toUtf8(), QCryptographicHash::Sha1);
    const QString uid = QString::fromLatin1(hash.toHex()) + u"@galvor-client"_s;
    m_known[identity] = {uid, row.DueMs};
    return uid;
}

QByteArray CalendarExport::Text(const std::vector<TimelineRow> &rows, const QDateTime &stamp) {
    // What is a day past is not asked for again.
    for (auto it = m_known.begin(); it != m_known.end();)
        it = stamp.toMSecsSinceEpoch() - it->second.DueMs > 86400000 ? m_known.erase(it)
                                                                     : std::next(it);

    QByteArray out;
    const auto line = [&out](const QString &text) {
        out += FoldedLine(text);
    };
    line(u"BEGIN:VCALENDAR"_s);
    line(u"VERSION:2.0"_s);
    line(u"PRODID:-//Torvek//Galvor Client "_s + EscapedText(AppVersion) + u"//RU"_s);
    line(u"CALSCALE:GREGORIAN"_s);
    line(u"METHOD:PUBLISH"_s);
    line(u"X-WR-CALNAME:Галвор: события"_s);
    const QString stamped = UtcText(stamp);
    for (const TimelineRow &row : rows) {
        const QString summary = EscapedText(Summary(row.Event));
        line(u"BEGIN:VEVENT"_s);
        line(u"UID:"_s + UidFor(row));
        line(u"DTSTAMP:"_s + stamped);
        line(u"DTSTART:"_s + UtcText(Start(row.DueMs)));
        line(u"SUMMARY:"_s + summary);
        line(u"DESCRIPTION:"_s + EscapedText(Description(row.Event)));
        line(u"TRANSP:TRANSPARENT"_s);
        line(u"BEGIN:VALARM"_s);
        line(u"ACTION:DISPLAY"_s);
        line(u"TRIGGER:-PT"_s + QString::number(AlarmMinutes) + u'M');
        line(u"DESCRIPTION:"_s + summary);
        line(u"END:VALARM"_s);
        line(u"END:VEVENT"_s);
    }
    line(u"END:VCALENDAR"_s);
    return out;
}
