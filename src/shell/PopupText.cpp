#include "shell/PopupText.h"

#include "base/Numbers.h"
#include "components/WindowCanvas.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace PopupLook;

int PopupMaxChars(float letterWidth) {
    if (!(letterWidth > 0) || !std::isfinite(letterWidth))
        return Width;
    const double chars = RoundHalfEven(double(Width) / double(letterWidth));
    return int(qBound(1.0, chars, double(Width)));
}

int PopupMaxLines(int screenHeight) {
    return qBound(1, (screenHeight - PopupHeight(0)) / LineHeight, MaxLines);
}

QStringList WrapPopupLine(QStringView text, int maxChars, qsizetype maxLines) {
    maxChars = qMax(maxChars, 1);
    QStringList lines;
    QStringView rest = text;
    while (!rest.isEmpty() && lines.size() < maxLines) {
        // 1-based position of the last blank within the first maxChars characters, 0 for none
        // and for a remainder shorter than a line.
        qsizetype blank = 0;
        if (rest.size() >= maxChars)
            blank = rest.first(maxChars).lastIndexOf(u' ') + 1;
        const qsizetype take =
            blank * 3 > maxChars ? blank : qMin<qsizetype>(maxChars, rest.size());
        lines << rest.first(take).toString();
        rest = rest.sliced(take);
    }
    return lines;
}

QStringList PopupLines(const QString &text, int maxChars, int maxLines) {
    QString normal = text;
    normal.replace(u"\r\n"_s, u"\n"_s);
    if (normal.endsWith(u'\n'))
        normal.chop(1);
    if (normal.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{QString()};
    maxLines = qMax(maxLines, 1);
    QStringList lines;
    qsizetype from = 0;
    while (from <= normal.size() && lines.size() < maxLines) {
        qsizetype end = normal.indexOf(u'\n', from);
        if (end < 0)
            end = normal.size();
        const QStringView paragraph = QStringView(normal).sliced(from, end - from);
        if (paragraph.isEmpty())
            lines << QString();
        else
            lines << WrapPopupLine(paragraph, maxChars, maxLines - lines.size());
        from = end + 1;
    }
    return lines;
}

QSize PopupUnfoldSize(double elapsedSeconds, int lineCount) {
    lineCount = qMax(lineCount, 0);
    const int fullHeight = PopupHeight(lineCount);
    const double t = std::isfinite(elapsedSeconds) ? qMax(elapsedSeconds, 0.0) : 1e9;
    if (t < UnfoldStepSeconds) {
        const int w = int(std::lround(Width * t / UnfoldStepSeconds));
        return {qBound(StartWidth, w, Width), StartHeight};
    }
    const double rate = double(lineCount * LineHeight + TitleHeight);
    const double grown = rate * (t - UnfoldStepSeconds) / UnfoldStepSeconds;
    const int h = int(std::lround(qMin(StartHeight + grown, 1e6)));
    return {Width, qBound(StartHeight, h, fullHeight)};
}

QPoint PopupPlace(QPoint topLeft, QSize size, const QRect &screen) {
    int x = topLeft.x();
    int y = topLeft.y();
    if (x + size.width() > screen.x() + screen.width())
        x = screen.x() + screen.width() - size.width();
    if (y + size.height() > screen.y() + screen.height())
        y = screen.y() + screen.height() - size.height();
    return {x, y};
}

bool PopupMouseFarOutside(QPoint cursor, const QRect &window) {
    const qint64 left = window.x();
    const qint64 top = window.y();
    const qint64 right = left + window.width();
    const qint64 bottom = top + window.height();
    return cursor.x() < left - CloseMargin || cursor.x() > right + CloseMargin ||
           cursor.y() < top - CloseMargin || cursor.y() > bottom + CloseMargin;
}

bool DrawPopup(DrawingSurfaceComponent &surface, WindowCanvas &picture, const QStringList &lines,
               qreal dpr) {
    const int n = int(lines.size());
    const int height = PopupHeight(n);
    picture.Resize(Width, height, dpr);
    qint32 first = 0, second = 0;
    const SurfaceHandle s =
        surface.CreateSurface(first, &picture, second, Width, height, WinRgb(0, 0, 0), TextColour);
    if (s == 0)
        return false;
    surface.FillRectangle(s, 0, 0, Width - 1, TitleHeight, Frame);
    surface.DrawRectangle(s, 0, 0, Width - 1, float(height - 1), Frame);
    surface.DrawRectangle(s, 1, 1, Width - 2, float(height - 2), Frame);
    surface.SetTextColor(s, TitleColour);
    surface.DrawText(s, Title, TextLeft, 2, 0, 0, FontName, FontSize, false, true, false);
    surface.SetTextColor(s, TextColour);
    for (int i = 0; i < n; ++i)
        surface.DrawText(s, lines.at(i), TextLeft, float(TitleHeight + LineHeight * i), 0, 0,
                         FontName, FontSize, false, true, false);
    surface.CopyToWindow(s, &picture, Width, height, 0, 0);
    surface.ReleaseSurface(first, s, second);
    return true;
}
