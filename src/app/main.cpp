#include "app/AppState.h"
#include "app/FolderLock.h"
#include "app/ui/ClosingPrompts.h"
#include "app/ui/DesktopLifecycle.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/SectionTour.h"
#include "app/ui/SignalShutdown.h"
#include "base/AppFolder.h"
#include "base/AppInfo.h"
#include "base/Clock.h"
#include "base/SaveProblems.h"
#include "base/SettingsStore.h"
#include "components/Fonts.h"
#include "components/WindowFace.h"
#include "shell/ui/GameLook.h"
#include "shell/ui/QtUserPrompts.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/us_Brouser.h"

#include <QApplication>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Options {
    bool help = false;
    bool version = false;
    bool platformGiven = false;
    int section = -1;
    int tourSeconds = 0;
};

Options parseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--section" && i + 1 < argc) {
            bool ok = false;
            const int n = QByteArray(argv[++i]).toInt(&ok);
            if (ok && n >= 0 && n <= 255)
                o.section = n;
        } else if (a == "--tour" && i + 1 < argc) {
            bool ok = false;
            const int seconds = QByteArray(argv[++i]).toInt(&ok);
            if (ok && seconds > 0 && seconds <= 86400)
                o.tourSeconds = seconds;
        } else if (a == "-platform" || a.startsWith("-platform=")) {
            o.platformGiven = true;
        }
    }
    return o;
}

void printHelp() {
    const QString text =
        u"Usage: galvor-client [--section N] [--tour SECONDS] [--version] [--help]\n"
        u"%1 %2, a desktop client for the game Галвор.\n"
        u"\n"
        u"Options:\n"
        u"  --section N   show section N after start-up (1 overview, 2 map, 3 fleets,\n"
        u"                4 messages, 5 browser, 6 construction, 8 production, 11 chat)\n"
        u"  --tour SECONDS\n"
        u"                testing aid for long runs, not for play: every SECONDS show\n"
        u"                each section in turn and open and close the main menu's windows\n"
        u"  --version     print the title and the version, then exit\n"
        u"  --help        print this help, then exit\n"
        u"\n"
        u"Environment:\n"
        u"  GALVOR_HOME   folder that holds the data files and settings.ini instead of\n"
        u"                the per-user folders below\n"
        u"\n"
        u"Data files (Maplist.txt, StarInfoList.txt, MessageList.txt, GlvLog.txt, ...):\n"
        u"  %3\n"
        u"Settings:\n"
        u"  %4\n"
        u"\n"
        u"One client runs on a data folder at a time: a second start brings the running\n"
        u"client's window to the front.\n"_s.arg(AppTitle, AppVersion, AppFolderPath(),
                                                 SettingsFileName());
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

// Without a display Qt would abort with a core dump; one line says what is missing instead.
bool hasDisplay(const Options &options) {
    return options.platformGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void writeErrorLine(const QString &line) {
    std::fputs((u"galvor-client: "_s + line + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// The window as the tray brings it back: shown, out of the minimized state, on top. On X11
// activating asks the window manager (_NET_ACTIVE_WINDOW); under Wayland the compositor may
// only mark the window as wanting attention.
void bringToFront(QWidget &window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// A second start on the folder: the running client is asked to show its window, and this
// one ends. True when it was told.
bool tellRunningClient(FolderLock &lock, const QString &folder) {
    const bool told = lock.AskHolderToShow(5000);
    const QString pid = QString::number(lock.HolderPid());
    if (told)
        writeErrorLine(u"another client (process %1) runs on the data folder %2: its window "
                       u"is brought to the front"_s.arg(pid, folder));
    else
        writeErrorLine(u"another client (process %1) holds the data folder %2 and does not "
                       u"answer; a second one is not started on it"_s.arg(pid, folder));
    return told;
}

} // namespace

int main(int argc, char **argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        printHelp();
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", AppTitle.toUtf8().constData(), AppVersion.toUtf8().constData());
        return 0;
    }
    if (!hasDisplay(options)) {
        std::fputs("galvor-client: no display to open a window on: neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set (QT_QPA_PLATFORM=offscreen runs without one)\n",
                   stderr);
        return 2;
    }
    PrepareBrowserEngine();

    // Past a file size limit a write then fails with EFBIG, which the save reports, instead of
    // the signal ending the client with its data unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication app(argc, argv);
    SystemClock clock;
    QtUserPrompts boxes;
    ClosingPrompts prompts(boxes);
    AppState state(clock, prompts);
    DesktopLifecycle lifecycle;
    lifecycle.SetClosingPrompts(&prompts);
    // From here on a signal ends the client with its data saved, also during start-up.
    SignalShutdown shutdown(state, [&lifecycle] { return lifecycle.ShownMainWindow(); });
    shutdown.InstallSignalHandlers();

    const QString dataFolder = AppFolder();
    FolderLock folderLock(dataFolder);
    // A folder that cannot be written cannot be locked either: the client runs and says what
    // it could not save.
    if (folderLock.Take() == FolderLock::Result::InUse)
        return tellRunningClient(folderLock, dataFolder) ? 0 : 1;
    MakeOwnerOnly(dataFolder);

    QApplication::setApplicationName(AppTitle);
    QApplication::setApplicationVersion(AppVersion);
    UseRussianQtTexts(app);
    LoadBundledFonts();
    ApplyGameLook(app);

    state.DataFolder = dataFolder;
    SaveProblems saveProblems;
    saveProblems.Show = [&state](const QString &message) {
        if (state.WindowFace)
            state.WindowFace->ShowNotice(message);
    };
    state.SaveReport = &saveProblems;
    std::unique_ptr<SettingsStore> store = OpenSettingsStore();
    store->SetSaveReport(&saveProblems);
    state.Store = store.get();
    RegisterBuiltInComponents(state);

    Main(state, lifecycle);
    frmMain *window = lifecycle.MainWindow();
    if (!window)
        return 1;
    boxes.SetParentWidget(window);
    folderLock.ShowRequested = [window = QPointer<frmMain>(window)] {
        if (window)
            bringToFront(*window);
    };
    // A signal during start-up: the window closes now that start-up has let go of it; the
    // event loop would not be left again once it has no window to close.
    if (shutdown.Requested()) {
        shutdown.Step();
        if (shutdown.Finished())
            return 0;
    } else if (options.section >= 0) {
        window->SendEvent(options.section);
    }
    std::unique_ptr<SectionTour> tour;
    if (options.tourSeconds > 0 && !shutdown.Requested()) {
        // Once the client winds down the tour opens nothing more.
        QPointer<frmMain> target = window;
        const auto touring = [target, &shutdown] {
            return target && !shutdown.Requested();
        };
        tour = std::make_unique<SectionTour>(
            options.tourSeconds,
            [target, touring](int section) {
                if (touring())
                    target->SendEvent(section);
            },
            [target, touring](const QString &name) {
                return touring() ? target->OpenWindow(name) : nullptr;
            });
        tour->Start();
    }
    return app.exec();
}
