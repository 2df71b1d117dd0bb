#include "components/QImageSurface.h"

#include "base/HugePageAllocator.h"
#include "components/BackCallbacks.h"
#include "components/Fonts.h"
#include "components/WindowCanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#ifdef GALVOR_WIDE_SPRITES
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

struct QImageSurface::Surface {
    QImage Image;
    int Width = 0; // logical pixels
    int Height = 0;
    QColor Text;
    // The back colour is filled in at the first operation that needs the pixels: a surface
    // that is first given another surface's whole picture never fills them at all.
    QColor Back;
    bool Unfilled = false;
    // Kept open between operations: a star map draws many thousands of sprites per pass, and
    // opening a painter for each would cost more than the sprites. Declared after Image so it
    // ends before the image goes.
    std::unique_ptr<QPainter> Painter;
};

namespace {

struct Box {
    qreal Left, Top, Right, Bottom;
};

Box Normalized(float x1, float y1, float x2, float y2) {
    return {qMin<qreal>(x1, x2), qMin<qreal>(y1, y2), qMax<qreal>(x1, x2), qMax<qreal>(y1, y2)};
}

// The outline of a box drawn with a 1-pixel aliased pen covers left … left + width, so the
// outline rectangle is one pixel smaller than the box to keep the outline inside it.
QRectF OutlineRect(const Box &b) {
    return QRectF(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1);
}

// Finds a file whose path matches case-insensitively, segment by segment: picture folders
// are often copied over from Windows, where "GV\D\PL3.JPG" and "gv\d\pl3.jpg" are the same.
QString FindIgnoringCase(const QString &folder, const QString &relative) {
    QString current = folder;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QDir dir(current);
        if (dir.exists(part)) {
            current = dir.filePath(part);
            continue;
        }
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
            return e.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it == entries.end())
            return {};
        current = dir.filePath(*it);
    }
    return current;
}

} // namespace

QImageSurface::QImageSurface() {
    LoadBundledFonts();
}

QImageSurface::~QImageSurface() = default;

QColor QImageSurface::ToQColor(WinColor c) {
    // From one RGB value: the constructor from three parts checks each, which a fleet pass
    // that draws thousands of lines notices.
    return QColor(qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
}

void QImageSurface::SetCallbackObject(std::unique_ptr<BackCallbacks> back) {
    m_back = std::move(back);
}

QImageSurface::Surface *QImageSurface::Find(SurfaceHandle s) const {
    // A view draws thousands of times into one surface in a row: the last one found first.
    if (s == m_foundHandle && s != 0)
        return m_found;
    auto it = m_surfaces.find(s);
    if (it == m_surfaces.end())
        return nullptr;
    m_foundHandle = s;
    m_found = it->second.get();
    return m_found;
}

QImageSurface::Surface *QImageSurface::Ready(SurfaceHandle s) {
    Surface *surface = Find(s);
    if (surface && surface->Unfilled) {
        surface->Image.fill(surface->Back);
        surface->Unfilled = false;
    }
    return surface;
}

QImageSurface::Surface *QImageSurface::Writable(SurfaceHandle s) {
    Surface *surface = Ready(s);
    // Pixels shared with another surface or a window are copied before they are drawn on, as
    // Qt would, but into spare pixels of that size, which are already the process's own.
    if (surface && !surface->Image.isDetached() && !surface->Painter) {
        const QImage &shared = surface->Image;
        QImage own = TakeSpare(shared.size(), shared.devicePixelRatio());
        if (own.bytesPerLine() == shared.bytesPerLine() && own.format() == shared.format()) {
            std::memcpy(own.bits(), shared.constBits(), size_t(shared.sizeInBytes()));
            surface->Image = std::move(own);
        }
    }
    return surface;
}

void QImageSurface::KeepSpare(QImage &&image) {
    // Only pixels no one else shares; a few, and no more than a few large views hold, so the
    // memory kept stays small beside what the views use anyway.
    if (image.isNull() || !image.isDetached())
        return;
    m_spares.insert(m_spares.begin(), std::move(image));
    qsizetype bytes = 0;
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
        bytes += it->sizeInBytes();
        if (size_t(it - m_spares.begin()) >= MaxSpares || bytes > MaxSpareBytes) {
            m_spares.erase(it, m_spares.end());
            break;
        }
    }
}

