#include "chat/ChatView.h"

#include "base/Numbers.h"
#include "chat/ChatModule.h"
#include "components/WindowCanvas.h"

#include <cmath>

using namespace ChatViewLook;

namespace {

int HeaderValue(const QString &line, int position) {
    return position < line.size() ? line.at(position).unicode() & 0xFF : 0;
}

// Drawing gets no control characters whatever the line holds.
QString Printable(const QString &piece) {
    QString out;
    out.reserve(piece.size());
    for (QChar c : piece)
        if (c.unicode() > 31 && c.unicode() != 127)
            out += c;
    return out;
}

} // namespace

ChatLineStyle ReadChatLineStyle(const QString &line) {
    ChatLineStyle style;
    if (!line.startsWith(CtcpMarker)) {
        style.Body = line;
        return style;
    }
    style.Text = WinRgb(HeaderValue(line, 1), HeaderValue(line, 2), HeaderValue(line, 3));
    const int bits = HeaderValue(line, 4);
    style.Bold = bits & 1;
    style.Underline = bits & 2;
    style.Italic = bits & 4;
    style.Back = WinRgb(HeaderValue(line, 5), HeaderValue(line, 6), HeaderValue(line, 7));
    style.Body = line.mid(8);
    return style;
}

double ChatLineLength(int width) {
    return (width - ScrollBarWidth) / CharacterWidth;
}

QStringList WrapChatLine(const QString &text, double lineLength) {
    QStringList pieces;
    const qsizetype n = qsizetype(RoundHalfEven(lineLength));
    if (n < 1)
        return pieces;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        // What fits is the last piece: a short line is not broken at its last space.
        if (rest.size() <= n) {
            pieces.append(rest.toString());
            break;
        }
        const qsizetype space = rest.left(n).lastIndexOf(u' ') + 1; // 1-based, 0 for none
        const qsizetype cut = space > lineLength / 3 ? space : n;
        pieces.append(rest.left(cut).toString());
        rest = rest.mid(qMin(cut, rest.size()));
    }
    return pieces;
}

ChatDrawResult DrawChatLines(DrawingSurfaceComponent *surface, WindowCanvas *window,
                             const QStringList &lines, int width, int height, qsizetype fromEnd,
                             int probeY) {
    ChatDrawResult result;
    if (!surface)
        return result;
    qint32 first = 0, second = 0;
    const WinColor white = WinRgb(255, 255, 255);
    const SurfaceHandle s =
        surface->CreateSurface(first, window, second, width, height, white, white);
    if (s == 0)
        return result;
    result.Drawn = true;
    surface->SetTextColor(s, WinRgb(0, 0, 0));

    const double lineLength = ChatLineLength(width);
    fromEnd = qBound<qsizetype>(1, fromEnd, qMax<qsizetype>(lines.size(), 1));
    int y = height - FirstRowFromBottom;
    bool done = y < 0;
    for (qsizetype i = lines.size() - fromEnd; i >= 0 && i < lines.size() && !done; --i) {
        const ChatLineStyle style = ReadChatLineStyle(lines.at(i));
        surface->SetTextColor(s, style.Text);
        const QStringList pieces = WrapChatLine(style.Body, lineLength);
        for (qsizetype p = pieces.size() - 1; p >= 0; --p) {
            surface->FillRectangle(s, 0, float(y), float(width), float(y + BandHeight), style.Back);
            surface->DrawText(s, Printable(pieces.at(p)), TextLeft, float(y), 0, 0, FontName,
                              FontSize, style.Underline, style.Bold, style.Italic);
            if (y <= probeY && probeY <= y + RowStep)
                result.Copy = ChatCopyBox{probeY - RowStep, Printable(pieces.at(p))};
            y -= RowStep;
            if (y < 0) {
                done = true;
                break;
            }
        }
    }

    surface->CopyToWindow(s, window, width, height, 0, 0);
    surface->ReleaseSurface(first, s, second);
    return result;
}

qint32 ChatScrollValueAfterWrite(qint32 value, qint32 oldMaximum, qint32 newMaximum,
                                 qsizetype trimmed) {
    if (value >= oldMaximum)
        return newMaximum;
    const qint64 held = qint64(value) - trimmed;
    return qint32(qBound<qint64>(1, held, qint64(newMaximum)));
}
