#include "starmap/c_SearchModule.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "protocol/RequestChannel.h"
#include "starmap/StarInfo.h"
#include "starmap/StarMapState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

StarNamePattern::StarNamePattern(const QString &pattern) {
    const QString upper = pattern.toUpper();
    const bool first = upper.startsWith(u'*');
    const bool last = upper.endsWith(u'*');
    if (first && last) {
        // A lone "*" leaves nothing between the stars, and nothing is in every name.
        m_kind = Kind::Contains;
        m_text = upper.size() >= 2 ? upper.mid(1, upper.size() - 2).trimmed() : QString();
    } else if (first) {
        m_kind = Kind::EndsWith;
        m_text = upper.mid(1).trimmed();
    } else if (last) {
        m_kind = Kind::BeginsWith;
        m_text = upper.chopped(1).trimmed();
    } else {
        m_kind = Kind::Equals;
        m_text = upper;
    }
    m_anyChar = m_text.contains(u'?');
}

namespace {

constexpr char16_t NoSimpleUpper = 0xFFFF;
constexpr char16_t TableEnd = 0x800; // Latin, Greek, Cyrillic and more

// The upper case of each character below TableEnd whose upper case is one character, as
// QString::toUpper gives it; NoSimpleUpper for those that become more ("ß" is "SS").
const std::array<char16_t, TableEnd> &upperTable() {
    static const std::array<char16_t, TableEnd> table = [] {
        std::array<char16_t, TableEnd> t{};
        for (char16_t c = 0; c < TableEnd; ++c) {
            const QString upper = QString(QChar(c)).toUpper();
            t[c] = upper.size() == 1 ? upper[0].unicode() : NoSimpleUpper;
        }
        return t;
    }();
    return table;
}

// name.toUpper() into `out`, without a new string for every name: QString::toUpper takes
// each character on its own, so a name made of characters of the table is upper-cased by it.
// Any other name goes to QString::toUpper itself.
void upperInto(QStringView name, QString &out) {
    const std::array<char16_t, TableEnd> &table = upperTable();
    out.resize(name.size());
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const char16_t upper = u < TableEnd ? table[u] : NoSimpleUpper;
        if (upper == NoSimpleUpper) {
            out = name.toString().toUpper();
            return;
        }
        *to++ = upper;
    }
}

} // namespace

bool StarNamePattern::MatchesAt(QStringView upper, qsizetype at) const {
    if (at < 0 || at + m_text.size() > upper.size())
        return false;
    for (qsizetype i = 0; i < m_text.size(); ++i)
        if (m_text[i] != u'?' && m_text[i] != upper[at + i])
            return false;
    return true;
}

bool StarNamePattern::Matches(QStringView name) const {
    upperInto(name, m_upper);
    const QString &upper = m_upper;
    if (m_anyChar) {
        switch (m_kind) {
        case Kind::Contains:
            for (qsizetype at = 0; at + m_text.size() <= upper.size(); ++at)
                if (MatchesAt(upper, at))
                    return true;
            return false;
        case Kind::EndsWith:
            return MatchesAt(upper, upper.size() - m_text.size());
        case Kind::BeginsWith:
            return MatchesAt(upper, 0);
        case Kind::Equals:
            return upper.size() == m_text.size() && MatchesAt(upper, 0);
        }
    }
    switch (m_kind) {
    case Kind::Contains:
        return upper.contains(m_text);
    case Kind::EndsWith:
        return upper.endsWith(m_text);
    case Kind::BeginsWith:
        return upper.startsWith(m_text);
    case Kind::Equals:
        break;
    }
    return upper == m_text;
}

void c_SearchModule::SearchProgress(quint8 percent, ProgressBar *bar) {
    const float now = m_channel.services.clock.Now();
    // A clock that went back passed midnight: that is not "within the second".
    const float elapsed = now - m_drawnAt;
    if (m_drawn && elapsed >= 0.0f && elapsed <= 1.0f)
        return;
    if (bar) {
        bar->FillBox(bar->InnerWidth() / 100.0f * float(qMin<quint8>(percent, 100)),
                     bar->InnerHeight());
        bar->RefreshWindow();
    }
    m_drawn = true;
    m_drawnAt = now;
}

