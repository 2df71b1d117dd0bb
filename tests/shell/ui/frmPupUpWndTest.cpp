#include "shell/ui/frmPupUpWnd.h"

#include "components/QImageSurface.h"
#include "support/RecordingSurface.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PopupWindowTest : public ::testing::Test {
protected:
    PopupWindowTest() { QCursor::setPos(100, 100); }
    ~PopupWindowTest() override {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPupUpWnd *>(w))
                delete w;
    }
    static int OpenPopups() {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPupUpWnd *>(w) && w->isVisible())
                ++n;
        return n;
    }
    void Release(QWidget *w, Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), button,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    RecordingSurface surface;
    QWidget owner;
};

TEST_F(PopupWindowTest, an_empty_text_shows_no_window) {
    EXPECT_EQ(ShowPopup(&surface, &owner, QString()), nullptr);
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(PopupWindowTest, one_short_line_unfolds_to_260_by_42_at_the_cursor) {
    frmPupUpWnd *w = ShowPopup(&surface, &owner, u"Alpha (812)"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_TRUE(w->IsUnfolding());
    EXPECT_EQ(w->size(), QSize(2, 20));
    w->UnfoldTo(0.1);
    EXPECT_EQ(w->size(), QSize(130, 20));
    w->FinishUnfolding();
    EXPECT_EQ(w->size(), QSize(260, 42));
    EXPECT_FALSE(w->IsUnfolding());
    EXPECT_EQ(w->pos(), QPoint(100, 100));
    EXPECT_EQ(w->ShownText().toStdString(), "Alpha (812)");
}

TEST_F(PopupWindowTest, a_text_with_line_breaks_shows_every_line) {
    // Two lines of the map's right click, each shorter than a line of the note.
    frmPupUpWnd *w = ShowPopup(&surface, &owner, u"first\r\nsecond\r\n"_s);
    ASSERT_NE(w, nullptr);
    w->FinishUnfolding();
    EXPECT_EQ(w->size(), QSize(260, 56));
    const QStringList texts = surface.TextStrings();
    EXPECT_TRUE(texts.contains(u"first"_s) && texts.contains(u"second"_s));
}

TEST_F(PopupWindowTest, closes_when_the_cursor_is_21_pixels_away_not_20) {
    QPointer<frmPupUpWnd> w = ShowPopup(&surface, &owner, u"note"_s);
    ASSERT_TRUE(w);
    w->FinishUnfolding();
    EXPECT_EQ(w->sTimer.interval(), 500);
    EXPECT_TRUE(w->sTimer.isActive());
    const QRect g = w->geometry();
    QCursor::setPos(g.x() + g.width() + 20, g.y() + 10);
    w->CheckCursor();
    EXPECT_TRUE(w->isVisible());
    QCursor::setPos(g.x() + g.width() + 21, g.y() + 10);
    w->CheckCursor();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_TRUE(!w || w->Picture.Image.isNull());
}

TEST_F(PopupWindowTest, a_right_release_shows_the_text_for_copying_a_left_one_closes) {
    frmPupUpWnd *w = ShowPopup(&surface, &owner, u"copy me"_s);
    ASSERT_NE(w, nullptr);
    w->FinishUnfolding();
    EXPECT_TRUE(w->txtCopy->isHidden());
    Release(w, Qt::RightButton);
    EXPECT_FALSE(w->txtCopy->isHidden());
    EXPECT_EQ(w->txtCopy->geometry(), w->rect());
    EXPECT_EQ(w->txtCopy->toPlainText().toStdString(), "copy me");
    EXPECT_TRUE(w->txtCopy->isReadOnly());
    Release(w, Qt::LeftButton);
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(PopupWindowTest, a_second_text_reuses_the_open_note) {
    frmPupUpWnd *first = ShowPopup(&surface, &owner, u"one"_s);
    QCursor::setPos(150, 120);
    frmPupUpWnd *second = ShowPopup(&surface, &owner, u"two"_s);
    EXPECT_EQ(first, second);
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_EQ(second->pos(), QPoint(150, 120));
    EXPECT_EQ(second->ShownText().toStdString(), "two");
}

TEST_F(PopupWindowTest, the_real_picture_shows_the_title_band) {
    QImageSurface real;
    frmPupUpWnd *w = ShowPopup(&real, &owner, u"note"_s);
    ASSERT_NE(w, nullptr);
    w->FinishUnfolding();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(250, 10), QColor(64, 76, 110));
    EXPECT_EQ(shot.pixelColor(250, 30), QColor(0, 0, 0));
    EXPECT_EQ(real.SurfaceCount(), 0);
}

} // namespace
