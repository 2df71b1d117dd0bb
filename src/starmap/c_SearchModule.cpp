#include "starmap/c_SearchModule.h"

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/Numbers.h"
#include "starmap/StarInfo.h"

#include <algorithm>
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
}

bool StarNamePattern::Matches(const QString &name) const {
    const QString upper = name.toUpper();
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
    const float now = m_state.clock.Now();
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
void appendRow(QString &rows, const StarRecord &s, qint32 index) {
    char16_t buffer[96];
    char16_t *const end = buffer + std::size(buffer);
    char16_t *at = writeText(end, u"\r\n");
    at = writeNumber(at, index);
    at = writeText(at, u"##^^##^^");
    at = writeNumber(at, s.Y);
    at = writeText(at, u"-");
    at = writeNumber(at, s.X);
    at = writeText(at, u") ");
    at = writeNumber(at, s.Number);
    at = writeText(at, u" (");
    rows += s.Name;
    rows.append(reinterpret_cast<const QChar *>(at), end - at);
}

} // namespace

QString c_SearchModule::ResultRow(const StarRecord &s, qint32 index) {
    QString row;
    appendRow(row, s, index);
    return row;
}

template <typename Test> QString c_SearchModule::Run(SearchProgressBar *bar, const Test &test) {
    if (bar)
        bar->SetVisible(true);
    QString rows;
    if (!m_testsMayFetch) {
        // Tests from the catalogue and the cache let no events run, so the catalogue stays
        // as it is and nothing can stop the search. Between two stars the same percentage
        // draws the same bar, so it is worked out only where it can have moved on, and drawn
        // (with a clock reading) only when it did.
        const std::span<const StarRecord> stars = m_state.StarList.Stars();
        const qint32 count = qint32(stars.size());
        // Room for a few hundred rows saves the first rounds of growing.
        rows.reserve(qMin(count, 512) * 48);
        int lastPercent = -1;
        qint32 nextCheck = 1;
        for (qint32 i = 1; i <= count; ++i) {
            if (i >= nextCheck) {
                const int percent = Percent(i, count);
                if (percent != lastPercent) {
                    lastPercent = percent;
                    SearchProgress(quint8(percent), bar);
                }
                // The first star whose percentage may round to the next whole number.
                nextCheck = qMax(i + 1, qint32((double(percent) + 0.5) * count / 100.0));
            }
            const StarRecord &star = stars[size_t(i - 1)];
            if (test(star))
                appendRow(rows, star, i);
        }
    } else {
        // A fetch lets events run: the catalogue may be replaced and the window closed
        // meanwhile, so the bound and the stop are read on every turn, and the progress too
        // may be due after any star.
        for (qint32 i = 1; i <= m_state.StarList.UpperBound() && !m_stopped; ++i) {
            SearchProgress(quint8(Percent(i, m_state.StarList.UpperBound())), bar);
            if (test(m_state.StarList[i]) && i <= m_state.StarList.UpperBound())
                appendRow(rows, m_state.StarList[i], i);
        }
    }
    if (bar)
        bar->SetVisible(false);
    return rows;
}

QString c_SearchModule::sSearchWithPlanetName(const QString &sPlanetName,
                                              SearchProgressBar *sSCroll) {
    const StarNamePattern pattern(sPlanetName);
    return Run(sSCroll, [&pattern](const StarRecord &s) { return pattern.Matches(s.Name); });
}

QString c_SearchModule::sSearchWithPlanetNumber(qint32 sPlanetNumber, SearchProgressBar *sSCroll) {
    return Run(sSCroll, [sPlanetNumber](const StarRecord &s) { return s.Number == sPlanetNumber; });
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
    return Run(sSCroll, [x = double(*x), y, radius](const StarRecord &s) {
        const double dx = x - s.X;
        const double dy = y - s.Y;
        return std::sqrt(dx * dx + dy * dy) <= radius;
    });
}

QString c_SearchModule::sSearchWithPlanetNIck(const QString &sNickname, bool sUseUpdate,
                                              SearchProgressBar *sSCroll) {
    const QString nick = sNickname.toUpper().trimmed();
    m_testsMayFetch = sUseUpdate;
    return Run(sSCroll, [&](const StarRecord &s) {
        if (!s.Explored)
            return false;
        const StarInfoRecord d = GetStarInfo(m_state, s.Number, sUseUpdate, false);
        for (const QString &owner : d.OwnerNick) {
            if (owner.toUpper() == nick)
                return true;
        }
        return false;
    });
}

QString c_SearchModule::sSearchWithPlanetEmpty(bool sUseUpdate, SearchProgressBar *sSCroll) {
    m_testsMayFetch = sUseUpdate;
    return Run(sSCroll, [&](const StarRecord &s) {
        if (!s.Explored)
            return false;
        const StarInfoRecord d = GetStarInfo(m_state, s.Number, sUseUpdate, false);
        for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
            if (d.Atmosphere[k] != 0 && !d.OwnerNick[k].isEmpty())
                return false;
        }
        return true;
    });
}

QString c_SearchModule::sSearchRadioPlanet(SearchProgressBar *sSCroll) {
    return Run(sSCroll, [](const StarRecord &s) { return s.StarKind == 1; });
}
