#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

class QMenu;

// The tray icon control: an icon in the notification area that raises mouse events. It sits
// on QSystemTrayIcon, which reports clicks rather than raw button messages, so the events are
// made from its activations: a left click gives MouseDown and MouseUp with button 1, a left
// double click MouseDblClick with button 1, a right click MouseDown and MouseUp with button 2,
// and a second right click within the double-click time MouseDblClick and MouseUp with
// button 2. The platform reports no pointer moves over the icon, so MouseMove stays silent.
class cSysTray : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool InTray READ InTray WRITE SetInTray)
    Q_PROPERTY(QIcon TrayIcon READ TrayIcon WRITE SetTrayIcon)
    Q_PROPERTY(QString TrayTip READ TrayTip WRITE SetTrayTip)
public:
    static constexpr qsizetype TipLimit = 63;
    static constexpr qint32 IconId = 0;
    static inline const QString DefaultTip = QStringLiteral("Torvek's System Tray Icon Control");
    static constexpr qint16 LeftButton = 1;
    static constexpr qint16 RightButton = 2;

    explicit cSysTray(QObject *parent = nullptr);
    // Takes the icon out of the notification area first when it is there.
    ~cSysTray() override;

    bool InTray() const { return m_inTray; }
    // True puts the icon into the notification area, false takes it out; the same value
    // again does nothing.
    void SetInTray(bool inTray);

    QIcon TrayIcon() const { return m_icon; }
    // A null icon is not an icon and is ignored.
    void SetTrayIcon(const QIcon &icon);

    QString TrayTip() const { return m_tip; }
    // Kept whole; the notification area shows its first 63 characters.
    void SetTrayTip(const QString &tip);

    // The menu a right click on the icon opens; the window's.
    void SetContextMenu(QMenu *menu);

    // The notification icon itself, for the platform's view of it.
    const QSystemTrayIcon *Icon() const { return m_tray; }
    bool IsRegistered() const { return m_registered; }

    // A desktop notification beside the icon, while the icon is in the notification area;
    // a click on it raises MessageClicked.
    void ShowMessage(const QString &title, const QString &text);

    // The control's own icon, shown unless TrayIcon is set.
    static QIcon DefaultIcon();

    // Handles one activation of the icon (connected to QSystemTrayIcon::activated).
    void Activate(QSystemTrayIcon::ActivationReason reason);
    // Milliseconds of a steady clock, for telling a right double click from two clicks.
    std::function<qint64()> Milliseconds;

Q_SIGNALS:
    void MouseMove(qint32 ID);
    void MouseDown(qint16 Button, qint32 ID);
    void MouseUp(qint16 Button, qint32 ID);
    void MouseDblClick(qint16 Button, qint32 ID);
    void MessageClicked();

private:
    QString ShownTip() const { return m_tip.left(TipLimit); }

    QSystemTrayIcon *m_tray = nullptr;
    bool m_inTray = false;
    bool m_registered = false;
    QIcon m_icon;
    QString m_tip = DefaultTip;
    qint64 m_lastRightClick = -1;
};