QImage QImageSurface::TakeSpare(const QSize &size, qreal dpr) {
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
        if (it->size() == size && it->devicePixelRatio() == dpr &&
            it->format() == QImage::Format_ARGB32_Premultiplied) {
            QImage image = std::move(*it);
            m_spares.erase(it);
            return image;
        }
    }
    // A map's pictures are copied row by row all over its surface, each row on a page of its
    // own: large surfaces are laid on huge pages.
    const qsizetype stride = qsizetype(qMax(size.width(), 0)) * qsizetype(sizeof(QRgb));
    const qsizetype bytes = stride * qMax(size.height(), 0);
    if (bytes >= qsizetype(hugepages::LargeBytes)) {
        void *pixels = hugepages::Allocate(size_t(bytes));
        QImage image(
            static_cast<uchar *>(pixels), size.width(), size.height(), stride,
            QImage::Format_ARGB32_Premultiplied, [](void *p) { std::free(p); }, pixels);
        image.setDevicePixelRatio(dpr);
        return image;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

QPainter *QImageSurface::PainterFor(SurfaceHandle s) {
    Surface *surface = Writable(s);
    if (!surface)
        return nullptr;
    if (!surface->Painter) {
        surface->Painter = std::make_unique<QPainter>(&surface->Image);
        surface->Painter->setRenderHint(QPainter::Antialiasing, false);
        surface->Painter->setRenderHint(QPainter::TextAntialiasing, false);
        surface->Painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return surface->Painter.get();
}

void QImageSurface::EndPainting(Surface &surface) {
    if (surface.Painter) {
        surface.Painter->end();
        surface.Painter.reset();
    }
}

SurfaceHandle QImageSurface::CreateSurface(qint32 &firstHandle, WindowCanvas *window,
                                           qint32 &secondHandle, int width, int height,
                                           WinColor back, WinColor fore) {
    firstHandle = 0;
    secondHandle = 0;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return 0;
    qreal dpr = window ? window->DevicePixelRatio : 1.0;
    if (!std::isfinite(dpr) || dpr <= 0 || dpr > 8)
        dpr = 1.0;
    // Views draw anew many times a second at the same size: the pixels of a released surface
    // of that size are taken again rather than asked of the system, which would clear them
    // page by page first.
    QImage image = TakeSpare(QSize(qRound(width * dpr), qRound(height * dpr)), dpr);
    if (image.isNull())
        return 0;

    do {
        m_lastSurface = m_lastSurface >= std::numeric_limits<SurfaceHandle>::max()
                            ? 1
                            : qMax(m_lastSurface + 1, 1);
    } while (m_surfaces.count(m_lastSurface));

    auto surface = std::make_unique<Surface>();
    surface->Image = std::move(image);
    surface->Width = width;
    surface->Height = height;
    surface->Text = ToQColor(fore);
    surface->Back = ToQColor(back);
    surface->Unfilled = true;
    m_surfaces.emplace(m_lastSurface, std::move(surface));
    // The out handles only echo the surface: there are no separate GDI objects to free.
    firstHandle = m_lastSurface;
    secondHandle = m_lastSurface;
    return m_lastSurface;
}

void QImageSurface::ReleaseSurface(qint32, SurfaceHandle s, qint32) {
    auto it = m_surfaces.find(s);
    if (it == m_surfaces.end())
        return;
    EndPainting(*it->second);
    KeepSpare(std::move(it->second->Image));
    if (m_foundHandle == s)
        m_foundHandle = 0;
    m_surfaces.erase(it);
}

const QImage *QImageSurface::SurfaceImage(SurfaceHandle s) {
    Surface *surface = Ready(s);
    if (!surface)
        return nullptr;
    EndPainting(*surface);
    return &surface->Image;
}

void QImageSurface::CopyToWindow(SurfaceHandle s, WindowCanvas *window, int width, int height,
                                 int x, int y) {
    Surface *surface = Ready(s);
    if (!surface || !window || window->Image.isNull())
        return;
    width = qMin(width, surface->Width);
    height = qMin(height, surface->Height);
    if (width <= 0 || height <= 0)
        return;
    EndPainting(*surface);
    // All of a surface onto all of a window of the same size and format: the window shares
    // the pixels (Qt copies them only when one side is drawn on next), as the surface is
    // nearly always released right after.
    const QImage &image = surface->Image;
    if (x == 0 && y == 0 && width == surface->Width && height == surface->Height &&
        image.size() == window->Image.size() && image.format() == window->Image.format() &&
        image.devicePixelRatio() == window->Image.devicePixelRatio()) {
        QImage before = std::exchange(window->Image, image);
        KeepSpare(std::move(before));
        window->NotifyChanged();
        return;
    }
    const qreal dpr = surface->Image.devicePixelRatio();
    QPainter p(&window->Image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(x, y, width, height), surface->Image,
                QRectF(0, 0, width * dpr, height * dpr));
    p.end();
    window->NotifyChanged();
}

void QImageSurface::CopyToSurface(SurfaceHandle from, SurfaceHandle to, int width, int height,
                                  int x, int y) {
    Surface *source = Ready(from);
    Surface *dest = Find(to);
    if (!source || !dest)
        return;
    width = qMin(width, source->Width);
    height = qMin(height, source->Height);
    if (width <= 0 || height <= 0)
        return;
    EndPainting(*source);
    // All of a surface onto all of another of the same size and format is the same picture,
    // so the two share the pixels, which Qt copies only when one of them is drawn on next:
    // a finished layer handed over once costs nothing instead of a full copy.
    const QImage &sourceImage = source->Image;
    const qreal ratio = sourceImage.devicePixelRatio();
    if (from != to && x == 0 && y == 0 && width == dest->Width && height == dest->Height &&
        sourceImage.size() == dest->Image.size() && sourceImage.format() == dest->Image.format() &&
        ratio == dest->Image.devicePixelRatio() && width * ratio == sourceImage.width() &&
        height * ratio == sourceImage.height()) {
        EndPainting(*dest);
        QImage before = std::exchange(dest->Image, sourceImage);
        dest->Unfilled = false;
        KeepSpare(std::move(before));
        return;
    }
    // A surface copied onto itself must read from a snapshot, not from pixels being written.
    const QImage image = from == to ? source->Image.copy() : source->Image;
    const qreal dpr = image.devicePixelRatio();
    QPainter *p = PainterFor(to);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QRectF(x, y, width, height), image, QRectF(0, 0, width * dpr, height * dpr));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QImageSurface::ClearArea(SurfaceHandle s, int width, int height, int x, int y) {
    QPainter *p = PainterFor(s);
    if (!p || width <= 0 || height <= 0)
        return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRectF(x, y, width, height), Qt::black);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QImageSurface::ClearArea(WindowCanvas *window, int width, int height, int x, int y) {
    if (!window || window->Image.isNull() || width <= 0 || height <= 0)
        return;
    QPainter p(&window->Image);
    p.fillRect(QRectF(x, y, width, height), Qt::black);
    p.end();
    window->NotifyChanged();
}

void QImageSurface::DrawEllipse(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                WinColor c) {
    QPainter *p = PainterFor(s);
    if (!p)
        return;
    const QRectF r = OutlineRect(Normalized(x1, y1, x2, y2));
    if (r.width() < 0 || r.height() < 0)
        return;
    p->setPen(QPen(ToQColor(c), 1));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(r);
}

void QImageSurface::DrawRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                  WinColor c) {
    QPainter *p = PainterFor(s);
    if (!p)
        return;
    const QRectF r = OutlineRect(Normalized(x1, y1, x2, y2));
    if (r.width() < 0 || r.height() < 0)
        return;
    p->setPen(QPen(ToQColor(c), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
}

void QImageSurface::FillRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                  WinColor c) {
    QPainter *p = PainterFor(s);
    if (!p)
        return;
    const Box b = Normalized(x1, y1, x2, y2);
    p->fillRect(QRectF(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top), ToQColor(c));
}

void QImageSurface::DrawLine(SurfaceHandle s, float x1, float y1, float x2, float y2, WinColor c,
                             int penWidth) {
    QPainter *p = PainterFor(s);
    if (!p)
        return;
    penWidth = qBound(1, penWidth, 64);
    p->setPen(LinePen(c, penWidth));
    p->drawLine(QLineF(x1, y1, x2, y2));
}

const QPen &QImageSurface::LinePen(WinColor c, int penWidth) {
    // A map draws thousands of lines a second in a few colours: their pens are made once.
    for (const LinePenEntry &e : m_linePens) {
        if (e.Colour == c && e.Width == penWidth)
            return e.Pen;
    }
    if (m_linePens.size() >= MaxLinePens)
        m_linePens.erase(m_linePens.begin());
    m_linePens.push_back({c, penWidth,
                          QPen(ToQColor(c), penWidth, Qt::SolidLine,
                               penWidth == 1 ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin)});
    return m_linePens.back().Pen;
}

void QImageSurface::SetTextColor(SurfaceHandle s, WinColor c) {
    if (Surface *surface = Find(s))
        surface->Text = ToQColor(c);
}

QFont QImageSurface::MakeFont(const QString &fontName, float fontSize, bool underline, bool bold,
                              bool italic) const {
    QFont font(fontName.isEmpty() ? u"Tahoma"_s : fontName);
    font.setPixelSize(qMax(1, int(std::lround(std::isfinite(fontSize) ? fontSize : 1.0f))));
    font.setBold(bold);
    font.setUnderline(underline);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoAntialias);
    // A face emboldened by Qt keeps the regular advances, which crowds the letters; one pixel
    // of spacing gives it the width of a real bold face.
    if (bold && IsSyntheticBold(font))
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

bool QImageSurface::IsSyntheticBold(const QFont &font) const {
    const QString requested = font.family().toLower();
    auto it = m_syntheticBold.constFind(requested);
    if (it == m_syntheticBold.constEnd()) {
        const QString family = QFontInfo(font).family();
        const QStringList styles = QFontDatabase::styles(family);
        const bool hasBold = std::any_of(styles.begin(), styles.end(), [&](const QString &style) {
            return QFontDatabase::weight(family, style) >= QFont::DemiBold;
        });
        it = m_syntheticBold.insert(requested, !hasBold);
    }
    return *it;
}

void QImageSurface::DrawText(SurfaceHandle s, const QString &text, float x, float y, float right,
                             float bottom, const QString &fontName, float fontSize, bool style1,
                             bool style2, bool style3) {
    Surface *surface = Find(s);
    if (!surface || text.isEmpty())
        return;
    QPainter *p = PainterFor(s);
    const QFont font = MakeFont(fontName, fontSize, style1, style2, style3);
    const QFontMetricsF metrics(font, &surface->Image);
    const bool clipped = right != 0 || bottom != 0;
    if (clipped) {
        const qreal clipRight = right != 0 ? qreal(right) : qreal(surface->Width);
        const qreal clipBottom =
            bottom != 0 ? qMax<qreal>(bottom, y + metrics.height()) : qreal(surface->Height);
        if (clipRight <= x || clipBottom <= y)
            return;
        p->setClipRect(QRectF(x, y, clipRight - x, clipBottom - y));
    }
    p->setFont(font);
    p->setPen(surface->Text);
    p->drawText(QPointF(x, y + metrics.ascent()), text);
    if (clipped)
        p->setClipping(false);
}

float QImageSurface::MeasureText(const QString &text, const QString &fontName, float fontSize,
                                 bool bold) {
    const QFontMetricsF metrics(MakeFont(fontName, fontSize, false, bold, false));
    return float(metrics.horizontalAdvance(text));
}

QString QImageSurface::ResolvePicturePath(const QString &path) const {
    QString relative = path;
    relative.replace(u'\\', u'/');
    if (relative.startsWith(u':'))
        return relative;
    relative = QDir::cleanPath(relative);
    if (relative.isEmpty() || relative == u"."_s || QDir::isAbsolutePath(relative) ||
        relative.startsWith(u'/') || relative.contains(u':') || relative == u".."_s ||
        relative.startsWith(u"../"_s))
        return {};
    QString folder = m_back ? m_back->tPicturesPath() : QString();
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        return {};
    const QString exact = QDir::cleanPath(folder + u'/' + relative);
    if (QFileInfo::exists(exact))
        return exact;
    const QString found = FindIgnoringCase(QDir::cleanPath(folder), relative);
    return found.isEmpty() ? exact : found;
}

std::optional<Picture> QImageSurface::LoadPicture(const QString &path) {
    const QString resolved = ResolvePicturePath(path);
    if (resolved.isEmpty())
        return std::nullopt;
    if (auto it = m_pictureByPath.constFind(resolved); it != m_pictureByPath.constEnd()) {
        const QImage &image = m_pictures.at(*it).Image;
        return Picture{*it, image.width(), image.height()};
    }
    QImage image;
    if (!image.load(resolved) || image.isNull())
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    bool opaque = true;
    for (int y = 0; opaque && y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        opaque = std::all_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) == 255; });
    }
    std::unique_ptr<SmallPicture> small;
    if (opaque && image.width() <= SmallPicture::Columns && image.height() <= SmallPicture::Rows) {
        small = std::make_unique<SmallPicture>();
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(small->Pixels[y], image.constScanLine(y), size_t(image.width()) * 4);
            small->RowMask[y] = quint16((1u << image.width()) - 1);
        }
    }
    const PictureHandle handle = ++m_lastPicture;
    const auto placed =
        m_pictures
            .emplace(handle, PictureEntry{image, resolved, opaque, image.constBits(),
                                          int(image.bytesPerLine()), image.width(), image.height(),
                                          std::move(small)})
            .first;
    // Elements of the map keep their address, so the index can point into it.
    if (handle < (1 << 16)) {
        if (m_pictureIndex.size() <= size_t(handle))
            m_pictureIndex.resize(size_t(handle) + 1, nullptr);
        m_pictureIndex[size_t(handle)] = &placed->second;
    }
    m_pictureByPath.insert(resolved, handle);
    return Picture{handle, image.width(), image.height()};
}

