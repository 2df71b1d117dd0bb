#include "player/PlanetDetails.h"

#include "base/Clock.h"
#include "base/ErrorReport.h"
#include "base/Numbers.h"
#include "base/RuntimeErrors.h"
#include "base/Services.h"
#include "player/PlayerState.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"
#include "protocol/UrlEncode.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

PlanetRecord *Find(PlayerState &player, qint32 index) {
    return player.Planets.Contains(index) ? &player.Planets[index] : nullptr;
}

// Reads the parts one field at a time and remembers the first failure; once failed, every
// later read is skipped so the fields after it keep their old values.
class PartReader {
public:
    explicit PartReader(const QStringList &parts) : m_parts(parts) {}

    qint32 Error() const { return m_error; }

    void Text(qsizetype k, QString &field) {
        if (const std::optional<QString> p = Part(k))
            field = *p;
    }
    void Int32(qsizetype k, qint32 &field) {
        if (const std::optional<QString> p = Part(k))
            Store(ReadInt32(*p), field);
    }
    void Byte(qsizetype k, quint8 &field) {
        if (const std::optional<QString> p = Part(k))
            Store(ReadByte(*p), field);
    }
    // The text must be a number as a whole (a fraction is rounded); an empty text or one
    // with anything else in it is a type mismatch.
    void StrictInt32(qsizetype k, qint32 &field) {
        const std::optional<QString> p = Part(k);
        if (!p)
            return;
        static const QRegularExpression decimal(
            uR"(^[ \t]*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?[ \t]*$)"_s);
        static const QRegularExpression radix(uR"(^[ \t]*&([hH][0-9A-Fa-f]+|[oO][0-7]+)[ \t]*$)"_s);
        if (!decimal.match(*p).hasMatch() && !radix.match(*p).hasMatch()) {
            m_error = RuntimeError::TypeMismatch;
            return;
        }
        Store(ReadInt32(*p), field);
    }

private:
    std::optional<QString> Part(qsizetype k) {
        if (m_error != 0)
            return std::nullopt;
        if (k >= m_parts.size()) {
            m_error = RuntimeError::SubscriptOutOfRange;
            return std::nullopt;
        }
        return m_parts[k];
    }
    template <class T> void Store(const std::optional<T> &value, T &field) {
        if (value)
            field = *value;
        else
            m_error = RuntimeError::Overflow;
    }

    const QStringList &m_parts;
    qint32 m_error = 0;
};

PlanetRecord Failed(const Services &services, qint32 runtimeError, qint32 index) {
    ShowErrorReport(services, ReportKind::PlanetDetails, runtimeError, QString::number(index));
    return {};
}

} // namespace

qint32 FillPlanetDetails(PlanetRecord &planet, const QStringList &parts) {
    PartReader r(parts);
    r.Int32(0, planet.StarNumber);
    r.Byte(1, planet.PlanetNumber);
    r.Int32(2, planet.PictureNumber);
    r.Int32(3, planet.SitesUsed);
    r.Int32(4, planet.SitesTotal);
    r.Int32(5, planet.Detail5);
    r.Int32(6, planet.Detail6);
    r.Int32(7, planet.Detail7);
    r.Int32(8, planet.Detail8);
    r.Int32(9, planet.Detail9);
    r.Int32(10, planet.Detail10);
    r.Int32(11, planet.Detail11);
    r.Int32(12, planet.Detail12);
    r.Text(13, planet.ConstructionQueue);
    r.Text(14, planet.ResearchQueue);
    // The server sends ships before assembly; the record keeps assembly first.
    r.Text(16, planet.AssemblyQueue);
    r.Text(15, planet.ShipQueue);
    r.Text(17, planet.Detail17);
    r.Text(18, planet.Detail18);
    r.Text(19, planet.ComponentStore);
    r.Text(20, planet.ShipStore);
    r.Text(21, planet.Detail21);
    r.Text(23, planet.Detail23);
    r.Int32(24, planet.Detail24);
    r.Text(25, planet.TradeShipStore);
    r.Text(26, planet.Detail26);
    r.StrictInt32(27, planet.Detail27);
    return r.Error();
}

PlanetRecord LoadPlanetDetails(PlayerState &player, RequestChannel &channel, qint32 index,
                               bool force) {
    const PlanetRecord *planet = Find(player, index);
    if (!planet)
        return Failed(channel.services, RuntimeError::SubscriptOutOfRange, index);
    if (planet->StarNumber != 0 && !force)
        return *planet;

    // Star and planet number as the list has them; encoded so that list text cannot add
    // parameters of its own to the request.
    const QString entry = SplitField(player.PlanetListText, index, u";"_s, false);
    const QString request = u"sr="_s + UrlEncode(SplitField(entry, 1, u":"_s, false), false) +
                            u':' + UrlEncode(SplitField(entry, 2, u":"_s, false), false);
    const QString value = GetField(GameRequest(channel, request), u"sr"_s);

    // The request keeps events flowing, so a summary may have rebuilt the list meanwhile:
    // look the record up again rather than hold on to it, and drop an answer about a planet
    // that is no longer the one at this index (that summary shows the new list itself).
    PlanetRecord *stored = Find(player, index);
    if (!stored || SplitField(player.PlanetListText, index, u";"_s, false) != entry)
        return {};
    if (value.isEmpty())
        return *stored;

    if (const qint32 error = FillPlanetDetails(*stored, value.split(u'#')); error != 0)
        return Failed(channel.services, error, index);
    stored->LoadTime = ClockStamp::Take(channel.services.clock);
    return *stored;
}
