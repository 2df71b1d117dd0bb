#pragma once

#include "components/DrawingSurface.h"
#include "components/WindowFace.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class CanvasWidget;
class QComboBox;
class QShortcut;
class QWidget;

// The window face (the component "c_mainForm"): dresses the main window with a painted title
// band, a left column with the planet selector, the section menu and the planet and player
// values, a frame around the section area, and the status line in the bottom strip.
//
// It finds the main window's parts by object name: "FormCanvas" (the CanvasWidget that fills
// the client area; the face draws into its canvas), "fWinFace" (the section container, placed
// by ResizeFace), "cmbPlanetList" (placed by ResizeFace at the top of the left column) and
// "fTabBott" (the bottom strip; the face draws the status line into its canvas). Everything is
// drawn through the drawing surface component; without one the face draws nothing but still
// lays the window out. A menu choice (button down and up on the same entry) invokes the main
// window's SendEvent(int) with the entry's section number.
class FaceComponent : public QObject, public WindowFaceComponent {
    Q_OBJECT
public:
    explicit FaceComponent(QObject *parent = nullptr);
    ~FaceComponent() override;

    void SetMainForm(QObject *mainForm) override;
    void SetSurfaceComponent(DrawingSurfaceComponent *surface) override;
    void SetFaceValue1(qint32 v) override { SetValue(0, v); }
    void SetFaceValue2(qint32 v) override { SetValue(1, v); }
    void SetFaceValue3(qint32 v) override { SetValue(2, v); }
    void SetFaceValue4(qint32 v) override { SetValue(3, v); }
    void SetFaceValue5(qint32 v) override { SetValue(4, v); }
    void SetFaceValue6(qint32 v) override { SetValue(5, v); }
    void SetFaceValue7(qint32 v) override { SetValue(6, v); }
    void SetFaceValue8(qint32 v) override { SetValue(7, v); }
    // Also called alone when the messages were read, so a change schedules a repaint.
    void SetNewMessageCount(qint32 count) override;
    void RepaintFace() override;
    void ResizeFace() override;
    void FaceMouseMove(float x, float y) override;
    void FaceMouseUp(float x, float y) override;
    void FaceMouseDown(float x, float y) override;
    void FaceTick() override;
    void SetStatusText(const QString &text) override;
    void SetConnectionStatus(const ConnectionStatus &status) override;
    void ShowNotice(const QString &text) override;
    void SetClock(const Clock *clock) override { m_clock = clock; }

    // How long a notice stays in the status line.
    static constexpr int NoticeSeconds = 60;
    // The connection indicator's text and its tooltip at the moment `now`.
    QString ConnectionText() const;
    // The local time of the clock given, or of the system.
    QDateTime Now() const;
    QString ConnectionTip(const QDateTime &now) const;
    // Where the indicator lies in the bottom strip, as last drawn.
    QRectF ConnectionRect() const { return m_connectionRect; }

    // Where the menu entry of a section lies in FormCanvas coordinates; empty for a number
    // that has no entry.
    QRectF MenuEntryRect(int section) const;
    // Where ResizeFace puts the section area and the planet selector for the current size.
    QRect SectionRect() const;
    QRect PlanetListRect() const;
    int SelectedSection() const { return m_selected; }
    int HoveredSection() const { return m_hovered; }

    // A value as the face shows it: digits in groups of three ("-1 234 567").
    static QString NumberText(qint32 v);

    struct MenuEntry {
        int Section;
        QString Caption;
    };
    static const std::array<MenuEntry, 8> &MenuEntries();
    // The key of a section's entry ("Alt+1" for the first) and the entry's tooltip that names
    // it; empty for a number without an entry.
    static QString EntryKeyText(int section);
    static QString EntryTip(int section);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void StatusStripResized();

private:
    void SetValue(int index, qint32 v) { m_values[size_t(index)] = v; }
    void FindParts();
    QSize FormSize() const;
    int StatusTop() const;
    int EntryAt(float x, float y) const;
    void SetHovered(int section);
    void RepaintStatus();
    void DrawMenu(SurfaceHandle s);
    void DrawValues(SurfaceHandle s, int top);
    void DrawBand(SurfaceHandle s, int top, const QString &title);
    void DrawValueRow(SurfaceHandle s, int top, const QString &label, const QString &value,
                      WinColor valueColour);
    void DrawCaption(SurfaceHandle s, const QString &text, float x, float y, float size,
                     WinColor colour, float right = 0, float bottom = 0);
    void InvokeSendEvent(int section);

    int VisibleSection() const;

    QPointer<QObject> m_mainForm;
    // Kept as a plain widget: it is compared with in the event filter also while it is being
    // destroyed, when it is no CanvasWidget any more.
    QPointer<QWidget> m_formCanvas;
    QPointer<QWidget> m_sectionArea;
    QPointer<QComboBox> m_planetList;
    QPointer<QWidget> m_statusStrip; // a plain widget for the same reason
    DrawingSurfaceComponent *m_surface = nullptr;

    std::array<qint32, 8> m_values{};
    qint32 m_newMessages = 0;
    QString m_statusText;
    ConnectionStatus m_connection;
    QRectF m_connectionRect;
    QString m_notice;
    QDateTime m_noticeAt;
    const Clock *m_clock = nullptr;
    int m_hovered = 0;
    int m_pressed = 0;
    int m_selected = 1; // the overview is the section shown at start
    std::vector<QPointer<QShortcut>> m_sectionKeys;
};
