#include "starmap/c_SearchModule.h"

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Numbers.h"
#include "starmap/StarInfo.h"

#include <cmath>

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

QString c_SearchModule::ResultRow(const StarRecord &s, qint32 index) {
    return s.Name + u" ("_s + QString::number(s.Number) + u") "_s + QString::number(s.X) + u'-' +
           QString::number(s.Y) + u"##^^##^^"_s + QString::number(index) + u"\r\n"_s;
}

QString c_SearchModule::Run(SearchProgressBar *bar,
                            const std::function<bool(const StarRecord &)> &test) {
    if (bar)
        bar->SetVisible(true);
    QString rows;
    int lastPercent = -1;
    // The bound is read on every turn: a fetch lets events run, and the catalogue may be
    // replaced meanwhile.
    for (qint32 i = 1; i <= m_state.StarList.UpperBound() && !m_stopped; ++i) {
        const qint32 count = m_state.StarList.UpperBound();
        const int percent = int(qBound(0.0, RoundHalfEven(100.0 / count * i), 100.0));
        // Between two stars tested from the cache the same percentage draws the same bar, and
        // only a new one is worth a clock reading; a test that may fetch may also have taken
        // its time.
        if (percent != lastPercent || m_testsMayFetch) {
            lastPercent = percent;
            SearchProgress(quint8(percent), bar);
        }
        const StarRecord star = m_state.StarList[i];
        if (test(star))
            rows += ResultRow(star, i);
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
