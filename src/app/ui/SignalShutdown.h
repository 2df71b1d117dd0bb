#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class AppState;
class QSocketNotifier;
class QWidget;

// Ends the client when the system asks it to (SIGTERM, SIGINT: logout, shutdown, Ctrl+C),
// saving its data as the user's close does, at any moment from start-up on. A running request
// would make the close refuse, so the requests are aborted first and no new one starts; open
// boxes are closed with their way out; then the main window is closed once nothing runs.
// Works in whatever event loop runs: a request's, a box's, or the application's.
class SignalShutdown : public QObject {
    Q_OBJECT
public:
    // shownWindow gives the main window once start-up has shown it, null before.
    SignalShutdown(AppState &state, std::function<QWidget *()> shownWindow);
    ~SignalShutdown() override;

    // Routes SIGTERM and SIGINT to Request; false when that cannot be set up.
    bool InstallSignalHandlers();

    // What a signal starts: from here on the client only winds down.
    void Request();
    bool Requested() const { return m_requested; }
    // The main window has closed after a request (its data saved).
    bool Finished() const { return m_finished; }

    // One step of winding down; repeated by a timer until the window has closed.
    void Step();

    static constexpr int StepMs = 50;

private:
    bool CloseModalBoxes();
    void AbortRequests();

    AppState &m_state;
    std::function<QWidget *()> m_shownWindow;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_steps;
    bool m_requested = false;
    bool m_finished = false;
    bool m_closingWindow = false;
};
