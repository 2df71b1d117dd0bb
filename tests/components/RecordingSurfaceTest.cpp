#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Other tests match these lines, so their format is a contract.
TEST(RecordingSurface, logs_calls_in_the_documented_format) {
    RecordingSurface r;
    r.AddPicture(u"gv/d/pl3.jpg"_s, 200, 200);
    qint32 a = 0, b = 0;
    const SurfaceHandle s = r.CreateSurface(a, nullptr, b, 200, 100, 0, WinRgb(0, 200, 255));
    r.SetTextColor(s, WinRgb(200, 184, 0));
    r.DrawText(s, u"abc"_s, 5, 2.5f, 0, 0, u"Tahoma"_s, 13, false, true, false);
    r.DrawText(s, u"x"_s, 1, 0, 180, 14, u"Tahoma"_s, 14, true, true, true);
    r.DrawLine(s, 0, 18, 200, 18, WinRgb(0, 0, 128), 2);
    r.FillRectangle(s, 0, 0, 10, 18, WinRgb(64, 76, 110));
    const PictureHandle p = r.LoadPicture(u"gv\\d\\pl3.jpg"_s)->Handle;
    EXPECT_FALSE(r.LoadPicture(u"gv\\d\\pl4.jpg"_s));
    r.DrawPicture(s, p, 0, 1, 20, 200, 200);
    r.CopyToWindow(s, nullptr, 200, 100, 0, 0);
    r.ReleaseSurface(a, s, b);
    const QStringList expected = {
        u"CreateSurface 1 200x100 back #000000 fore #00C8FF"_s,
        u"SetTextColor 1 #C8B800"_s,
        u"DrawText 1 \"abc\" 5,2.5 Tahoma 13 b #C8B800"_s,
        u"DrawText 1 \"x\" 1,0 box 180,14 Tahoma 14 bui #C8B800"_s,
        u"DrawLine 1 0,18-200,18 #000080 w2"_s,
        u"FillRectangle 1 0,0-10,18 #404C6E"_s,
        u"LoadPicture \"gv\\d\\pl3.jpg\" -> 1"_s,
        u"LoadPicture \"gv\\d\\pl4.jpg\" -> none"_s,
        u"DrawPicture 1 pic 1 mode 0 at 1,20 size 200x200"_s,
        u"CopyToWindow 1 200x100 to 0,0"_s,
        u"ReleaseSurface 1"_s,
    };
    EXPECT_EQ(r.Lines(), expected);
    EXPECT_EQ(r.LiveSurfaces(), 0);
    EXPECT_EQ(r.Texts(s).size(), 2u);
    EXPECT_EQ(r.Texts(s)[0].Colour, WinRgb(200, 184, 0));
    EXPECT_EQ(r.MeasureText(u"abcd"_s, u"Tahoma"_s, 13, true), 28.0f);
}

} // namespace
