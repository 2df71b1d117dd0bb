#include "GameScript.h"
#include "HttpFront.h"
#include "Options.h"
#include "World.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the server closes its sockets and files.
void quitOnSignals(QCoreApplication &app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(u"galvor-emulator"_s);
    std::optional<Options> options = parseOptions(app.arguments());
    if (!options)
        return 2;
    quitOnSignals(app);

    const QHostAddress address(options->host);
    if (address.isNull()) {
        std::fprintf(stderr, "galvor-emulator: bad --host %s\n", qPrintable(options->host));
        return 2;
    }
    World world(options->seed, options->stars, options->script.user);
    world.setQueuePeriod(options->queueSeconds);

    // The port is known only after listening, and the login answer names it.
    GameScript gameScript(world, options->script);
    HttpFront front(gameScript, options->front);
    const quint16 port = front.listen(address, options->port);
    if (port == 0) {
        std::fprintf(stderr, "galvor-emulator: cannot listen on %s:%u\n", qPrintable(options->host),
                     options->port);
        return 1;
    }
    const QString shownHost = address == QHostAddress::AnyIPv4 || address == QHostAddress::Any
                                  ? u"127.0.0.1"_s
                                  : options->host;
    const QString own = shownHost + u':' + QString::number(port);
    gameScript.setAdvertise(options->advertise.isEmpty() ? own : options->advertise);
    std::printf("listening on %s:%u\n", qPrintable(options->host), port);
    std::fflush(stdout);
    return app.exec();
}
