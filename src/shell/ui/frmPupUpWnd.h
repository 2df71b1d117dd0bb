#pragma once

#include "components/WindowCanvas.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

struct Services;
class DrawingSurfaceComponent;
class QPlainTextEdit;

// A borderless note that unfolds at the mouse cursor, shows a text under a title band and
// closes when the mouse goes more than 20 pixels away or the left button is released over
// it. Releasing the right button lays the text out in a box for selecting and copying.
class frmPupUpWnd : public QWidget {
    Q_OBJECT
public:
    // owner keeps the note above itself; surface draws it (none: the note stays empty).
    frmPupUpWnd(DrawingSurfaceComponent *surface, QWidget *owner);
    ~frmPupUpWnd() override;

    // Draws sText and unfolds the window.
    void sPaintWnd(const QString &sText);
    QString ShownText() const { return m_text; }
    int LineCount() const { return m_lineCount; }

    // Sets the window to its size elapsedSeconds into the unfolding; true once it is whole.
    bool UnfoldTo(double elapsedSeconds);
    // Ends the unfolding at once at the full size.
    void FinishUnfolding();
    bool IsUnfolding() const { return m_unfoldTimer.isActive(); }

    QTimer sTimer;
    QPlainTextEdit *txtCopy = nullptr;
    // The note's own picture, drawn once per text and shown by paintEvent.
    WindowCanvas Picture;

public Q_SLOTS:
    // sTimer's tick: closes the window when the cursor is far outside it.
    void CheckCursor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PlaceOnScreen();

    DrawingSurfaceComponent *m_surface = nullptr;
    QString m_text;
    int m_lineCount = 0;
    QPoint m_anchor;
    QTimer m_unfoldTimer;
    QElapsedTimer m_unfoldClock;
};

// Shows text in the pop-up window at the mouse cursor, over the main window; an empty text
// shows nothing. The window is reused while it is open. Returns the window, or null.
frmPupUpWnd *ShowPopup(const Services &services, DrawingSurfaceComponent *surface,
                       const QString &text);
frmPupUpWnd *ShowPopup(DrawingSurfaceComponent *surface, QWidget *owner, const QString &text);