void QImageSurface::DrawPicture(SurfaceHandle s, PictureHandle picture, int, float x, float y,
                                float w, float h) {
    auto it = m_pictures.find(picture);
    if (it == m_pictures.end() || !(w > 0) || !(h > 0))
        return;
    QPainter *p = PainterFor(s);
    if (!p)
        return;
    const QImage &image = it->second.Image;
    // Sprites drawn at their own size take the raster engine's unscaled blit.
    if (w == image.width() && h == image.height())
        p->drawImage(QPointF(x, y), image);
    else
        p->drawImage(QRectF(x, y, w, h), image);
}

namespace {

// Rows of a few pixels: a fixed-size copy compiles to a couple of vector stores (a 10-pixel
// row is two 16-byte stores and one 8-byte store), where a call per row would cost more than
// the pixels.
template <int N>
inline void CopyRows(QRgb *to, qsizetype toStride, const QRgb *from, qsizetype fromStride,
                     int rows) {
    for (; rows > 0; --rows) {
        std::memcpy(to, from, N * sizeof(QRgb));
        to = reinterpret_cast<QRgb *>(reinterpret_cast<uchar *>(to) + toStride);
        from = reinterpret_cast<const QRgb *>(reinterpret_cast<const uchar *>(from) + fromStride);
    }
}

inline void CopyRows(QRgb *to, qsizetype toStride, const QRgb *from, qsizetype fromStride, int rows,
                     int n) {
    for (; rows > 0; --rows) {
        int i = 0;
        for (; i + 4 <= n; i += 4)
            std::memcpy(to + i, from + i, 4 * sizeof(QRgb));
        for (; i < n; ++i)
            to[i] = from[i];
        to = reinterpret_cast<QRgb *>(reinterpret_cast<uchar *>(to) + toStride);
        from = reinterpret_cast<const QRgb *>(reinterpret_cast<const uchar *>(from) + fromStride);
    }
}

} // namespace

