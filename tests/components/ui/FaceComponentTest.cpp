#include "components/ui/FaceComponent.h"
#include "app/AppState.h"
#include "components/QImageSurface.h"
#include "components/ui/CanvasWidget.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"

#include "base/AppInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLayout>
#include <QMainWindow>
#include <QShortcut>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// The main window as the face sees it: the canvas that fills the client area, the section
// container, the planet selector and the bottom strip, found by their object names.
class FakeMainForm : public QMainWindow {
    Q_OBJECT
public:
    FakeMainForm() {
        canvas = new CanvasWidget(this);
        canvas->setObjectName(u"FormCanvas"_s);
        setCentralWidget(canvas);
        sections = new QWidget(canvas);
        sections->setObjectName(u"fWinFace"_s);
        planets = new QComboBox(canvas);
        planets->setObjectName(u"cmbPlanetList"_s);
        bottom = new CanvasWidget(canvas);
        bottom->setObjectName(u"fTabBott"_s);
        connect(canvas, &CanvasWidget::resized, this,
                [this](int w, int h) { bottom->setGeometry(0, h - 24, w, 24); });
    }

    Q_INVOKABLE void SendEvent(int section) { Sent.push_back(section); }

    std::vector<int> Sent;
    CanvasWidget *canvas;
    QWidget *sections;
    QComboBox *planets;
    CanvasWidget *bottom;
};

namespace {

class FaceTest : public ::testing::Test {
protected:
    FaceTest() {
        form.resize(900, 640);
        form.show();
        form.layout()->activate();
        QApplication::processEvents();
        face.SetMainForm(&form);
    }

    void Click(QPointF down, QPointF up) {
        face.FaceMouseDown(float(down.x()), float(down.y()));
        face.FaceMouseUp(float(up.x()), float(up.y()));
    }

