#include "starmap/StarPanel.h"

#include "base/Numbers.h"
#include "base/WheelSteps.h"
#include "components/ComponentSet.h"
#include "components/WindowCanvas.h"
#include "starmap/StarInfoText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineEnd = u"\r\n"_s;
const QString Mark = u"#%"_s;

// The text's lines without a final CR LF.
QStringList LinesOf(QString text) {
    if (text.endsWith(LineEnd))
        text.chop(2);
    return text.split(LineEnd);
}

// The planet rows of line 1: row texts and colour codes alternate between the marks; a row
// ends the list when its text is empty. At most five.
struct PanelRows {
    QStringList Texts;
    QList<qint32> Colours;
    qsizetype Pieces = 0; // the "#%"-separated pieces of the line
};

PanelRows RowsOf(const QStringList &lines) {
    PanelRows rows;
    if (lines.size() < 2)
        return rows;
    const QStringList pieces = lines.at(1).split(Mark);
    rows.Pieces = pieces.size();
    for (qsizetype r = 0; r < 5 && 2 * r < pieces.size() && !pieces.at(2 * r).isEmpty(); ++r) {
        rows.Texts << pieces.at(2 * r);
        rows.Colours << (2 * r + 1 < pieces.size() ? ReadInt32(pieces.at(2 * r + 1)).value_or(0)
                                                   : 0);
    }
    return rows;
}

// A detail line: its colour code and the text drawn.
std::pair<qint32, QString> DetailOf(const QString &line) {
    const QStringList pieces = line.split(Mark);
    const qint32 colour = pieces.size() > 1 ? ReadInt32(pieces.at(1)).value_or(0) : 0;
    return {colour, pieces.size() > 3 ? pieces.at(3) : QString()};
}

} // namespace

StarPanel::StarPanel(const ComponentSet &components, WindowCanvas *window)
    : m_components(components), m_window(window) {}

StarPanel::~StarPanel() {
    ReleaseSurface();
}

void StarPanel::ReleaseSurface() {
    if (m_surface != 0 && m_components.DrawingSurface)
        m_components.DrawingSurface->ReleaseSurface(m_firstHandle, m_surface, m_secondHandle);
    m_surface = 0;
    m_surfaceHeight = 0;
}

void StarPanel::SetText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    DrawStarPanel();
}

void StarPanel::Resize(int width, int height, int scrollBarWidth) {
    m_width = qMax(width, 0);
    m_height = qMax(height, 0);
    m_barWidth = qMax(scrollBarWidth, 0);
    DrawStarPanel();
}

qsizetype StarPanel::FitText(const QString &text) const {
    DrawingSurfaceComponent *surface = m_components.DrawingSurface.get();
    if (!surface || text.isEmpty())
        return text.size();
    // No line shows more characters than the panel is pixels wide: only that much of a long
    // one is measured, so a line costs the panel's width, not its own length.
    const qsizetype most = DrawingWidth();
    const QString shown = text.size() > most ? text.first(most) : text;
    const double room = DrawingWidth() - 20;
    const double width = surface->MeasureText(shown, FontName, MeasureFontSize, true);
    if (width <= room)
        return shown.size();
    const double estimate = room > 0 ? RoundHalfEven(room / width * double(shown.size())) : 0;
    const qsizetype k = qsizetype(qBound(0.0, estimate, double(shown.size())));
    const qsizetype blank = k > 0 ? shown.lastIndexOf(u' ', k - 1) : -1;
    return blank >= 0 ? blank + 1 : k;
}

void StarPanel::DrawPanelText(int y, const QString &text, bool marked) {
    m_components.DrawingSurface->DrawText(m_surface, text.left(FitText(text)), TextLeft, float(y),
                                          float(DrawingWidth()), float(m_height), FontName,
                                          FontSize, marked, true, false);
}