inline void QImageSurface::CopySprite(uchar *bits, qsizetype stride, int width, int height,
                                      const PictureEntry &picture, int x, int y) {
    const int left = qMax(x, 0);
    const int right = qMin(x + picture.Width, width);
    const int top = qMax(y, 0);
    const int bottom = qMin(y + picture.Height, height);
    if (left >= right || top >= bottom)
        return;
    auto *to = reinterpret_cast<QRgb *>(bits + top * stride) + left;
    auto *from =
        reinterpret_cast<const QRgb *>(picture.Bits + (top - y) * picture.Stride) + (left - x);
    const int rows = bottom - top;
    // The widths the map's pictures come in, whole.
    switch (right - left) {
    case 3:
        return CopyRows<3>(to, stride, from, picture.Stride, rows);
    case 6:
        return CopyRows<6>(to, stride, from, picture.Stride, rows);
    case 8:
        return CopyRows<8>(to, stride, from, picture.Stride, rows);
    case 10:
        return CopyRows<10>(to, stride, from, picture.Stride, rows);
    case 12:
        return CopyRows<12>(to, stride, from, picture.Stride, rows);
    default:
        return CopyRows(to, stride, from, picture.Stride, rows, right - left);
    }
}

void QImageSurface::DrawSprites(SurfaceHandle s, std::span<const SpriteDraw> sprites) {
    Surface *surface = Writable(s);
    if (!surface || sprites.empty())
        return;
    // An opaque source over anything leaves the source, so the painter's blit is a copy. The
    // painter (if open) has no clip or transform between operations and the raster engine
    // writes straight into the same pixels, so the two paths can be mixed in any order.
    //
    // The sprites are copied one at a time in the order given. On a 1600 × 1000 map with
    // 100 000 stars, sorting them first into bands of rows whose pixels stay in the cache
    // cost as much as it saved, and prefetching the rows of the sprites ahead made it slower:
    // what is left is the stores themselves.
    QImage &image = surface->Image;
    const bool direct = image.devicePixelRatio() == 1.0;
#ifdef GALVOR_WIDE_SPRITES
    static const bool wide = __builtin_cpu_supports("avx512f");
    if (direct && wide)
        return DrawSpritesWide(s, image, sprites);
#endif
    uchar *bits = image.bits(); // detaches when the image is shared, as a painter would
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    for (const SpriteDraw &d : sprites) {
        if (const PictureEntry *picture = direct ? OpaqueEntry(d) : nullptr)
            CopySprite(bits, stride, width, height, *picture, d.X, d.Y);
        else
            DrawPicture(s, d.Picture, 0, float(d.X), float(d.Y), float(d.Width), float(d.Height));
    }
}

