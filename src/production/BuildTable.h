#pragma once

#include "components/DrawingSurface.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class WindowCanvas;
struct CataloguesState;
struct PlayerState;
struct RequestChannel;

// The build table's look. Colours are Windows colour values.
namespace BuildTableLook {
constexpr int RowHeight = 110;
constexpr int TitleBandHeight = 18;
constexpr int PictureSize = 110;
constexpr int TextLeft = 225;    // the text column starts right of the line at x = 220
constexpr int TextColumn = 220;  // the line between the state column and the text
constexpr int StateColumn = 110; // the line between the picture and the state column
constexpr int LineWidth = 2;
constexpr int MaxDescriptionLines = 4;
constexpr WinColor Lines = WinRgb(64, 76, 110);
constexpr WinColor TitleText = WinRgb(200, 184, 0);
constexpr WinColor OrdinaryText = WinRgb(0, 200, 255);
constexpr WinColor UpgradeText = WinRgb(192, 184, 144);
constexpr WinColor LackText = WinRgb(255, 0, 0);
inline const QString FontName = QStringLiteral("Tahoma");
constexpr float LargeSize = 14;
constexpr float SmallSize = 12;
// Centred texts are measured in the control's own font, Tahoma 8.25 pt bold (11 pixels).
constexpr float MeasureSize = 11;
} // namespace BuildTableLook

// The picture of a building, relative to the pictures folder.
QString BuildingPictureName(qint32 buildingNumber);

// Breaks a building's description into lines that fit the text column of a view `viewWidth`
// wide, each line followed by CR LF. A line ends after the last space within the room for
// n letters "O" (letterWidth pixels each), unless that space lies in the first third of the
// room, where the line is cut after n letters. nullopt when the room holds no letter, as no
// line could ever be taken off the text. With maxLines above 0 the wrapping stops after that
// many lines, so a view that shows a few lines never walks a long text to its end.
std::optional<QString> WrapDescription(const QString &text, int viewWidth, float letterWidth,
                                       int maxLines = 0);

// The scroll maximum for `count` buildings in a view `height` pixels high: the count less the
// rows in view plus 2, rounded halves to even, and at least 1.
qint32 BuildTableScrollMaximum(qsizetype count, int height);

// Draws the picture of building `pictureNumber` into the row at `rowTop` of surface s; a
// picture that is missing leaves the area as it is.
void PaintTabPicture(DrawingSurfaceComponent &surface, SurfaceHandle s, qint32 pictureNumber,
                     int rowTop);

struct BuildTableDrawResult {
    bool Drawn = false; // false without a drawing surface or when no surface could be made
    qint32 ScrollMaximum = 1;
};

// Draws the build options of the selected planet from the 1-based building firstIndex on
// into window (width × height pixels): a row of 110 pixels per building with its picture,
// name, level, description, costs and build time, the upgrade state, and for the building
// under construction "отмена" with the time it still needs (counted from the details'
// LoadTime to the clock's now). Without a planet or loaded options the view stays black.
// Names and descriptions come from the building catalogue, which may ask the server. A null
// surface draws nothing.
BuildTableDrawResult DrawBuildTable(const PlayerState &player, CataloguesState &catalogues,
                                    RequestChannel &channel, DrawingSurfaceComponent *surface,
                                    WindowCanvas *window, int width, int height, qint32 firstIndex);
