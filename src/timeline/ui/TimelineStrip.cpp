#include "timeline/ui/TimelineStrip.h"

#include "shell/ui/GameLook.h"
#include "timeline/TimelineModel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor &Back = GameColours::Black;
const QColor &Band = GameColours::Deep;
const QColor &Lines = GameColours::Lines;
const QColor &Text = GameColours::Text;
const QColor &Running = GameColours::Running;
const QColor &Title = GameColours::Title;

constexpr int Margin = 8;
constexpr int BarTop = 17;
constexpr int BarHeight = 22;

} // namespace

TimelineStrip::TimelineStrip(const TimelineModel &model, QWidget *parent)
    : QWidget(parent), m_model(model) {
    setObjectName(u"TimelineStrip"_s);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TimelineStrip::sizeHint() const {
    return {720, BarTop + BarHeight + 6};
}

QSize TimelineStrip::minimumSizeHint() const {
    return {240, BarTop + BarHeight + 6};
}

int TimelineStrip::XOf(double seconds) const {
    const int span = qMax(1, width() - 2 * Margin);
    return Margin + int(std::lround(seconds / Span * span));
}

QList<int> TimelineStrip::RowsNear(int x) const {
    QList<int> rows;
    const auto &all = m_model.Rows();
    for (size_t i = 0; i < all.size(); ++i) {
        const double seconds = m_model.SecondsUntil(all[i]);
        if (seconds > Span)
            break; // soonest first: the rest lie beyond the strip
        if (std::abs(XOf(seconds) - x) <= MarkReach)
            rows.append(int(i));
    }
    return rows;
}

QString TimelineStrip::TipAt(int x) const {
    const QList<int> rows = RowsNear(x);
    QStringList lines;
    for (int i = 0; i < rows.size() && i < MaxTipEvents; ++i) {
        const TimelineRow &row = m_model.Rows()[size_t(rows[i])];
        lines << TimelineModel::TimeText(row.Due(), m_model.Now()) + u"  "_s +
                     ComingEventPlace(row.Event) + u" — "_s + ComingEventText(row.Event);
    }
    if (rows.size() > MaxTipEvents)
        lines << u"и ещё "_s + QString::number(rows.size() - MaxTipEvents);
    return lines.join(u'\n');
}

bool TimelineStrip::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = TipAt(help->pos().x());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void TimelineStrip::mousePressEvent(QMouseEvent *event) {
    const QList<int> rows = RowsNear(int(event->position().x()));
    if (!rows.isEmpty())
        Q_EMIT MarkClicked(rows.first());
    QWidget::mousePressEvent(event);
}

void TimelineStrip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Back);
    const QRect bar(Margin, BarTop, qMax(1, width() - 2 * Margin), BarHeight);
    p.fillRect(bar, Band);
    p.setPen(Lines);
    p.drawRect(bar.adjusted(0, 0, -1, -1));

    QFont small = font();
    small.setPointSizeF(7.5);
    p.setFont(small);
    const QDateTime now = m_model.Now();
    if (now.isValid()) {
        // The full hours; every third one named.
        const QTime time = now.time();
        const int toNextHour = 3600 - (time.minute() * 60 + time.second());
        for (int h = 0; h <= 24; ++h) {
            const int seconds = toNextHour + h * 3600;
            if (seconds > Span)
                break;
            const int x = XOf(seconds);
            const int hour = (time.hour() + 1 + h) % 24;
            p.setPen(Lines);
            p.drawLine(x, bar.top() + (hour % 3 == 0 ? 0 : bar.height() / 2), x, bar.bottom());
            if (hour % 3 == 0) {
                p.setPen(Text);
                const QString label = QString::number(hour).rightJustified(2, u'0') + u":00"_s;
                const int w = p.fontMetrics().horizontalAdvance(label);
                if (x - w / 2 > 44 && x + w / 2 < width())
                    p.drawText(x - w / 2, BarTop - 4, label);
            }
        }
    }
    p.setPen(Title);
    p.drawText(Margin, BarTop - 4, u"сейчас"_s);

    // Queues under fleets: the green of a fleet stays visible where both meet.
    for (bool fleets : {false, true}) {
        p.setPen(QPen(fleets ? Running : Title, 2));
        for (const TimelineRow &row : m_model.Rows()) {
            const double seconds = m_model.SecondsUntil(row);
            if (seconds > Span)
                break;
            if (IsFleetEvent(row.Event.Kind) != fleets)
                continue;
            const int x = XOf(seconds);
            p.drawLine(x, bar.top() + 3, x, bar.bottom() - 3);
        }
    }
}