namespace {

// Writes a number's decimal digits backwards, ending at `end`; returns where they begin.
char16_t *writeNumber(char16_t *end, qint64 n) {
    const bool negative = n < 0;
    quint64 v = negative ? quint64(0) - quint64(n) : quint64(n);
    do {
        *--end = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        *--end = u'-';
    return end;
}

char16_t *writeText(char16_t *end, std::u16string_view text) {
    end -= text.size();
    std::copy(text.begin(), text.end(), end);
    return end;
}

int Percent(qint32 i, qint32 count) {
    return int(qBound(0.0, RoundHalfEven(100.0 / double(count) * double(i)), 100.0));
}

// A search may list thousands of stars, and their rows are most of its work: everything
// after the name is written into one small buffer and appended at once.
void appendRow(QString &rows, QStringView name, qint32 number, qint32 x, qint32 y, qint32 index) {
    char16_t buffer[96];
    char16_t *const end = buffer + std::size(buffer);
    char16_t *at = writeText(end, u"\r\n");
    at = writeNumber(at, index);
    at = writeText(at, u"##^^##^^");
    at = writeNumber(at, y);
    at = writeText(at, u"-");
    at = writeNumber(at, x);
    at = writeText(at, u") ");
    at = writeNumber(at, number);
    at = writeText(at, u" (");
    // A string that was given room once grows by exactly what each append needs, copying
    // all rows every time: the room is doubled here, so a long result costs its length.
    const qsizetype needed = rows.size() + name.size() + (end - at);
    if (needed > rows.capacity())
        rows.reserve(qMax(needed, 2 * rows.capacity()));
    rows += name;
    rows.append(reinterpret_cast<const QChar *>(at), end - at);
}

void appendRow(QString &rows, const StarCatalogue &stars, qint32 i) {
    appendRow(rows, stars.Name(i), stars.Number(i), stars.X(i), stars.Y(i), i);
}

// The progress of a search that lets no events run, for stars taken in increasing order.
// Between two stars the same percentage draws the same bar, so it is worked out only where
// it can have moved on, and drawn (with a clock reading) only when it did.
class ProgressWalk {
public:
    ProgressWalk(c_SearchModule &search, ProgressBar *bar, qint32 count)
        : m_search(search), m_bar(bar), m_count(count) {}
    void At(qint32 i) {
        if (i < m_nextCheck)
            return;
        const int percent = Percent(i, m_count);
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            m_search.SearchProgress(quint8(percent), m_bar);
        }
        // The first star whose percentage may round to the next whole number.
        m_nextCheck = qMax(i + 1, qint32((double(percent) + 0.5) * m_count / 100.0));
    }

private:
    c_SearchModule &m_search;
    ProgressBar *m_bar;
    qint32 m_count;
    int m_lastPercent = -1;
    qint32 m_nextCheck = 1;
};

} // namespace

QString c_SearchModule::ResultRow(const StarRecord &s, qint32 index) {
    QString row;
    appendRow(row, s.Name, s.Number, s.X, s.Y, index);
    return row;
}

template <typename Test> QString c_SearchModule::Run(SearchProgressBar *bar, const Test &test) {
    if (bar)
        bar->SetVisible(true);
    QString rows;
    if (!m_testsMayFetch) {
        // Tests from the catalogue and the cache let no events run, so the catalogue stays
        // as it is and nothing can stop the search.
        const StarCatalogue &stars = m_map.StarList;
        const qint32 count = stars.UpperBound();
        // Room for a few hundred rows saves the first rounds of growing.
        rows.reserve(qMin(count, 512) * 48);
        ProgressWalk progress(*this, bar, count);
        for (qint32 i = 1; i <= count; ++i) {
            progress.At(i);
            if (test(stars, i))
                appendRow(rows, stars, i);
        }
    } else {
        // A fetch lets events run: the catalogue may be replaced and the window closed
        // meanwhile, so the bound and the stop are read on every turn, and the progress too
        // may be due after any star.
        for (qint32 i = 1; i <= m_map.StarList.UpperBound() && !m_stopped; ++i) {
            SearchProgress(quint8(Percent(i, m_map.StarList.UpperBound())), bar);
            if (test(m_map.StarList, i) && i <= m_map.StarList.UpperBound())
                appendRow(rows, m_map.StarList, i);
        }
    }
    if (bar)
        bar->SetVisible(false);
    return rows;
}

template <typename TestCell, typename Accept>
QString c_SearchModule::RunIn(SearchProgressBar *bar, const MapBox &box, const TestCell &testCell,
                              const Accept &accept) {
    if (bar)
        bar->SetVisible(true);
    QString rows;
    const StarCatalogue &stars = m_map.StarList;
    const qint32 count = stars.UpperBound();
    // Room for the rows of the stars of the box's cells, most of which a box around the shape
    // searched for holds, so a long result is not copied over as it grows; room that stays
    // unused is given back at the end. Never written, it takes no memory meanwhile.
    const qsizetype likely =
        box.IsFinite() ? stars.Grid().EntriesIn(stars.Grid().CellsIn(box)) : qsizetype(0);
    rows.reserve(qMax<qsizetype>(qMin<qsizetype>(likely, count), 512) * 48);
    // The bar moves as if every star were tested in turn: it is drawn at the first star, at
    // each star found, and at the last.
    ProgressWalk progress(*this, bar, count);
    progress.At(1);
    stars.ForEachIn(box, testCell, accept, [&](qint32 i) {
        progress.At(i);
        appendRow(rows, stars, i);
        return true;
    });
    progress.At(count);
    if (rows.capacity() > rows.size() + rows.size() / 4 + 4096)
        rows.squeeze();
    if (bar)
        bar->SetVisible(false);
    return rows;
}

