#pragma once

#include "components/DrawingSurface.h"
#include "components/ScrollState.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

struct MessagesState;
class WindowCanvas;

// The list's vertical bar: its value is the 1-based position in MessageStore of the first
// message drawn, its maximum the number of messages (at least 1).
using MessageTableScroll = ScrollState;

// The number of characters of a body line in a view `width` pixels wide whose letter "O" is
// `letterWidth` wide, rounded to the nearest integer; 0 when not even one letter fits.
int MessageLineLength(float width, float letterWidth);

// The length of the next line cut from `rest` for a line length of n: the text up to and
// with the last space of the first n characters when that space lies beyond the first third,
// otherwise n characters; a rest that fits is one line. With n below 1 nothing is cut: the
// whole rest is one line (the drawing then splits it only at its own CR LF).
qsizetype NextBodyCut(QStringView rest, int n);

// The body wrapped to lines of n characters, each line followed by CR LF.
QString WrapMessageBody(const QString &body, int n);

// The message list without its widget: every message of MessageStore as a header band
// ("От: … Тема: … Дата: …"), its body wrapped to the view's width and a button strip with
// "Удалить" and "Ответить". The view keeps no copy of the messages; every drawing reads the
// store. Only the messages that reach into the view are drawn, so a redraw costs the same
// for ten messages and for ten thousand.
class MessageTable {
public:
    static constexpr int HeaderHeight = 18;
    static constexpr int LineHeight = 14;
    static constexpr int StripHeight = 20;
    static constexpr WinColor LineColour = WinRgb(64, 76, 110);
    static constexpr WinColor TitleColour = WinRgb(200, 184, 0);
    static constexpr WinColor TextColour = WinRgb(0, 200, 255);
    static constexpr float FontSize = 14;
    // The control's own font, bold 8.25-point Tahoma (11 pixels), measures the wrapping.
    static constexpr float MeasureFontSize = 11;
    inline static const QString FontName = QStringLiteral("Tahoma");
    static constexpr qint16 DeleteButton = 1;
    static constexpr qint16 ReplyButton = 2;

    // surface may be null: nothing is drawn.
    MessageTable(const MessagesState &messages, DrawingSurfaceComponent *surface,
                 WindowCanvas *window);
    MessageTable(const MessageTable &) = delete;
    MessageTable &operator=(const MessageTable &) = delete;

    // Called after every change of the bar made here, so the widget can show it; and for a
    // click on a drawn button with the message's position and the button (1 delete, 2 reply).
    std::function<void()> ScrollBarChanged;
    std::function<void(qint32 Index, qint16 Button)> MessClick;

    // The view's size in pixels (the bar lies over its right edge); then a redraw.
    void Resize(int width, int height);
    // Draws from position `first` on and returns the position of the message whose button
    // strip holds y, or 0.
    qint32 DrawMessages(qint32 first, float y);
    void Refresh() { DrawMessages(m_scroll.Value, 0); }
    // A release of any button at (x, y).
    void Release(float x, float y);
    // WheelStep::Away one message up, Towards one down.
    void WheelStep(int step);
    // A change of the bar by the user.
    void SetScrollValue(qint32 value);

    const MessageTableScroll &VScroll() const { return m_scroll; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int LineLength() const;
    void SetValue(qint32 value);

    const MessagesState &m_messages;
    DrawingSurfaceComponent *m_surface;
    WindowCanvas *m_window;
    MessageTableScroll m_scroll;
    int m_width = 0;
    int m_height = 0;
};
