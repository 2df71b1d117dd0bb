#include "support/RecordingSurface.h"

#include "components/BackCallbacks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString Num(float v) {
    return QString::number(double(v), 'g', 7);
}

QString Point(float x, float y) {
    return Num(x) + u',' + Num(y);
}

QString Size(int w, int h) {
    return QString::number(w) + u'x' + QString::number(h);
}

QString NormalPath(QString path) {
    return path.replace(u'\\', u'/');
}

} // namespace

RecordingSurface::RecordingSurface() = default;
RecordingSurface::~RecordingSurface() = default;

QString RecordingSurface::ColourText(WinColor c) {
    return QString::asprintf("#%02X%02X%02X", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                             unsigned((c >> 16) & 0xFF));
}

void RecordingSurface::Add(Call call, const QString &line) {
    call.Line = line;
    Calls.push_back(std::move(call));
}

PictureHandle RecordingSurface::AddPicture(const QString &path, int width, int height) {
    const PictureHandle handle = PictureHandle(m_pictures.size()) + 1;
    m_pictures.insert(NormalPath(path), Picture{handle, width, height});
    return handle;
}

QStringList RecordingSurface::Lines() const {
    QStringList lines;
    for (const Call &c : Calls)
        lines << c.Line;
    return lines;
}

std::vector<RecordingSurface::Call> RecordingSurface::Texts(SurfaceHandle s) const {
    std::vector<Call> texts;
    for (const Call &c : Calls)
        if (c.Op == u"DrawText"_s && (s == 0 || c.Surface == s))
            texts.push_back(c);
    return texts;
}

QStringList RecordingSurface::TextStrings(SurfaceHandle s) const {
    QStringList texts;
    for (const Call &c : Texts(s))
        texts << c.Text;
    return texts;
}

std::vector<RecordingSurface::Call> RecordingSurface::CallsOf(const QString &op) const {
    std::vector<Call> found;
    for (const Call &c : Calls)
        if (c.Op == op)
            found.push_back(c);
    return found;
}

std::vector<SurfaceHandle> RecordingSurface::SurfacesFor(const WindowCanvas *window) const {
    std::vector<SurfaceHandle> found;
    for (const Call &c : Calls)
        if (c.Op == u"CreateSurface"_s && c.Window == window && c.Surface != 0)
            found.push_back(c.Surface);
    return found;
}

void RecordingSurface::SetCallbackObject(std::unique_ptr<BackCallbacks> back) {
    Back = std::move(back);
    Call c;
    c.Op = u"SetCallbackObject"_s;
    Add(c, u"SetCallbackObject"_s);
}

void RecordingSurface::AddBox(const QString &op, SurfaceHandle s, float x1, float y1, float x2,
                              float y2, WinColor colour) {
    Call c;
    c.Op = op;
    c.Surface = s;
    c.X1 = x1, c.Y1 = y1, c.X2 = x2, c.Y2 = y2;
    c.Colour = colour;
    Add(c, op + u' ' + QString::number(s) + u' ' + Point(x1, y1) + u'-' + Point(x2, y2) + u' ' +
               ColourText(colour));
}

void RecordingSurface::DrawEllipse(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                   WinColor c) {
    AddBox(u"DrawEllipse"_s, s, x1, y1, x2, y2, c);
}

void RecordingSurface::DrawRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                     WinColor c) {
    AddBox(u"DrawRectangle"_s, s, x1, y1, x2, y2, c);
}

void RecordingSurface::FillRectangle(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                     WinColor c) {
    AddBox(u"FillRectangle"_s, s, x1, y1, x2, y2, c);
}

void RecordingSurface::DrawLine(SurfaceHandle s, float x1, float y1, float x2, float y2,
                                WinColor colour, int penWidth) {
    Call c;
    c.Op = u"DrawLine"_s;
    c.Surface = s;
    c.X1 = x1, c.Y1 = y1, c.X2 = x2, c.Y2 = y2;
    c.Colour = colour;
    c.PenWidth = penWidth;
    Add(c, u"DrawLine "_s + QString::number(s) + u' ' + Point(x1, y1) + u'-' + Point(x2, y2) +
               u' ' + ColourText(colour) + u" w"_s + QString::number(penWidth));
}

void RecordingSurface::DrawPicture(SurfaceHandle s, PictureHandle p, int mode, float x, float y,
                                   float w, float h) {
    Call c;
    c.Op = u"DrawPicture"_s;
    c.Surface = s;
    c.PictureId = p;
    c.Mode = mode;
    c.X1 = x, c.Y1 = y, c.X2 = x + w, c.Y2 = y + h;
    c.Width = int(w), c.Height = int(h);
    Add(c, u"DrawPicture "_s + QString::number(s) + u" pic "_s + QString::number(p) + u" mode "_s +
               QString::number(mode) + u" at "_s + Point(x, y) + u" size "_s + Num(w) + u'x' +
               Num(h));
}

