#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

// A testing aid for long runs on a real X server (--tour SECONDS): once a round it shows every
// section in turn and opens and closes each window of the main menu, the way a player clicks
// through an evening, so memory, handles and requests can be watched over hours. Players never
// start it. While a modal box is open the tour waits, as a player would have to.
class SectionTour : public QObject {
    Q_OBJECT
public:
    using ShowSection = std::function<void(int)>;
    using OpenWindow = std::function<QWidget *(const QString &)>;

    SectionTour(int roundSeconds, ShowSection show, OpenWindow open, QObject *parent = nullptr);

    static const std::vector<int> &Sections();
    static const QStringList &Windows();
    // Seconds between two steps of a round; a round needs Steps() of them.
    static constexpr int StepSeconds = 2;
    static int Steps();

    void Start();
    // One step: closes the window the previous step opened, then shows the next section or
    // opens the next window; after the last the tour rests on the overview until the round ends.
    void Step();
    int Rounds() const { return m_rounds; }

private:
    ShowSection m_show;
    OpenWindow m_open;
    QTimer m_timer;
    QPointer<QWidget> m_opened;
    int m_stepsPerRound;
    int m_step = 0;
    int m_rounds = 0;
};
