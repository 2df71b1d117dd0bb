#pragma once

#include "chat/ChatHistory.h"
#include "shell/ui/ScrolledCanvas.h"

#include <QString>

class DrawingSurfaceComponent;
class QLineEdit;

// The chat's text view: lines with optional style headers, newest at the bottom, wrapped to
// the width, a scroll bar into the history, a right click offers the piece under the pointer
// for copying, a double click clears the history.
class us_RichText : public ScrolledCanvas {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    // Shows history, which must outlive the view; writes go through the view so that it
    // follows them.
    us_RichText(ChatHistory &history, DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    QString Text() const { return m_history.Text(); }
    void SetText(const QString &text);
    // Text = Text + piece, at a cost that does not grow with the history.
    void AppendText(const QString &piece);

    const ChatHistory &History() const { return m_history; }
    // A line (with its style header) drawn while the history is empty; not part of Text.
    // Empty: an empty history draws nothing.
    void SetHint(const QString &line);
    QString Hint() const { return m_hint.value(0); }

    // Draws from the scroll bar's line; probeY is a right release's y, −1 to only paint.
    void DrawChatLines(int probeY = -1);

    // The wheel and ScrollStep move it one line a notch: Away back into the history,
    // Towards the newest.
    QScrollBar *VScroll = nullptr;
    QLineEdit *txtcopy = nullptr;

protected:
    void PaintCanvas() override { DrawChatLines(-1); }
    bool CanvasDrawn() const override { return m_surface != nullptr; }
    void CanvasResized() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AfterWrite(qint32 oldMaximum, bool atBottom, qsizetype trimmed);
    int InnerWidth() const;

    ChatHistory &m_history;
    DrawingSurfaceComponent *m_surface = nullptr;
    QStringList m_hint;
};
