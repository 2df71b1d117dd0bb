#include "messages/MessageTable.h"

#include "base/Numbers.h"
#include "base/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "messages/MessagesState.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

QString HeaderText(const c_MessageIndexs &m) {
    return u"От: "_s + m.tMessageSender + u". Тема: "_s + m.tMessageSub + u". Дата: "_s +
           m.tMessageDate;
}

} // namespace

int MessageLineLength(float width, float letterWidth) {
    if (!(letterWidth > 0.0f) || !(width > 0.0f))
        return 0;
    return ToInt32(RoundHalfEven(double(width) / double(letterWidth))).value_or(0);
}

qsizetype NextBodyCut(QStringView rest, int n) {
    // A rest that fits needs no cut: cutting it at its last space would put its last word on
    // a line of its own.
    if (n < 1 || rest.size() <= n)
        return rest.size();
    const qsizetype space = rest.left(n).lastIndexOf(u' ') + 1; // 1-based; 0 when none
    return double(space) > double(n) / 3.0 ? space : n;
}

QString WrapMessageBody(const QString &body, int n) {
    QString out;
    QStringView rest(body);
    while (!rest.isEmpty()) {
        const qsizetype cut = NextBodyCut(rest, n);
        out += rest.left(cut);
        out += u"\r\n";
        rest = rest.mid(cut);
    }
    return out;
}

MessageTable::MessageTable(const MessagesState &messages, DrawingSurfaceComponent *surface,
                           WindowCanvas *window)
    : m_messages(messages), m_surface(surface), m_window(window) {}

void MessageTable::Resize(int width, int height) {
    m_width = qMax(width, 0);
    m_height = qMax(height, 0);
    Refresh();
}

int MessageTable::LineLength() const {
    return MessageLineLength(float(m_width),
                             m_surface->MeasureText(u"O"_s, FontName, MeasureFontSize, true));
}

qint32 MessageTable::DrawMessages(qint32 first, float y) {
    DrawingSurfaceComponent *surface = m_surface;
    const c_MessageCollection &store = m_messages.MessageStore;
    qint32 hit = 0;
    qint32 firstHandle = 0, secondHandle = 0;
    const SurfaceHandle s = surface && m_window
                                ? surface->CreateSurface(firstHandle, m_window, secondHandle,
                                                         m_width, m_height, 0, 0xFFFFFF)
                                : 0;
    if (s != 0) {
        const float right = float(m_width);
        const int n = LineLength();
        int top = 0;
        for (qint32 i = qMax(first, 1); i <= store.Count(); ++i) {
            const c_MessageIndexs &m = store.Item(i);
            surface->FillRectangle(s, 0, float(top), right, float(top + HeaderHeight), LineColour);
            surface->SetTextColor(s, TitleColour);
            surface->DrawText(s, HeaderText(m), 2, float(top + 1), right, float(top + 14), FontName,
                              FontSize, false, true, false);
            surface->SetTextColor(s, TextColour);
            int b = top + HeaderHeight;
            // Lines are cut one at a time and only while they reach into the view: a body
            // far longer than the view costs no more than the part that is shown.
            QStringView rest(m.tMassegaBody);
            while (!rest.isEmpty() && b <= m_height) {
                const qsizetype cut = NextBodyCut(rest, n);
                const QStringView chunk = rest.left(cut);
                rest = rest.mid(cut);
                qsizetype from = 0;
                for (;;) {
                    // A body's line breaks are line feeds, with or without a carriage return.
                    const qsizetype br = chunk.indexOf(u'\n', from);
                    QStringView line = chunk.mid(from, br < 0 ? -1 : br - from);
                    if (line.endsWith(u'\r'))
                        line.chop(1);
                    surface->DrawText(s, line.toString(), 2, float(b), right, float(b + LineHeight),
                                      FontName, FontSize, false, true, false);
                    b += LineHeight;
                    if (br < 0 || b > m_height)
                        break;
                    from = br + 1;
                }
            }
            if (b > m_height)
                break; // the rest of this body and its strip lie below the view
            surface->DrawText(s, u"Удалить"_s, 5, float(b + 1), right, float(b + 14), FontName,
                              FontSize, true, true, false);
            surface->DrawText(s, u"Ответить"_s, 75, float(b + 1), right, float(b + 14), FontName,
                              FontSize, true, true, false);
            surface->DrawLine(s, 65, float(b), 65, float(b + StripHeight), LineColour, 3);
            surface->DrawLine(s, 140, float(b), 140, float(b + StripHeight), LineColour, 3);
            surface->DrawLine(s, 0, float(b + 1), right, float(b + 1), LineColour, 2);
            surface->DrawLine(s, 0, float(b + StripHeight), right, float(b + StripHeight),
                              LineColour, 2);
            if (float(b) <= y && y <= float(b + StripHeight))
                hit = i;
            top = b + StripHeight;
            if (top > m_height)
                break;
        }
    }
    m_scroll.Max = qMax(store.Count(), 1);
    if (ScrollBarChanged)
        ScrollBarChanged();
    if (s != 0) {
        surface->CopyToWindow(s, m_window, m_width, m_height, 0, 0);
        surface->ReleaseSurface(firstHandle, s, secondHandle);
    }
    return hit;
}

void MessageTable::Release(float x, float y) {
    // A release outside the view (the button let go after leaving it) hits nothing that is
    // shown.
    if (!(x >= 0.0f && x < float(m_width) && y >= 0.0f && y < float(m_height))) {
        Refresh();
        return;
    }
    const qint32 index = DrawMessages(m_scroll.Value, y);
    qint16 button = 0;
    if (x < 60)
        button = DeleteButton;
    else if (x > 70 && x < 135)
        button = ReplyButton;
    if (index > 0 && button != 0 && MessClick)
        MessClick(index, button);
}

void MessageTable::SetValue(qint32 value) {
    m_scroll.Value = value;
    Refresh();
}

void MessageTable::SetScrollValue(qint32 value) {
    if (value != m_scroll.Value && value >= m_scroll.Min && value <= m_scroll.Max)
        SetValue(value);
}

void MessageTable::WheelStep(int step) {
    // The value may lie behind the maximum after the store shrank; a step up still moves it
    // back one message at a time.
    if (step == WheelStep::Away && m_scroll.Value > m_scroll.Min)
        SetValue(m_scroll.Value - 1);
    else if (step == WheelStep::Towards && m_scroll.Value < m_scroll.Max)
        SetValue(m_scroll.Value + 1);
}
