#pragma once

#include <QWidget>

class HistoryStore;
class QLabel;
class QTableWidget;
struct StarMapState;

// The window "История звезды": the kept scans of one star, newest first, with their time, the
// owners, the planets and what changed since the scan before (at most the newest
// HistoryStore::MaxStarScans). One window for every star: asking for another star's history
// shows that star here.
class frmStarHistory : public QWidget {
    Q_OBJECT
public:
    frmStarHistory(HistoryStore &store, const StarMapState &map, QWidget *owner = nullptr);

    // Reads and shows the scans of the star at this StarList position.
    void sShowStar(qint32 index);

    QLabel *lblStar = nullptr;
    QTableWidget *lstScans = nullptr;
    QLabel *lblStatus = nullptr;

private:
    HistoryStore &m_store;
    const StarMapState &m_map;
};