    FakeMainForm form;
    FaceComponent face;
    RecordingSurface recorder;
};

const int Sections[] = {1, 2, 3, 4, 5, 6, 8, 11};

TEST_F(FaceTest, a_click_on_each_entry_sends_its_section) {
    face.SetSurfaceComponent(&recorder);
    for (int section : Sections) {
        SCOPED_TRACE(section);
        form.Sent.clear();
        const QRectF entry = face.MenuEntryRect(section);
        ASSERT_FALSE(entry.isEmpty());
        Click(entry.center(), entry.center());
        EXPECT_EQ(form.Sent, std::vector<int>{section});
        EXPECT_EQ(face.SelectedSection(), section);
    }
    EXPECT_TRUE(face.MenuEntryRect(7).isEmpty());
    EXPECT_TRUE(face.MenuEntryRect(0).isEmpty());
}

// Alt+1 … Alt+8 choose the entries from the top of the menu, which names them in its tooltips.
TEST_F(FaceTest, alt_and_a_digit_choose_the_entries_in_the_order_of_the_menu) {
    face.SetSurfaceComponent(&recorder);
    const std::vector<int> order{1, 6, 8, 2, 3, 4, 11, 5};
    std::vector<int> above;
    for (size_t i = 0; i < order.size(); ++i) {
        const int section = order[i];
        SCOPED_TRACE(section);
        const QString key = u"Alt+%1"_s.arg(i + 1);
        QShortcut *shortcut = nullptr;
        for (QShortcut *s : form.findChildren<QShortcut *>())
            if (s->key() == QKeySequence(key))
                shortcut = s;
        ASSERT_NE(shortcut, nullptr) << key.toStdString();
        form.Sent.clear();
        Q_EMIT shortcut->activated();
        EXPECT_EQ(form.Sent, std::vector<int>{section});
        EXPECT_EQ(face.SelectedSection(), section);
        EXPECT_TRUE(face.EntryTip(section).endsWith(u"("_s + key + u")"_s))
            << face.EntryTip(section).toStdString();
        // The keys count down the menu as it is drawn.
        if (!above.empty()) {
            EXPECT_GT(face.MenuEntryRect(section).top(), face.MenuEntryRect(above.back()).top());
        }
        above.push_back(section);
    }
    EXPECT_EQ(face.EntryTip(1), u"Обзор (Alt+1)"_s);
    EXPECT_TRUE(face.EntryTip(7).isEmpty());
    // A new window gets the keys; the old one keeps none.
    FakeMainForm other;
    face.SetMainForm(&other);
    EXPECT_TRUE(form.findChildren<QShortcut *>().isEmpty());
    EXPECT_EQ(other.findChildren<QShortcut *>().size(), 8);
}

TEST_F(FaceTest, clicks_that_do_not_choose_an_entry_send_nothing) {
    face.SetSurfaceComponent(&recorder);
    const QRectF map = face.MenuEntryRect(2);
    const QRectF fleets = face.MenuEntryRect(3);
    const QPointF gap((map.left() + map.right()) / 2, (map.bottom() + fleets.top()) / 2);
    const struct {
        const char *what;
        QPointF down, up;
    } cases[] = {
        {"in the section area", face.SectionRect().center(), face.SectionRect().center()},
        {"on the title band", QPointF(20, 5), QPointF(20, 5)},
        {"between two entries", gap, gap},
        {"down on one entry, up on another", map.center(), fleets.center()},
        {"down on an entry, up outside", map.center(), face.SectionRect().center()},
        {"up on an entry without a press", QPointF(-1, -1), map.center()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.down, c.up);
        EXPECT_TRUE(form.Sent.empty());
    }
    EXPECT_EQ(face.SelectedSection(), 1);
}

TEST_F(FaceTest, resize_lays_out_the_section_area_and_planet_selector_beside_the_menu) {
    for (QSize size : {QSize(900, 640), QSize(1280, 900), QSize(640, 480)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        form.resize(size);
        form.layout()->activate();
        QApplication::processEvents();
        face.ResizeFace();
        const QRect client = form.canvas->rect();
        const QRect area = form.sections->geometry();
        const QRect selector = form.planets->geometry();
        EXPECT_FALSE(area.isEmpty());
        EXPECT_FALSE(selector.isEmpty());
        EXPECT_TRUE(client.contains(area));
        EXPECT_TRUE(client.contains(selector));
        EXPECT_FALSE(area.intersects(selector));
        EXPECT_FALSE(area.intersects(form.bottom->geometry())) << "the status strip stays free";
        EXPECT_GT(area.width(), client.width() / 2);
        EXPECT_GT(area.right(), client.right() - 20) << "the area follows the window's width";
        for (int section : Sections) {
            const QRect entry = face.MenuEntryRect(section).toAlignedRect();
            EXPECT_FALSE(area.intersects(entry)) << section;
            EXPECT_FALSE(selector.intersects(entry)) << section;
        }
    }
}

TEST_F(FaceTest, values_and_message_count_are_drawn_on_the_form) {
    face.SetSurfaceComponent(&recorder);
    const qint32 values[] = {101, 202, 303, 404, 505, 606, 70707, -8};
    face.SetFaceValue1(values[0]);
    face.SetFaceValue2(values[1]);
    face.SetFaceValue3(values[2]);
    face.SetFaceValue4(values[3]);
    face.SetFaceValue5(values[4]);
    face.SetFaceValue6(values[5]);
    face.SetFaceValue7(values[6]);
    face.SetFaceValue8(values[7]);
    face.SetNewMessageCount(9);
    face.RepaintFace();

    const std::vector<SurfaceHandle> drawn = recorder.SurfacesFor(&form.canvas->Canvas);
    ASSERT_EQ(drawn.size(), 1u);
    const QStringList texts = recorder.TextStrings(drawn[0]);
    for (const QString &expected : {u"101"_s, u"202"_s, u"303"_s, u"404"_s, u"505"_s, u"606"_s,
                                    u"70 707"_s, u"-8"_s, u"9"_s, AppTitle})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    for (const auto &entry : FaceComponent::MenuEntries()) {
        EXPECT_TRUE(texts.contains(entry.Caption)) << entry.Section;
    }

    const auto copies = recorder.CallsOf(u"CopyToWindow"_s);
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.front().Surface, drawn[0]);
    EXPECT_EQ(copies.front().Window, &form.canvas->Canvas);
    EXPECT_EQ(QSize(copies.front().Width, copies.front().Height), form.canvas->size());
    EXPECT_EQ(recorder.LiveSurfaces(), 0) << "every surface is released in the same pass";

    recorder.Clear();
    face.SetFaceValue1(555);
    face.RepaintFace();
    const QStringList again = recorder.TextStrings(recorder.SurfacesFor(&form.canvas->Canvas)[0]);
    EXPECT_TRUE(again.contains(u"555"_s));
    EXPECT_FALSE(again.contains(u"101"_s));
}

TEST_F(FaceTest, reading_the_messages_clears_the_count_without_a_repaint_call) {
    face.SetSurfaceComponent(&recorder);
    form.canvas->BeforePaint = [this] {
        face.RepaintFace();
    };
    face.SetNewMessageCount(9);
    face.RepaintFace();
    QApplication::processEvents();
    recorder.Clear();
    face.SetNewMessageCount(0);
    QApplication::processEvents();
    const std::vector<SurfaceHandle> drawn = recorder.SurfacesFor(&form.canvas->Canvas);
    ASSERT_FALSE(drawn.empty()) << "the form is painted again";
    const auto texts = recorder.Texts(drawn.back());
    const auto messages = std::find_if(
        texts.begin(), texts.end(), [](const auto &c) { return c.Text == u"Новые сообщения"_s; });
    ASSERT_NE(messages, texts.end());
    const auto count = std::find_if(texts.begin(), texts.end(), [&](const auto &c) {
        return c.Y1 == messages->Y1 && c.Text != messages->Text;
    });
    ASSERT_NE(count, texts.end());
    EXPECT_EQ(count->Text, u"0"_s);
}

TEST_F(FaceTest, the_status_text_is_drawn_in_the_bottom_strip) {
    face.SetSurfaceComponent(&recorder);
    const QString status = u"Клиент в режиме ожидания... (12 KB)"_s;
    face.SetStatusText(status);
    const std::vector<SurfaceHandle> strip = recorder.SurfacesFor(&form.bottom->Canvas);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_TRUE(recorder.TextStrings(strip[0]).contains(status));
    EXPECT_TRUE(recorder.SurfacesFor(&form.canvas->Canvas).empty())
        << "a status change redraws only the strip";
    const auto copies = recorder.CallsOf(u"CopyToWindow"_s);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Window, &form.bottom->Canvas);

