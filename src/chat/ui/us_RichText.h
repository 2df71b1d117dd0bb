#pragma once

#include "app/WheelSteps.h"
#include "chat/ChatHistory.h"
#include "components/WindowCanvas.h"

#include <QString>
#include <QWidget>

class DrawingSurfaceComponent;
class QLineEdit;
class QScrollBar;

// The chat's text view: lines with optional style headers, newest at the bottom, wrapped to
// the width, a scroll bar into the history, a right click offers the piece under the pointer
// for copying, a double click clears the history.
class us_RichText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit us_RichText(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);
    ~us_RichText() override;

    QString Text() const { return m_history.Text(); }
    void SetText(const QString &text);
    // Text = Text + piece, at a cost that does not grow with the history.
    void AppendText(const QString &piece);

    const ChatHistory &History() const { return m_history; }

    // Draws from the scroll bar's line; probeY is a right release's y, −1 to only paint.
    void DrawChatLines(int probeY = -1);
    // The wheel's step: 1 one line back into the history, 2 one line towards the newest.
    void ScrollStep(int step);

    QScrollBar *VScroll = nullptr;
    QLineEdit *txtcopy = nullptr;
    WindowCanvas Canvas;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AfterWrite(qint32 oldMaximum, bool atBottom, qsizetype trimmed);
    int InnerWidth() const;

    DrawingSurfaceComponent *m_surface = nullptr;
    ChatHistory m_history;
    WheelNotches m_wheel;
    bool m_painting = false;
};
