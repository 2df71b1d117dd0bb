#include "starmap/MapRefresh.h"

#include "base/MainFormApi.h"
#include "base/Services.h"
#include "components/ComponentSet.h"
#include "components/WindowFace.h"
#include "player/PlayerState.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"
#include "protocol/SessionState.h"
#include "starmap/StarFields.h"
#include "starmap/StarMapState.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// A flag character read as a number: its digit, 0 when it is missing or not a digit.
quint8 flagDigit(QStringView flags, qsizetype i) {
    if (i >= flags.size())
        return 0;
    const char16_t c = flags[i].unicode();
    return (c >= u'0' && c <= u'9') ? quint8(c - u'0') : 0;
}

// entry = flags ":" number ":" name ":" X "-" Y into star i; false when it is malformed.
bool parseEntry(QStringView entry, StarCatalogue &stars, qint32 i) {
    QStringView part[4];
    const qsizetype found = starfields::SplitInto(entry, u':', part, 4);
    // A missing part 0 reads as no flag characters at all.
    const QStringView flags = found > 0 ? part[0] : QStringView();
    stars.SetExplored(i, flagDigit(flags, 0) == 1);
    stars.SetBeacon(i, flagDigit(flags, 1) == 1);
    stars.SetStarKind(i, flagDigit(flags, 2));
    stars.SetMarker(i, flagDigit(flags, 3));

    if (found < 2)
        return false;
    const auto number = starfields::ReadInt32(part[1]);
    if (!number)
        return false;
    stars.SetNumber(i, *number);
    if (found < 3)
        return false;
    stars.SetName(i, StoredStarName(part[2]));
    if (found < 4)
        return false;

    QStringView xy[2];
    const qsizetype pieces = starfields::SplitInto(part[3], u'-', xy, 2);
    if (pieces < 1)
        return false;
    const auto x = starfields::ReadInt32(xy[0]);
    if (!x)
        return false;
    stars.SetX(i, *x);
    if (pieces < 2)
        return false;
    const auto y = starfields::ReadInt32(xy[1]);
    if (!y)
        return false;
    stars.SetY(i, *y);
    return true;
}

} // namespace

StarListParse ParseStarListValue(QStringView value) {
    StarListParse result;
    const qsizetype count = value.count(u';');
    // Each complete entry has at least its three ":", its "-" and its ";".
    if (!CountFits(count, value.size(), ListBounds::StarEntrySize, ListBounds::MaxStars)) {
        result.Malformed = true;
        return result;
    }
    result.Stars = StarCatalogue(qint32(count));
    qsizetype pos = 0;
    for (qint32 i = 1; i <= qint32(count); ++i) {
        const qsizetype end = value.indexOf(u';', pos);
        if (!parseEntry(value.sliced(pos, end - pos), result.Stars, i)) {
            result.Malformed = true;
            break;
        }
        pos = end + 1;
    }
    result.Stars.Squeeze();
    return result;
}

MapRefreshResult RefreshStarMap(StarMapState &map, const PlayerState &player,
                                RequestChannel &channel) {
    const qint64 failedBefore = channel.session.FailedRequests;
    const QString value = GetField(GameRequest(channel, u"o3=1"_s), u"pl"_s);
    // The whole answer is read into a catalogue of its own first: only a complete, valid one
    // replaces the map, so a bad answer cannot cost the player the map or "Maplist.txt".
    StarListParse parsed;
    if (!value.isEmpty())
        parsed = ParseStarListValue(value);
    MapRefreshResult result = MapRefreshResult::Refreshed;
    QString why;
    if (parsed.Malformed) {
        result = MapRefreshResult::Malformed;
        why = u"ответ сервера повреждён"_s;
    } else if (parsed.Stars.IsEmpty()) {
        // Not a single complete entry: an empty map from the server is no map at all.
        result = MapRefreshResult::Unchanged;
        if (channel.session.FailedRequests != failedBefore)
            why = channel.session.Connection.LastFailure;
        else if (channel.session.SessionKey.isEmpty())
            why = u"нет входа в игру"_s;
        else
            why = u"в ответе нет звёзд"_s;
    }
    if (result != MapRefreshResult::Refreshed) {
        if (channel.components.WindowFace)
            channel.components.WindowFace->ShowNotice(u"Карта не обновлена: "_s + why);
        return result;
    }
    map.StarList = std::move(parsed.Stars);
    map.MapListPartial = false;
    MarkOwnStars(map, player);
    if (channel.services.MainForm)
        channel.services.MainForm->sSetAllStars();
    return MapRefreshResult::Refreshed;
}

void MarkOwnStars(StarCatalogue &stars, QStringView planetListText) {
    QSet<qint32> own;
    qsizetype pos = 0;
    for (qsizetype end = planetListText.indexOf(u';'); end >= 0;
         end = planetListText.indexOf(u';', pos)) {
        const QStringView entry = planetListText.sliced(pos, end - pos);
        const qsizetype colon = entry.indexOf(u':');
        // No number (or one out of range) gives 0, which no real star carries.
        own.insert(starfields::ReadInt32(colon < 0 ? entry : entry.left(colon)).value_or(0));
        pos = end + 1;
    }
    if (own.isEmpty())
        return;
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        if (own.contains(stars.Number(i)))
            stars.SetOwnFlags(i, stars.OwnFlags(i) | 1);
    }
}

void MarkOwnStars(StarMapState &map, const PlayerState &player) {
    MarkOwnStars(map.StarList, player.PlanetListText);
}
