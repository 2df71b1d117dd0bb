#include "chat/ui/us_RichText.h"

#include "base/Numbers.h"
#include "chat/ChatView.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

us_RichText::us_RichText(ChatHistory &history, DrawingSurfaceComponent *surface, QWidget *parent)
    : ScrolledCanvas(parent), m_history(history), m_surface(surface) {
    VScroll = AddScrollBar(Qt::Vertical, u"VScroll"_s);
    VScroll->setRange(1, 1);
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { DrawChatLines(-1); });

    txtcopy = new QLineEdit(this);
    txtcopy->setObjectName(u"txtcopy"_s);
    txtcopy->setReadOnly(true);
    txtcopy->hide();
    txtcopy->installEventFilter(this);
}

int us_RichText::InnerWidth() const {
    // The scroll bar lies over the picture's right edge; the line length leaves room for it.
    return width();
}

void us_RichText::AfterWrite(qint32 oldMaximum, bool atBottom, qsizetype trimmed) {
    const qint32 newMaximum = qint32(qMax<qsizetype>(m_history.Count(), 1));
    const qint32 value = atBottom ? oldMaximum : VScroll->value();
    const qint32 next = ChatScrollValueAfterWrite(value, oldMaximum, newMaximum, trimmed);
    const QSignalBlocker block(VScroll);
    VScroll->setMaximum(newMaximum);
    VScroll->setValue(next);
}

void us_RichText::SetText(const QString &text) {
    const qint32 oldMaximum = VScroll->maximum();
    const bool atBottom = VScroll->value() >= oldMaximum;
    m_history.SetText(text);
    AfterWrite(oldMaximum, atBottom, 0);
    update();
}

void us_RichText::AppendText(const QString &piece) {
    const qint32 oldMaximum = VScroll->maximum();
    const bool atBottom = VScroll->value() >= oldMaximum;
    const qsizetype trimmed = m_history.Append(piece);
    AfterWrite(oldMaximum, atBottom, trimmed);
    // Drawn at the next paint: a burst of a thousand lines from the server is drawn once,
    // not a thousand times.
    update();
}

void us_RichText::SetHint(const QString &line) {
    m_hint = line.isEmpty() ? QStringList() : QStringList{line};
    update();
}

void us_RichText::DrawChatLines(int probeY) {
    if (!m_surface)
        return;
    const int w = InnerWidth();
    Canvas.Resize(w, height(), devicePixelRatioF());
    const qsizetype fromEnd = qsizetype(VScroll->maximum()) - VScroll->value() + 1;
    const QStringList &lines = m_history.Count() == 0 ? m_hint : m_history.Lines();
    const ChatDrawResult result =
        ::DrawChatLines(m_surface, &Canvas, lines, w, height(), fromEnd, probeY);
    if (result.Copy) {
        txtcopy->setGeometry(0, result.Copy->Top, width(), txtcopy->sizeHint().height());
        txtcopy->setText(result.Copy->Text);
        txtcopy->show();
        txtcopy->raise();
        txtcopy->setFocus();
        txtcopy->selectAll();
    }
}

void us_RichText::CanvasResized() {
    txtcopy->setGeometry(0, txtcopy->y(), width(), txtcopy->sizeHint().height());
    DrawChatLines(-1);
}

void us_RichText::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        const double y = RoundHalfEven(event->position().y());
        DrawChatLines(int(qBound(-1.0, y, 1e9)));
    } else if (event->button() == Qt::LeftButton) {
        txtcopy->hide();
    }
}

void us_RichText::mouseDoubleClickEvent(QMouseEvent *) {
    SetText(QString());
}

bool us_RichText::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtcopy && event->type() == QEvent::FocusOut)
        txtcopy->hide();
    return ScrolledCanvas::eventFilter(watched, event);
}
