#include "app/AppFolder.h"
#include "app/AppState.h"
#include "app/Clock.h"
#include "app/SettingsStore.h"
#include "app/ui/DesktopLifecycle.h"
#include "components/Fonts.h"
#include "shell/ui/GameLook.h"
#include "shell/ui/QtUserPrompts.h"
#include "shell/ui/frmMain.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT close the main window the way the user's close does, so settings and
// data files are saved. The handler only writes to a pipe; the window closes in the event loop.
// The handler is set before start-up, so a signal during it waits for the window.
bool installSignalPipe() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return false;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    return true;
}

void closeOnSignal(frmMain *window) {
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char c = 0;
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &c, 1);
        window->close();
    });
}

struct Options {
    bool version = false;
    int section = -1;
};

Options parseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--version") {
            o.version = true;
        } else if (a == "--section" && i + 1 < argc) {
            bool ok = false;
            const int n = QByteArray(argv[++i]).toInt(&ok);
            if (ok && n >= 0 && n <= 255)
                o.section = n;
        }
    }
    return o;
}

} // namespace

int main(int argc, char **argv) {
    const Options options = parseOptions(argc, argv);
    if (options.version) {
        std::printf("%s %s\n", AppTitle.toUtf8().constData(), AppVersion.toUtf8().constData());
        return 0;
    }
    // The browser engine refuses to start as root with its sandbox on.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication app(argc, argv);
    const bool signalPipe = installSignalPipe();
    QApplication::setApplicationName(AppTitle);
    QApplication::setApplicationVersion(AppVersion);
    LoadBundledFonts();
    ApplyGameLook(app);

    SystemClock clock;
    QtUserPrompts prompts;
    AppState state(clock, prompts);
    state.DataFolder = AppFolder();
    std::unique_ptr<SettingsStore> store = OpenSettingsStore();
    state.Store = store.get();
    RegisterBuiltInComponents(state);

    DesktopLifecycle lifecycle;
    Main(state, lifecycle);
    frmMain *window = lifecycle.MainWindow();
    if (!window)
        return 1;
    prompts.SetParentWidget(window);
    if (signalPipe)
        closeOnSignal(window);
    if (options.section >= 0)
        window->SendEvent(options.section);
    return app.exec();
}
