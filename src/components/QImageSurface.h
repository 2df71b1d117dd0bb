#pragma once

#include "components/DrawingSurface.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

// The drawing surface on QPainter and QImage (the component "c_BtmMap").
//
// A surface is a handle (1, 2, 3 …) to an ARGB32_Premultiplied image, the format Qt's raster
// engine blends fastest. Its device pixel ratio follows the window it was made for, and all
// drawing is in logical pixels, so the views' pixel geometry holds on high-DPI screens.
// Drawing is aliased, as the original's GDI drew. Rectangles and ellipses stay inside their
// box (x1 … x2 − 1, y1 … y2 − 1). Operations on an unknown handle do nothing.
//
// Text: the font size is a pixel size. A bounding box clips: right clips at its x, bottom at
// its y, except that the first line is never cut above its own height, so that callers that
// give a row's top + 14 as the bottom of 14-pixel text keep the descenders.
//
// Pictures: LoadPicture resolves the path against the pictures folder of the call-back object
// ("\" and "/" both separate); a path starting with ":" names a Qt resource. Paths that climb
// out of the folder ("..") or are absolute are refused. Loaded pictures are cached by path.
class QImageSurface : public DrawingSurfaceComponent {
public:
    QImageSurface();
    ~QImageSurface() override;

    static constexpr int MaxSide = 16384;

    void SetCallbackObject(std::unique_ptr<BackCallbacks> back) override;

    void DrawEllipse(SurfaceHandle s, float x1, float y1, float x2, float y2, WinColor c) override;
    void DrawPicture(SurfaceHandle s, PictureHandle p, int mode, float x, float y, float w,
                     float h) override;
    // Opaque pictures at their own size on a surface of device pixel ratio 1 are copied row by
    // row into the surface's pixels, which is what the painter's blit would store; anything
    // else goes through DrawPicture, in its turn.
    void DrawSprites(SurfaceHandle s, std::span<const SpriteDraw> sprites) override;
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

    // For tests and for views that read back: the image behind a surface, null when unknown.
    // The surface's painter is ended first so the image is complete.
    const QImage *SurfaceImage(SurfaceHandle s);
    int SurfaceCount() const { return int(m_surfaces.size()); }

    static QColor ToQColor(WinColor c);

private:
    struct Surface;
    // A small opaque picture in rows of a fixed shape, for a blit without per-picture branches:
    // each row is one store of Columns pixels of which the row's mask keeps the picture's own,
    // and the rows below the picture keep none.
    struct SmallPicture {
        static constexpr int Columns = 16;
        static constexpr int Rows = 12; // the tallest picture of the star map
        alignas(64) QRgb Pixels[Rows][Columns] = {};
        quint16 RowMask[Rows] = {};
    };
    struct PictureEntry {
        QImage Image;
        QString Path;
        bool Opaque = false; // every pixel has alpha 255
        // Image's pixels and geometry, for sprites drawn without the painter.
        const uchar *Bits = nullptr;
        int Stride = 0;
        int Width = 0;
        int Height = 0;
        std::unique_ptr<const SmallPicture> Small; // opaque and small enough, else null
    };

    Surface *Find(SurfaceHandle s) const;
    // The surface with its back colour filled in, if that is still to do.
    Surface *Ready(SurfaceHandle s);
    // Ready, and its pixels its own, to be drawn on.
    Surface *Writable(SurfaceHandle s);
    // Pixels of released surfaces, for the next surfaces of their size.
    void KeepSpare(QImage &&image);
    QImage TakeSpare(const QSize &size, qreal dpr);
    QPainter *PainterFor(SurfaceHandle s);
    void EndPainting(Surface &surface);
    QFont MakeFont(const QString &fontName, float fontSize, bool underline, bool bold,
                   bool italic) const;
    bool IsSyntheticBold(const QFont &font) const;
    QString ResolvePicturePath(const QString &path) const;

    std::unique_ptr<BackCallbacks> m_back;
    std::unordered_map<SurfaceHandle, std::unique_ptr<Surface>> m_surfaces;
    mutable SurfaceHandle m_foundHandle = 0; // the surface Find found last, 0 for none
    mutable Surface *m_found = nullptr;
    SurfaceHandle m_lastSurface = 0;
    std::unordered_map<PictureHandle, PictureEntry> m_pictures;
    QHash<QString, PictureHandle> m_pictureByPath;
    PictureHandle m_lastPicture = 0;
    std::vector<const PictureEntry *> m_pictureIndex; // by handle, for DrawSprites
    static constexpr size_t MaxSpares = 3;
    static constexpr qsizetype MaxSpareBytes = 48 * 1024 * 1024;
    std::vector<QImage> m_spares; // the latest first
    // The picture of a sprite that can be copied straight into the pixels, or null.
    const PictureEntry *OpaqueEntry(const SpriteDraw &d) const {
        const PictureEntry *entry = d.Picture > 0 && size_t(d.Picture) < m_pictureIndex.size()
                                        ? m_pictureIndex[size_t(d.Picture)]
                                        : nullptr;
        return entry && entry->Opaque && d.Width == entry->Width && d.Height == entry->Height
                   ? entry
                   : nullptr;
    }
    // Copies an opaque picture with its top left corner at x, y into an image of width ×
    // height pixels, cut to the image.
    static void CopySprite(uchar *bits, qsizetype stride, int width, int height,
                           const PictureEntry &picture, int x, int y);
#if defined(__x86_64__) && defined(__GNUC__)
#define GALVOR_WIDE_SPRITES 1
    // DrawSprites on a surface of device pixel ratio 1 on a processor with 16-pixel masked
    // stores: a small picture wholly inside goes in one store per row.
    void DrawSpritesWide(SurfaceHandle s, QImage &image, std::span<const SpriteDraw> sprites);
#endif

    mutable QHash<QString, bool> m_syntheticBold; // by requested family, lower case

    // The pen of DrawLine for a colour and width.
    const QPen &LinePen(WinColor c, int penWidth);
    struct LinePenEntry {
        WinColor Colour;
        int Width;
        QPen Pen;
    };
    static constexpr size_t MaxLinePens = 8;
    std::vector<LinePenEntry> m_linePens;
};
