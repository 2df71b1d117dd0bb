#pragma once

#include "components/DrawingSurface.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// A drawing surface for tests: draws nothing, records every call as a structured record and
// as one readable line, so a test can assert a view's geometry without comparing pixels.
//
// Line formats (numbers without trailing zeros; colours "#RRGGBB" in red, green, blue order):
//   CreateSurface <s> <w>x<h> back <colour> fore <colour>         (s = 0 when refused)
//   ReleaseSurface <s>
//   CopyToWindow <s> <w>x<h> to <x>,<y>
//   CopyToSurface <from> <w>x<h> to <to> <x>,<y>
//   ClearArea <s> <w>x<h> at <x>,<y>          (<s> is "window" for a window device context)
//   SetTextColor <s> <colour>
//   DrawText <s> "<text>" <x>,<y> [box <right>,<bottom>] <font> <size> <flags> <colour>
//       flags: "b" bold, "u" underline (style 1), "i" italic (style 3), in that order, "-" for
//       none; the box appears only when right or bottom is not 0; the colour is the surface's
//       text colour at the time of the call.
//   DrawLine <s> <x1>,<y1>-<x2>,<y2> <colour> w<pen width>
//   DrawRectangle <s> <x1>,<y1>-<x2>,<y2> <colour>       (FillRectangle, DrawEllipse alike)
//   DrawPicture <s> pic <p> mode <m> at <x>,<y> size <w>x<h>
//   LoadPicture "<path>" -> <p>                           ("none" when the picture is unknown)
// MeasureText is a query and is not recorded: it returns CharWidth pixels per character,
// whatever the font, so centring is predictable.
class RecordingSurface : public DrawingSurfaceComponent {
public:
    struct Call {
        QString Op;
        SurfaceHandle Surface = 0;            // the surface drawn on (for copies: the source)
        SurfaceHandle Target = 0;             // CopyToSurface: the destination
        WindowCanvas *Window = nullptr;       // CreateSurface, CopyToWindow, ClearArea on a window
        float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // coordinates; DrawText: x, y, right, bottom
        int Width = 0, Height = 0;            // sizes of surfaces, copies, clears, pictures
        WinColor Colour = 0; // drawing colour; DrawText: the text colour; CreateSurface: back
        WinColor Fore = 0;   // CreateSurface: fore colour
        int PenWidth = 0;
        int Mode = 0;
        PictureHandle PictureId = 0;
        QString Text; // DrawText: the text; LoadPicture: the path
        QString Font;
        float Size = 0;
        bool Underline = false, Bold = false, Italic = false;
        QString Line;
    };

    float CharWidth = 7.0f;
    std::vector<Call> Calls;
    std::unique_ptr<BackCallbacks> Back;

    RecordingSurface();
    ~RecordingSurface() override;

    // Makes LoadPicture know a picture ("\" and "/" are the same separator).
    PictureHandle AddPicture(const QString &path, int width, int height);

    QStringList Lines() const;
    // The DrawText calls, all or those on one surface, in order.
    std::vector<Call> Texts(SurfaceHandle s = 0) const;
    QStringList TextStrings(SurfaceHandle s = 0) const;
    std::vector<Call> CallsOf(const QString &op) const;
    // The surfaces created for a window, in order of creation.
    std::vector<SurfaceHandle> SurfacesFor(const WindowCanvas *window) const;
    int LiveSurfaces() const { return int(m_live.size()); }
    void Clear() { Calls.clear(); }

    void SetCallbackObject(std::unique_ptr<BackCallbacks> back) override;
    void DrawEllipse(SurfaceHandle s, float x1, float y1, float x2, float y2, WinColor c) override;
    void DrawPicture(SurfaceHandle s, PictureHandle p, int mode, float x, float y, float w,
                     float h) override;
    void DrawLine(SurfaceHandle s, float x1, float y1, float x2, float y2, WinColor c,
                  int penWidth) override;
    void DrawRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                       WinColor c) override;
    void FillRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                       WinColor c) override;
    void ClearArea(SurfaceHandle s, int width, int height, int x, int y) override;
    void ClearArea(WindowCanvas *window, int width, int height, int x, int y) override;
    SurfaceHandle CreateSurface(qint32 &firstHandle, WindowCanvas *window, qint32 &secondHandle,
                                int width, int height, WinColor back, WinColor fore) override;
    void ReleaseSurface(qint32 firstHandle, SurfaceHandle s, qint32 secondHandle) override;
    void CopyToWindow(SurfaceHandle s, WindowCanvas *window, int width, int height, int x,
                      int y) override;
    void CopyToSurface(SurfaceHandle from, SurfaceHandle to, int width, int height, int x,
                       int y) override;
    void DrawText(SurfaceHandle s, const QString &text, float x, float y, float right, float bottom,
                  const QString &fontName, float fontSize, bool style1, bool style2,
                  bool style3) override;
    void SetTextColor(SurfaceHandle s, WinColor c) override;
    std::optional<Picture> LoadPicture(const QString &path) override;
    float MeasureText(const QString &text, const QString &fontName, float fontSize,
                      bool bold) override;

    static QString ColourText(WinColor c);

private:
    struct Live {
        int Width = 0, Height = 0;
        WinColor Text = 0;
    };
    void Add(Call call, const QString &line);
    void AddBox(const QString &op, SurfaceHandle s, float x1, float y1, float x2, float y2,
                WinColor c);

    std::map<SurfaceHandle, Live> m_live;
    SurfaceHandle m_lastSurface = 0;
    QHash<QString, Picture> m_pictures;
};
