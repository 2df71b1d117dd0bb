#include "app/ui/SignalShutdown.h"

#include "app/AppState.h"
#include "components/Transport.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler can reach nothing but globals; it only writes a byte that the event loop
// reads, so everything else happens on the user-interface thread.
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

SignalShutdown::SignalShutdown(AppState &state, std::function<QWidget *()> shownWindow)
    : m_state(state), m_shownWindow(std::move(shownWindow)) {
    m_steps.setInterval(StepMs);
    connect(&m_steps, &QTimer::timeout, this, &SignalShutdown::Step);
}

SignalShutdown::~SignalShutdown() = default;

bool SignalShutdown::InstallSignalHandlers() {
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return false;
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        Request();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    return true;
}

void SignalShutdown::Request() {
    if (m_requested)
        return;
    m_requested = true;
    m_state.Closing = true;
    AbortRequests();
    m_steps.start();
    Step();
}

void SignalShutdown::AbortRequests() {
    if (m_state.WinInetTransport)
        m_state.WinInetTransport->AbortAll();
    if (m_state.WinHttpTransport)
        m_state.WinHttpTransport->AbortAll();
}

bool SignalShutdown::CloseModalBoxes() {
    bool closed = false;
    // A menu that is open holds the input like a box does.
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
        closed = true;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal())
            continue;
        // Rejected: the box's way out (No, Cancel), as closing it with its title bar does.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
        closed = true;
    }
    return closed;
}

void SignalShutdown::Step() {
    if (!m_requested || m_finished)
        return;
    const bool closedBox = CloseModalBoxes();
    // A request that began before the flag was set may still be waiting.
    AbortRequests();
    // The close runs once the code under a closed box or an aborted request has gone on:
    // while anything of it still runs, the close would be refused.
    if (m_closingWindow || closedBox || m_state.sCancelTrue())
        return;
    QWidget *window = m_shownWindow ? m_shownWindow() : nullptr;
    if (!window)
        return;
    m_closingWindow = true;
    const bool closed = window->close();
    m_closingWindow = false;
    if (!closed)
        return;
    m_finished = true;
    m_steps.stop();
    // Also ends the program when other windows of it are still open; before the event loop
    // runs the caller sees Finished instead.
    QCoreApplication::exit(0);
}
