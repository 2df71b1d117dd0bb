#pragma once

#include "components/Component.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

class BackCallbacks;
class WindowCanvas;

// Windows colour value: red in the low byte, then green, then blue.
using WinColor = quint32;
constexpr WinColor WinRgb(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

using SurfaceHandle = qint32;
using PictureHandle = qint32;

// A picture loaded by LoadPicture; the handle stays valid for the component's lifetime.
struct Picture {
    PictureHandle Handle = 0;
    int Width = 0;
    int Height = 0;
};

// One picture of DrawSprites: its top left corner and the size of its box.
struct SpriteDraw {
    PictureHandle Picture = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The drawing surface through which every custom-drawn view paints: create an off-screen
// surface, draw, copy it to the window, release it. Coordinates are pixels as floats; a font
// size is a pixel size, so 14-pixel rows hold size-14 text.
class DrawingSurfaceComponent : public Component {
public:
    virtual void SetCallbackObject(std::unique_ptr<BackCallbacks> back) = 0;

    virtual void DrawEllipse(SurfaceHandle s, float x1, float y1, float x2, float y2,
                             WinColor c) = 0;
    virtual void DrawPicture(SurfaceHandle s, PictureHandle p, int mode, float x, float y, float w,
                             float h) = 0;
    // Not in the original's table: pictures drawn in order at whole-pixel corners, each the
    // same as DrawPicture with mode 0 into its box. A view that draws many thousands of small
    // sprites hands them over in one call so that a surface can copy opaque pixels straight in.
    virtual void DrawSprites(SurfaceHandle s, std::span<const SpriteDraw> sprites) {
        for (const SpriteDraw &d : sprites)
            DrawPicture(s, d.Picture, 0, float(d.X), float(d.Y), float(d.Width), float(d.Height));
    }
    virtual void DrawLine(SurfaceHandle s, float x1, float y1, float x2, float y2, WinColor c,
                          int penWidth) = 0;
    virtual void DrawRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                               WinColor c) = 0;
    virtual void FillRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                               WinColor c) = 0;
    virtual void ClearArea(SurfaceHandle s, int width, int height, int x, int y) = 0;
    virtual void ClearArea(WindowCanvas *window, int width, int height, int x, int y) = 0;

    // Returns 0 when the surface cannot be made (zero or huge size).
    virtual SurfaceHandle CreateSurface(qint32 &firstHandle, WindowCanvas *window,
                                        qint32 &secondHandle, int width, int height, WinColor back,
                                        WinColor fore) = 0;
    virtual void ReleaseSurface(qint32 firstHandle, SurfaceHandle s, qint32 secondHandle) = 0;
    virtual void CopyToWindow(SurfaceHandle s, WindowCanvas *window, int width, int height, int x,
                              int y) = 0;
    // Not in the original's table: copies width × height from the origin of one surface to
    // (x, y) of another, for views that keep a persistent layer (the galaxy map's stars).
    virtual void CopyToSurface(SurfaceHandle /*from*/, SurfaceHandle /*to*/, int /*width*/,
                               int /*height*/, int /*x*/, int /*y*/) {}

    // right and bottom 0 mean no bounding box. style2 = bold, style1 = underline, style3 = italic.
    virtual void DrawText(SurfaceHandle s, const QString &text, float x, float y, float right,
                          float bottom, const QString &fontName, float fontSize, bool style1,
                          bool style2, bool style3) = 0;
    virtual void SetTextColor(SurfaceHandle s, WinColor c) = 0;

    // path is relative to the pictures folder, with "\" or "/" as separators.
    virtual std::optional<Picture> LoadPicture(const QString &path) = 0;

    // Not in the original's table: the width of a text as DrawText would draw it, for views
    // that centre text.
    virtual float MeasureText(const QString &text, const QString &fontName, float fontSize,
                              bool bold) = 0;
};