    recorder.Clear();
    face.FaceTick();
    const std::vector<SurfaceHandle> ticked = recorder.SurfacesFor(&form.bottom->Canvas);
    ASSERT_EQ(ticked.size(), 1u);
    EXPECT_TRUE(recorder.TextStrings(ticked[0]).contains(status)) << "the text is kept";
    EXPECT_EQ(recorder.LiveSurfaces(), 0);
}

TEST_F(FaceTest, the_connection_indicator_beside_the_clock_tells_of_the_last_failure) {
    face.SetSurfaceComponent(&recorder);
    face.SetStatusText(u"Клиент в режиме ожидания... (0 KB)"_s);
    auto stripTexts = [&] {
        const std::vector<SurfaceHandle> strip = recorder.SurfacesFor(&form.bottom->Canvas);
        return strip.empty() ? QStringList() : recorder.TextStrings(strip.back());
    };
    EXPECT_TRUE(face.ConnectionText().isEmpty()) << "nothing to tell before the first request";
    EXPECT_TRUE(face.ConnectionRect().isEmpty());

    const QDateTime down(QDate(2026, 12, 23), QTime(21, 3, 15));
    ConnectionStatus status;
    status.Known = true;
    status.Connected = false;
    status.DownSince = down;
    status.LastFailureAt = down.addSecs(200);
    status.LastHost = u"s1.galvor.example"_s;
    status.LastFailure = u"сервер не принимает соединение"_s;
    recorder.Clear();
    face.SetConnectionStatus(status);
    face.ShowNotice(u"Запрос не выполнен: сервер не принимает соединение"_s);
    const QStringList texts = stripTexts();
    EXPECT_TRUE(texts.contains(u"\u25CF нет связи с 21:03"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Запрос не выполнен: сервер не принимает соединение"_s));
    EXPECT_TRUE(texts.contains(u"Клиент в режиме ожидания... (0 KB)"_s)) << "the status text stays";
    EXPECT_FALSE(face.ConnectionRect().isEmpty());
    EXPECT_LT(face.ConnectionRect().right(), form.bottom->width());

    const QString tip = face.ConnectionTip(down.addSecs(200 + 125));
    EXPECT_TRUE(tip.contains(u"Нет связи с 23.12.2026 21:03:15"_s)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(u"2 мин 5 с назад"_s)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(u"s1.galvor.example"_s));
    EXPECT_TRUE(tip.contains(u"сервер не принимает соединение"_s));

    // The next request that succeeds turns it back on.
    status.Connected = true;
    face.SetConnectionStatus(status);
    EXPECT_TRUE(stripTexts().contains(u"\u25CF на связи"_s));
}

TEST_F(FaceTest, the_strip_shows_the_clocks_time_and_a_notice_for_its_while) {
    FakeClock clock;
    clock.Seconds = 21 * 3600 + 3 * 60 + 15;
    face.SetClock(&clock);
    face.SetSurfaceComponent(&recorder);
    auto stripTexts = [&] {
        const std::vector<SurfaceHandle> strip = recorder.SurfacesFor(&form.bottom->Canvas);
        return strip.empty() ? QStringList() : recorder.TextStrings(strip.back());
    };
    const QString notice = u"Запрос не выполнен: сервер не принимает соединение"_s;
    face.ShowNotice(notice);
    EXPECT_TRUE(stripTexts().contains(u"21:03:15"_s)) << stripTexts().join(u'|').toStdString();
    EXPECT_TRUE(stripTexts().contains(notice));

    clock.Advance(FaceComponent::NoticeSeconds - 1);
    face.FaceTick();
    EXPECT_TRUE(stripTexts().contains(notice)) << "still within its while";
    clock.Advance(1);
    face.FaceTick();
    EXPECT_FALSE(stripTexts().contains(notice)) << "gone once its while is over";
    EXPECT_TRUE(stripTexts().contains(clock.LocalDateTime().time().toString(u"HH:mm:ss"_s)));
}

// A notice that names a setting to mend is read to its end; the status text keeps the room of
// its own words.
TEST_F(FaceTest, a_long_notice_is_shown_whole_beside_the_status_text) {
    face.SetSurfaceComponent(&recorder);
    face.SetStatusText(u"Клиент в режиме ожидания... (0 KB)"_s);
    const QString notice = u"Запрос не выполнен: неверный адрес — проверьте «Домен серверов» в "
                           u"настройках"_s;
    face.ShowNotice(notice);
    const std::vector<SurfaceHandle> strip = recorder.SurfacesFor(&form.bottom->Canvas);
    ASSERT_FALSE(strip.empty());
    const RecordingSurface::Call *shown = nullptr, *status = nullptr;
    std::vector<RecordingSurface::Call> texts = recorder.Texts(strip.back());
    for (const RecordingSurface::Call &c : texts) {
        if (c.Text == notice)
            shown = &c;
        if (c.Text.startsWith(u"Клиент"_s))
            status = &c;
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_GE(shown->X2 - shown->X1, float(notice.size()) * recorder.CharWidth);
    EXPECT_GE(status->X2 - status->X1, 250.0f);
}

TEST_F(FaceTest, the_entry_under_the_mouse_is_highlighted) {
    face.SetSurfaceComponent(&recorder);
    const QRectF fleets = face.MenuEntryRect(3);
    const QRectF map = face.MenuEntryRect(2);
    auto fillOf = [&](const QRectF &r) {
        for (const auto &c : recorder.CallsOf(u"FillRectangle"_s))
            if (QRectF(QPointF(c.X1, c.Y1), QPointF(c.X2, c.Y2)) == r)
                return c.Colour;
        return WinColor(0xFFFFFFFF);
    };
    face.FaceMouseMove(float(fleets.center().x()), float(fleets.center().y()));
    EXPECT_EQ(face.HoveredSection(), 3);
    ASSERT_FALSE(recorder.Calls.empty()) << "a new hover redraws";
    EXPECT_NE(fillOf(fleets), fillOf(map));

    recorder.Clear();
    face.FaceMouseMove(float(fleets.center().x()), float(fleets.center().y()) + 1);
    EXPECT_TRUE(recorder.Calls.empty()) << "moving within the same entry draws nothing";

    face.FaceMouseMove(float(face.SectionRect().center().x()), 100);
    EXPECT_EQ(face.HoveredSection(), 0);
    EXPECT_EQ(fillOf(fleets), fillOf(map));

    face.FaceMouseMove(float(fleets.center().x()), float(fleets.center().y()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.canvas, &leave);
    EXPECT_EQ(face.HoveredSection(), 0) << "leaving the window ends the highlight";
}

TEST_F(FaceTest, without_a_surface_nothing_is_drawn_but_the_layout_is_done) {
    form.sections->setGeometry(0, 0, 1, 1);
    face.RepaintFace();
    face.SetStatusText(u"x"_s);
    face.FaceTick();
    face.FaceMouseMove(10, 10);
    face.ResizeFace();
    EXPECT_EQ(form.sections->geometry(), face.SectionRect());
    EXPECT_FALSE(face.SectionRect().isEmpty());
    const QRectF overview = face.MenuEntryRect(1);
    Click(overview.center(), overview.center());
    EXPECT_EQ(form.Sent, std::vector<int>{1});
}

TEST(FaceWithoutForm, every_call_is_harmless) {
    FaceComponent face;
    RecordingSurface recorder;
    face.SetSurfaceComponent(&recorder);
    face.SetMainForm(nullptr);
    face.ResizeFace();
    face.RepaintFace();
    face.SetStatusText(u"x"_s);
    face.FaceMouseDown(20, 100);
    face.FaceMouseUp(20, 100);
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST_F(FaceTest, the_real_surface_paints_the_frame_into_the_form_canvas) {
    QImageSurface surface;
    face.SetSurfaceComponent(&surface);
    face.ResizeFace();
    face.SetStatusText(u"Клиент в режиме ожидания... (0 KB)"_s);
    face.RepaintFace();
    const QImage &image = form.canvas->Canvas.Image;
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(0, 0, 128)) << "the title band starts navy";
    const QRectF entry = face.MenuEntryRect(1);
    EXPECT_NE(QColor(image.pixel(entry.left() + 1, entry.top() + 1)), QColor(Qt::black));
    EXPECT_EQ(surface.SurfaceCount(), 0);
}

} // namespace

#include "FaceComponentTest.moc"
