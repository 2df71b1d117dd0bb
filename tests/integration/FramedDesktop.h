#pragma once

#include "integration/ClientRun.h"
#include "support/StopProcess.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <functional>

// A real X server with a window manager that puts a frame around every window, as a desktop
// does: Xvfb on a display it picks itself, with openbox on it; and the client on it, found and
// driven with xdotool, measured with xwininfo and xprop.
class FramedDesktop {
public:
    // The tools a test on it needs; empty when all are there.
    static QString MissingTool() {
        for (const char *tool : {"Xvfb", "openbox", "xprop", "xdotool", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QString::fromLatin1(tool);
        }
        return {};
    }

    bool Start(const QString &screen = QStringLiteral("1600x1200x24")) {
        m_xvfb.setProgram(QStringLiteral("Xvfb"));
        m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-screen"), QStringLiteral("0"), screen,
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_xvfb.start();
        if (!m_xvfb.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(20000);
        while (!m_xvfb.canReadLine() && !deadline.hasExpired() &&
               m_xvfb.state() == QProcess::Running)
            m_xvfb.waitForReadyRead(200);
        const QByteArray number = m_xvfb.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);

        m_wm.setProcessEnvironment(Environment());
        m_wm.setProgram(QStringLiteral("openbox"));
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start();
        if (!m_wm.waitForStarted(5000))
            return false;
        // The manager is up once it names its check window on the root.
        return ClientRun::WaitFor([this] {
            return Run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains("window id");
        });
    }

    // A notification area at the top right (trayer), as a desktop panel has; false when
    // trayer is not installed or does not come up.
    bool StartTray() {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            return false;
        m_tray.setProcessEnvironment(Environment());
        m_tray.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_tray.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                      QStringLiteral("--height"), QStringLiteral("24"),
                      QStringLiteral("--transparent"), QStringLiteral("false")});
        if (!m_tray.waitForStarted(5000))
            return false;
        // The area is there once its manager owns the tray selection of the screen.
        return ClientRun::WaitFor([this] {
            return !Run(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QStringLiteral("^panel$")})
                        .trimmed()
                        .isEmpty();
        });
    }

    // The middle of an icon in the notification area, on the screen: a small window of that
    // name inside the area; null when there is none within the time.
    QPoint FindTrayIcon(const QString &name, int ms = 20000) const {
        const QRegularExpression icon(
            QRegularExpression::escape(u'"' + name + u'"') +
            QStringLiteral(": \\(.*\\)\\s+(\\d+)x(\\d+)[+-]\\d+[+-]\\d+\\s+"
                           "\\+(-?\\d+)\\+(-?\\d+)"));
        // The icon is mapped first as a window of its own and then embedded and moved by the
        // area, which may lay it out again: its place counts once two looks a moment apart agree.
        QPoint found, seen;
        ClientRun::WaitFor(
            [&] {
                const QPoint before = seen;
                seen = QPoint();
                const QString tree =
                    QString::fromLatin1(Run(QStringLiteral("xwininfo"),
                                            {QStringLiteral("-root"), QStringLiteral("-tree")}));
                for (const QString &line : tree.split(u'\n')) {
                    const QRegularExpressionMatch m = icon.match(line);
                    // Not the client's hidden helper windows of a pixel or so.
                    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
                    if (m.hasMatch() && w >= 8 && w <= 64 && h >= 8 && h <= 64) {
                        seen = QPoint(m.captured(3).toInt() + w / 2, m.captured(4).toInt() + h / 2);
                        break;
                    }
                }
                if (!seen.isNull() && seen == before) {
                    found = seen;
                    return true;
                }
                QThread::msleep(250);
                return false;
            },
            ms);
        return found;
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    QByteArray Run(const QString &program, const QStringList &args, int ms = 10000) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(program, args);
        if (!p.waitForFinished(ms)) {
            StopProcess(p);
            return {};
        }
        return p.readAllStandardOutput();
    }

    // The first visible window with that name, once it is mapped; empty when none came.
    QString FindWindow(const QString &name, int ms = 20000) const {
        const QByteArray found =
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--sync"),
                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name},
                ms);
        return QString::fromLatin1(found.trimmed().split('\n').value(0));
    }

    // How the manager shows a window: the frame's top left, the inside's size, the frame's
    // extents and whether it is maximized.
    struct Placement {
        QPoint Frame;
        QSize Inside;
        QMargins Extents;
        bool Maximized = false;
        bool Framed = false;
        bool operator==(const Placement &) const = default;
    };
    Placement Measure(const QString &window) const {
        Placement p;
        const QString info =
            QString::fromLatin1(Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}));
        const auto number = [&info](const char *label) {
            const QRegularExpression re(QString::fromLatin1(label) +
                                        QStringLiteral(":\\s*(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        const QString props = QString::fromLatin1(
            Run(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS"),
                 QStringLiteral("_NET_WM_STATE"), QStringLiteral("WM_STATE")}));
        const QRegularExpressionMatch extents =
            QRegularExpression(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = "
                                              "(\\d+), (\\d+), (\\d+), (\\d+)"))
                .match(props);
        p.Framed = extents.hasMatch() && props.contains(QStringLiteral("Normal"));
        p.Extents = QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                             extents.captured(2).toInt(), extents.captured(4).toInt());
        p.Maximized = props.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
        p.Inside = QSize(number("Width"), number("Height"));
        p.Frame = QPoint(number("Absolute upper-left X") - p.Extents.left(),
                         number("Absolute upper-left Y") - p.Extents.top());
        return p;
    }

    // The window framed and shown normally, and no longer moving: what the player sees.
    Placement Settled(const QString &window, bool maximized = false) const {
        Placement last;
        ClientRun::WaitFor([&] {
            const Placement now = Measure(window);
            const bool same = now == last;
            last = now;
            return same && now.Framed && now.Maximized == maximized;
        });
        return last;
    }

    // The inside of a window on the screen.
    QRect Inside(const QString &window) const {
        const Placement p = Measure(window);
        return QRect(p.Frame + QPoint(p.Extents.left(), p.Extents.top()), p.Inside);
    }

    // The whole screen as it shows now; null when it cannot be taken.
    QImage Screenshot() const {
        return QImage::fromData(
            Run(QStringLiteral("import"),
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
            "PNG");
    }

    // The pointer to a point of the screen; and the wheel turned there, `notches` times
    // (button 4 away from the player, 5 towards).
    void MovePointer(QPoint at) const {
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    void Wheel(QPoint at, int button, int notches) const {
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
             QStringLiteral("--delay"), QStringLiteral("60"), QString::number(button)});
    }

    // How many windows of the client are shown: its main window and dialogs, and its menus
    // and tooltips while they are open.
    qsizetype ShownClientWindows() const {
        const QByteArray found =
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--classname"), QStringLiteral("galvor-client")})
                .trimmed();
        return found.isEmpty() ? 0 : found.split('\n').size();
    }

    // A double click on the title bar, which toggles maximized under openbox.
    void ClickTitle(const QString &window) const {
        const Placement p = Measure(window);
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(p.Frame.x() + 120),
             QString::number(p.Frame.y() + p.Extents.top() / 2), QStringLiteral("click"),
             QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    }

    // Starts the client with its own home on this desktop; its window once the manager shows
    // it, empty when none came.
    QString StartClient(QProcess &client, const QString &home) const {
        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("GALVOR_HOME"), home);
        env.insert(QStringLiteral("GALVOR_NO_KEYRING"), QStringLiteral("1"));
        ClientRun::PrepareDrawingClient(env);
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(ClientRun::ClientPath(), QStringList{});
        if (!client.waitForStarted(10000))
            return {};
        return FindWindow(QStringLiteral("Torveks Galvor Client"));
    }
    // Closes the client's window as the player does; true when the client then ended well. A
    // close while a request runs is refused (with a beep), as the player's is: it is asked
    // again until the client ends or the time is up.
    bool CloseClient(QProcess &client, const QString &window) const {
        QDeadlineTimer deadline(20000);
        do {
            CloseWindow(window);
            if (client.waitForFinished(2000))
                break;
        } while (!deadline.hasExpired());
        return client.state() == QProcess::NotRunning &&
               client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }

    // The window's own close, through the manager (Alt+F4): it comes after every event the
    // manager sent the window before, so the client closes in the state the test saw.
    void CloseWindow(const QString &window) const {
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                        window, QStringLiteral("key"), QStringLiteral("alt+F4")});
    }

    ~FramedDesktop() {
        StopProcess(m_tray);
        StopProcess(m_wm);
        StopProcess(m_xvfb);
    }

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QProcess m_tray;
    QString m_display;
};