#ifdef GALVOR_WIDE_SPRITES
__attribute__((target("avx512f"))) void
QImageSurface::DrawSpritesWide(SurfaceHandle s, QImage &image,
                               std::span<const SpriteDraw> sprites) {
    // The same loop as DrawSprites. Every small picture takes all Rows stores, the rows below
    // it with an empty mask, which touch no memory: the same steps for every picture, where
    // branching on the pictures' sizes, which vary at random on a map, would be mispredicted.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    // The highest top at which all Rows rows, masked or not, lie in the image.
    const int lastTop = height - SmallPicture::Rows;
    for (const SpriteDraw &d : sprites) {
        const PictureEntry *picture = OpaqueEntry(d);
        if (!picture) {
            DrawPicture(s, d.Picture, 0, float(d.X), float(d.Y), float(d.Width), float(d.Height));
            continue;
        }
        const SmallPicture *small = picture->Small.get();
        if (small && d.X >= 0 && d.Y >= 0 && d.X <= width - picture->Width && d.Y <= lastTop) {
            uchar *to = bits + d.Y * stride + qsizetype(d.X) * qsizetype(sizeof(QRgb));
            for (int r = 0; r < SmallPicture::Rows; ++r)
                _mm512_mask_storeu_epi32(to + r * stride, __mmask16(small->RowMask[r]),
                                         _mm512_load_si512(small->Pixels[r]));
        } else {
            CopySprite(bits, stride, width, height, *picture, d.X, d.Y);
        }
    }
}
#endif
