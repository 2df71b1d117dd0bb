#pragma once

#include "components/DrawingSurface.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class WindowCanvas;

namespace ChatViewLook {
constexpr int FirstRowFromBottom = 18; // the newest piece's top at height − 18
constexpr int RowStep = 14;
constexpr int BandHeight = 15;
constexpr int TextLeft = 3;
constexpr float FontSize = 14;
constexpr double CharacterWidth = 6.3; // the assumed average width of a character
constexpr int ScrollBarWidth = 17;
inline const QString FontName = QStringLiteral("Tahoma");
} // namespace ChatViewLook

// A chat line's look, read from its style header; a line without one is black on white.
struct ChatLineStyle {
    WinColor Text = WinRgb(0, 0, 0);
    WinColor Back = WinRgb(255, 255, 255);
    bool Bold = false;
    bool Underline = false;
    bool Italic = false;
    QString Body; // the text after the header
};
ChatLineStyle ReadChatLineStyle(const QString &line);

// The characters per row in a view width pixels wide (a real number).
double ChatLineLength(int width);
// Cuts a text into rows of about lineLength characters, at the last space when it lies past
// the first third of a row, else hard. A length below one character gives no rows.
QStringList WrapChatLine(const QString &text, double lineLength);

struct ChatCopyBox {
    int Top = 0;
    QString Text;
};

struct ChatDrawResult {
    bool Drawn = false;
    std::optional<ChatCopyBox> Copy; // the piece under probeY
};

// Draws the lines from the fromEnd-th from the end (1 = the newest) towards the oldest, from
// the bottom of a width × height view up, and copies the picture to window. probeY is the y
// of a right-button release, −1 when only painting: the piece whose band holds it is offered
// for copying. Only the lines that reach the screen are wrapped and drawn.
ChatDrawResult DrawChatLines(DrawingSurfaceComponent *surface, WindowCanvas *window,
                             const QStringList &lines, int width, int height, qsizetype fromEnd,
                             int probeY);

// The scroll value after a write of the text that trimmed `trimmed` of the oldest lines:
// at the bottom the view follows the new lines; scrolled up it stays on the line it showed.
qint32 ChatScrollValueAfterWrite(qint32 value, qint32 oldMaximum, qint32 newMaximum,
                                 qsizetype trimmed);
