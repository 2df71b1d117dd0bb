#pragma once

#include "messages/MessageTable.h"
#include "shell/ui/ScrolledCanvas.h"

// The message list: every message of MessageStore with its header band, its body and the
// drawn buttons "Удалить" and "Ответить". A release over a button raises MessClick.
//
// The drawing and the scrolling are the core's MessageTable; this widget forwards its events
// and shows the finished picture.
class us_MessageTable : public ScrolledCanvas {
    Q_OBJECT
public:
    // surface may be null: the list is then not drawn.
    us_MessageTable(const MessagesState &messages, DrawingSurfaceComponent *surface,
                    QWidget *parent = nullptr);
    ~us_MessageTable() override;

    MessageTable &Table() { return m_table; }

    QScrollBar *VScroll = nullptr;

public Q_SLOTS:
    void Refresh() { m_table.Refresh(); }

Q_SIGNALS:
    // Index: the message's 1-based position in MessageStore; Button 1 "Удалить", 2 "Ответить".
    void MessClick(qint32 Index, qint16 Button);

protected:
    void PaintCanvas() override { m_table.Refresh(); }
    bool CanvasDrawn() const override;
    void CanvasResized() override { m_table.Resize(width(), height()); }
    void WheelNotch(int step) override { m_table.WheelStep(step); }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DrawingSurfaceComponent *m_surface;
    MessageTable m_table;
};
