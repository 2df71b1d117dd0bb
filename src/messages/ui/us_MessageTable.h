#pragma once

#include "app/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "messages/MessageTable.h"

#include <QWidget>

class AppState;
class QScrollBar;

// The message list: every message of MessageStore with its header band, its body and the
// drawn buttons "Удалить" and "Ответить". A release over a button raises MessClick.
//
// The drawing and the scrolling are the core's MessageTable; this widget forwards its events
// and shows the finished picture.
class us_MessageTable : public QWidget {
    Q_OBJECT
public:
    explicit us_MessageTable(AppState &state, QWidget *parent = nullptr);
    ~us_MessageTable() override;

    MessageTable &Table() { return m_table; }

    QScrollBar *VScroll = nullptr;
    WindowCanvas Canvas;

public Q_SLOTS:
    void Refresh() { m_table.Refresh(); }

Q_SIGNALS:
    // Index: the message's 1-based position in MessageStore; Button 1 "Удалить", 2 "Ответить".
    void MessClick(qint32 Index, qint16 Button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowScrollBar();

    AppState &m_state;
    MessageTable m_table;
    WheelNotches m_wheel;
    bool m_painting = false;
};
