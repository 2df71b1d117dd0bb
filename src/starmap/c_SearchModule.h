#pragma once

#include "base/ShellHelpers.h"
#include "starmap/StarCatalogue.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

struct RequestChannel;
struct StarMapState;

// The search window's progress bar: shown while a search runs.
class SearchProgressBar : public ProgressBar {
public:
    virtual void SetVisible(bool visible) = 0;
};

// Whether a star name matches a search pattern: "*x*" contains x, "*x" ends with it, "x*"
// begins with it, anything else is the whole name; letter case does not count, and blanks
// around x are dropped. A lone "*" matches every name. A "?" in x stands for any one character.
class StarNamePattern {
public:
    explicit StarNamePattern(const QString &pattern);
    bool Matches(QStringView name) const;

private:
    enum class Kind { Contains, EndsWith, BeginsWith, Equals };
    // x at position `at` of the upper-cased name, "?" taking any character.
    bool MatchesAt(QStringView upper, qsizetype at) const;
    Kind m_kind = Kind::Equals;
    QString m_text;
    bool m_anyChar = false;  // x holds a "?"
    mutable QString m_upper; // the name upper-cased, its room kept from name to name
};

// One search over StarList. Each method returns the rows of the stars found, in catalogue
// order, as table text (name, number and coordinates; an empty cell; the star's index), and
// shows its progress in the bar meanwhile. The searches by owner and for empty planets may
// fetch details (one request per explored star) when told to; Stop ends a running search
// with the rows found so far.
class c_SearchModule {
public:
    c_SearchModule(StarMapState &map, RequestChannel &channel) : m_map(map), m_channel(channel) {}

    QString sSearchWithPlanetName(const QString &sPlanetName, SearchProgressBar *sSCroll);
    QString sSearchWithPlanetNumber(qint32 sPlanetNumber, SearchProgressBar *sSCroll);
    // sCoord is "x-y" or "x:y" (blanks ignored); sZoom is the radius in map units.
    QString sSearchWithCoord(const QString &sCoord, qint32 sZoom, SearchProgressBar *sSCroll);
    QString sSearchWithPlanetNIck(const QString &sNickname, bool sUseUpdate,
                                  SearchProgressBar *sSCroll);
    QString sSearchWithPlanetEmpty(bool sUseUpdate, SearchProgressBar *sSCroll);
    QString sSearchRadioPlanet(SearchProgressBar *sSCroll);

    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }

    // Fills the bar to percent, at most once a second for this search.
    void SearchProgress(quint8 percent, ProgressBar *bar);

    // One result row with its CR LF.
    static QString ResultRow(const StarRecord &star, qint32 index);

private:
    // The common frame: the bar shown, every star tested in order (test(stars, index)), the
    // bar hidden. A test that fetches uses its star only before the request.
    template <typename Test> QString Run(SearchProgressBar *bar, const Test &test);
    // The same frame for a test of the star's point alone, asked only of the stars in the box
    // and not of those of a cell of the grid that testCell says all pass or all fail.
    template <typename TestCell, typename Accept>
    QString RunIn(SearchProgressBar *bar, const MapBox &box, const TestCell &testCell,
                  const Accept &accept);

    StarMapState &m_map;
    RequestChannel &m_channel;
    bool m_drawn = false;
    float m_drawnAt = 0;
    bool m_stopped = false;
    bool m_testsMayFetch = false;
};