QString c_SearchModule::sSearchWithPlanetName(const QString &sPlanetName,
                                              SearchProgressBar *sSCroll) {
    const StarNamePattern pattern(sPlanetName);
    return Run(sSCroll, [&pattern](const StarCatalogue &stars, qint32 i) {
        return pattern.Matches(stars.Name(i));
    });
}

QString c_SearchModule::sSearchWithPlanetNumber(qint32 sPlanetNumber, SearchProgressBar *sSCroll) {
    return Run(sSCroll, [sPlanetNumber](const StarCatalogue &stars, qint32 i) {
        return stars.Number(i) == sPlanetNumber;
    });
}

QString c_SearchModule::sSearchWithCoord(const QString &sCoord, qint32 sZoom,
                                         SearchProgressBar *sSCroll) {
    QString text = sCoord;
    text.remove(u' ');
    text.replace(u':', u'-');
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return QString();
    const std::optional<qint32> x =
        ToInt32(RoundHalfEven(ReadNumber(QStringView(text).left(dash))));
    if (!x)
        return QString();
    const double y = ReadNumber(QStringView(text).mid(dash + 1));
    const double radius = sZoom;
    // Only stars in the circle's square can be within the radius; the grid gives those.
    const double cx = *x;
    const MapBox square{cx - radius, y - radius, cx + radius, y + radius};
    const auto within = [cx, y, radius](double px, double py) {
        const double dx = cx - px;
        const double dy = y - py;
        return std::sqrt(dx * dx + dy * dy) <= radius;
    };
    // Each step of the distance grows with |dx| and |dy| however it rounds, so a cell's
    // corner farthest from the centre decides for all its points that it holds, and its
    // point nearest to the centre for all that it does not.
    const auto testCell = [cx, y, &within](const MapBox &cell) {
        const double nearX = qBound(cell.Left, cx, cell.Right);
        const double nearY = qBound(cell.Top, y, cell.Bottom);
        if (!within(nearX, nearY))
            return BoxTest::None;
        const double farX =
            std::abs(cx - cell.Left) > std::abs(cx - cell.Right) ? cell.Left : cell.Right;
        const double farY =
            std::abs(y - cell.Top) > std::abs(y - cell.Bottom) ? cell.Top : cell.Bottom;
        return within(farX, farY) ? BoxTest::All : BoxTest::Some;
    };
    return RunIn(sSCroll, square, testCell,
                 [&within](qint32 sx, qint32 sy) { return within(sx, sy); });
}

QString c_SearchModule::sSearchWithPlanetNIck(const QString &sNickname, bool sUseUpdate,
                                              SearchProgressBar *sSCroll) {
    const QString nick = sNickname.toUpper().trimmed();
    m_testsMayFetch = sUseUpdate;
    return Run(sSCroll, [&](const StarCatalogue &stars, qint32 i) {
        if (!stars.Explored(i))
            return false;
        const StarInfoRecord d = GetStarInfo(m_map, m_channel, stars.Number(i), sUseUpdate, false);
        for (const QString &owner : d.OwnerNick) {
            if (owner.toUpper() == nick)
                return true;
        }
        return false;
    });
}

QString c_SearchModule::sSearchWithPlanetEmpty(bool sUseUpdate, SearchProgressBar *sSCroll) {
    m_testsMayFetch = sUseUpdate;
    return Run(sSCroll, [&](const StarCatalogue &stars, qint32 i) {
        if (!stars.Explored(i))
            return false;
        const StarInfoRecord d = GetStarInfo(m_map, m_channel, stars.Number(i), sUseUpdate, false);
        for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
            if (d.Atmosphere[k] != 0 && !d.OwnerNick[k].isEmpty())
                return false;
        }
        return true;
    });
}

QString c_SearchModule::sSearchRadioPlanet(SearchProgressBar *sSCroll) {
    return Run(sSCroll,
               [](const StarCatalogue &stars, qint32 i) { return stars.StarKind(i) == 1; });
}