void StarPanel::DrawStarPanel() {
    DrawingSurfaceComponent *surface = m_components.DrawingSurface.get();
    if (!surface || !m_window)
        return;
    if (m_text.isEmpty()) {
        ReleaseSurface();
        surface->ClearArea(m_window, m_width, m_height, 0, 0);
        return;
    }
    const QStringList lines = LinesOf(m_text);
    const PanelRows rows = RowsOf(lines);
    const qsizetype last = lines.size() - 1;
    const QStringList header = lines.at(0).split(u':');
    const qint32 slot = header.size() > 2 ? ReadInt32(header.at(2)).value_or(0) : 0;
    const QString picture = header.size() > 1 ? header.at(1) : QString();

    ReleaseSurface();
    const int width = DrawingWidth();
    const double tall = (double(rows.Pieces) / 2.0 + double(last) - 1.0) * RowHeight + 200.0;
    const int height = int(qBound(1.0, RoundHalfEven(tall), 1.0e6));
    m_surface =
        surface->CreateSurface(m_firstHandle, m_window, m_secondHandle, width, height, 0, 0xFFFFFF);
    if (m_surface == 0)
        return;
    m_surfaceHeight = height;
    surface->ClearArea(m_surface, width, height, 0, 0);

    surface->DrawLine(m_surface, 1, 1, float(width), 1, LineColour, 2);
    surface->DrawLine(m_surface, 1, 1, 1, float(m_height), LineColour, 2);
    surface->DrawLine(m_surface, float(width), 1, float(width), float(m_height), LineColour, 2);

    int y = 0;
    for (qsizetype r = 0; r < rows.Texts.size(); ++r) {
        const QString &row = rows.Texts.at(r);
        const float separator = float(y + LetterHeight + 7);
        surface->DrawLine(m_surface, 0, separator, float(width), separator, LineColour, 2);
        surface->SetTextColor(m_surface, PanelColour(rows.Colours.at(r)));
        if (row.startsWith(u'1')) {
            if (const std::optional<Picture> icon = surface->LoadPicture(FleetIcon))
                surface->DrawPicture(m_surface, icon->Handle, 0, float(width - 23), float(y + 1),
                                     16, 16);
        }
        DrawPanelText(y + 2, row.mid(1), r + 1 == slot);
        y += RowHeight;
    }
    surface->DrawLine(m_surface, 2, float(y - 1), float(width - 3), float(y - 1), LineColour, 2);

    for (qsizetype j = 2; j <= last; ++j) {
        const auto [colour, text] = DetailOf(lines.at(j));
        surface->SetTextColor(m_surface, PanelColour(colour));
        DrawPanelText(y + 2, text, false);
        y += RowHeight;
    }

    if (!picture.isEmpty()) {
        if (const std::optional<Picture> p =
                surface->LoadPicture(u"gv\\d\\pl"_s + picture + u".jpg"_s))
            surface->DrawPicture(m_surface, p->Handle, 0, 1, float(y), PictureSize, PictureSize);
    }

    const int over = height - m_height;
    m_scroll.Max = over > 1 ? over : 1;
    m_scroll.Value = qBound(m_scroll.Min, m_scroll.Value, m_scroll.Max);
    if (ScrollBarChanged)
        ScrollBarChanged();
    Paint();
}

void StarPanel::Paint() {
    DrawingSurfaceComponent *surface = m_components.DrawingSurface.get();
    if (!surface || !m_window)
        return;
    surface->ClearArea(m_window, m_width, m_height, 0, 0);
    if (m_surface != 0)
        surface->CopyToWindow(m_surface, m_window, DrawingWidth(), m_height + m_scroll.Value - 1, 0,
                              1 - m_scroll.Value);
}

void StarPanel::Release(float y, qint16 button) {
    // The middle button chooses nothing; the widget gives itself the focus.
    if (button == 4)
        return;
    if (m_text.endsWith(LineEnd))
        SetText(m_text.chopped(2));
    const QStringList lines = LinesOf(m_text);
    const PanelRows rows = RowsOf(lines);
    const double position = double(m_scroll.Value) + double(y) - 1.0;

    QString hit;
    for (qsizetype r = 0; r < rows.Texts.size(); ++r) {
        const double top = double(r) * RowHeight;
        if (position > 0 && position >= top && position <= top + LetterHeight + 7)
            hit = lines.at(0).section(u':', 0, 0) + u':' + QString::number(r + 1);
    }
    if (button == 2) {
        const double rowsEnd = double(rows.Texts.size()) * RowHeight;
        for (qsizetype j = 2; j < lines.size(); ++j) {
            const double top = rowsEnd + double(j - 2) * RowHeight;
            if (position >= top && position <= top + RowHeight && LineRightClick)
                LineRightClick(DetailOf(lines.at(j)).second);
        }
    }
    if (!hit.isEmpty() && button == 1 && PlanetClick)
        PlanetClick(hit, 1);
}

void StarPanel::SetValue(qint32 value) {
    value = qBound(m_scroll.Min, value, m_scroll.Max);
    if (value == m_scroll.Value)
        return;
    m_scroll.Value = value;
    if (ScrollBarChanged)
        ScrollBarChanged();
    Paint();
}

void StarPanel::SetScrollValue(qint32 value) {
    SetValue(value);
}

void StarPanel::WheelStep(int step) {
    if (step == WheelStep::Away)
        SetValue(m_scroll.Value - RowHeight);
    else if (step == WheelStep::Towards)
        SetValue(m_scroll.Value + RowHeight);
}