void RecordingSurface::ClearArea(SurfaceHandle s, int width, int height, int x, int y) {
    Call c;
    c.Op = u"ClearArea"_s;
    c.Surface = s;
    c.Width = width, c.Height = height;
    c.X1 = float(x), c.Y1 = float(y);
    Add(c, u"ClearArea "_s + QString::number(s) + u' ' + Size(width, height) + u" at "_s +
               Point(float(x), float(y)));
}

void RecordingSurface::ClearArea(WindowCanvas *window, int width, int height, int x, int y) {
    Call c;
    c.Op = u"ClearArea"_s;
    c.Window = window;
    c.Width = width, c.Height = height;
    c.X1 = float(x), c.Y1 = float(y);
    Add(c, u"ClearArea window "_s + Size(width, height) + u" at "_s + Point(float(x), float(y)));
}

SurfaceHandle RecordingSurface::CreateSurface(qint32 &firstHandle, WindowCanvas *window,
                                              qint32 &secondHandle, int width, int height,
                                              WinColor back, WinColor fore) {
    SurfaceHandle s = 0;
    if (width > 0 && height > 0) {
        s = ++m_lastSurface;
        m_live[s] = Live{width, height, fore};
    }
    firstHandle = s;
    secondHandle = s;
    Call c;
    c.Op = u"CreateSurface"_s;
    c.Surface = s;
    c.Window = window;
    c.Width = width, c.Height = height;
    c.Colour = back;
    c.Fore = fore;
    Add(c, u"CreateSurface "_s + QString::number(s) + u' ' + Size(width, height) + u" back "_s +
               ColourText(back) + u" fore "_s + ColourText(fore));
    return s;
}

void RecordingSurface::ReleaseSurface(qint32, SurfaceHandle s, qint32) {
    m_live.erase(s);
    Call c;
    c.Op = u"ReleaseSurface"_s;
    c.Surface = s;
    Add(c, u"ReleaseSurface "_s + QString::number(s));
}

void RecordingSurface::CopyToWindow(SurfaceHandle s, WindowCanvas *window, int width, int height,
                                    int x, int y) {
    Call c;
    c.Op = u"CopyToWindow"_s;
    c.Surface = s;
    c.Window = window;
    c.Width = width, c.Height = height;
    c.X1 = float(x), c.Y1 = float(y);
    Add(c, u"CopyToWindow "_s + QString::number(s) + u' ' + Size(width, height) + u" to "_s +
               Point(float(x), float(y)));
}

void RecordingSurface::CopyToSurface(SurfaceHandle from, SurfaceHandle to, int width, int height,
                                     int x, int y) {
    Call c;
    c.Op = u"CopyToSurface"_s;
    c.Surface = from;
    c.Target = to;
    c.Width = width, c.Height = height;
    c.X1 = float(x), c.Y1 = float(y);
    Add(c, u"CopyToSurface "_s + QString::number(from) + u' ' + Size(width, height) + u" to "_s +
               QString::number(to) + u' ' + Point(float(x), float(y)));
}

void RecordingSurface::DrawText(SurfaceHandle s, const QString &text, float x, float y, float right,
                                float bottom, const QString &fontName, float fontSize, bool style1,
                                bool style2, bool style3) {
    auto live = m_live.find(s);
    Call c;
    c.Op = u"DrawText"_s;
    c.Surface = s;
    c.Text = text;
    c.X1 = x, c.Y1 = y, c.X2 = right, c.Y2 = bottom;
    c.Font = fontName;
    c.Size = fontSize;
    c.Underline = style1, c.Bold = style2, c.Italic = style3;
    c.Colour = live == m_live.end() ? 0 : live->second.Text;
    QString flags;
    if (style2)
        flags += u'b';
    if (style1)
        flags += u'u';
    if (style3)
        flags += u'i';
    if (flags.isEmpty())
        flags = u"-"_s;
    QString line = u"DrawText "_s + QString::number(s) + u" \""_s + text + u"\" "_s + Point(x, y);
    if (right != 0 || bottom != 0)
        line += u" box "_s + Point(right, bottom);
    line += u' ' + fontName + u' ' + Num(fontSize) + u' ' + flags + u' ' + ColourText(c.Colour);
    Add(c, line);
}

void RecordingSurface::SetTextColor(SurfaceHandle s, WinColor colour) {
    if (auto live = m_live.find(s); live != m_live.end())
        live->second.Text = colour;
    Call c;
    c.Op = u"SetTextColor"_s;
    c.Surface = s;
    c.Colour = colour;
    Add(c, u"SetTextColor "_s + QString::number(s) + u' ' + ColourText(colour));
}

std::optional<Picture> RecordingSurface::LoadPicture(const QString &path) {
    const auto it = m_pictures.constFind(NormalPath(path));
    Call c;
    c.Op = u"LoadPicture"_s;
    c.Text = path;
    c.PictureId = it == m_pictures.constEnd() ? 0 : it->Handle;
    Add(c, u"LoadPicture \""_s + path + u"\" -> "_s +
               (c.PictureId ? QString::number(c.PictureId) : u"none"_s));
    if (it == m_pictures.constEnd())
        return std::nullopt;
    return *it;
}

float RecordingSurface::MeasureText(const QString &text, const QString &, float, bool) {
    return CharWidth * float(text.size());
}
