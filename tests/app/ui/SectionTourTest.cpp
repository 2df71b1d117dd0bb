#include "app/ui/SectionTour.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window's side of the tour: which sections it showed, which windows it opened (each
// deleted on close, as the main window's are) and how many of them are still open.
struct FakeMainWindow {
    std::vector<int> shown;
    QStringList opened;
    std::vector<QPointer<QWidget>> windows;

    int OpenCount() const {
        int open = 0;
        for (const QPointer<QWidget> &w : windows)
            open += w && w->isVisible();
        return open;
    }
    SectionTour::OpenWindow Opener() {
        return [this](const QString &name) -> QWidget * {
            opened << name;
            // An unknown name opens nothing, like a window that is not built yet.
            if (name == u"frmSearch"_s)
                return nullptr;
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            windows.emplace_back(w);
            return w;
        };
    }
};

} // namespace

TEST(SectionTourTest, a_round_visits_every_section_and_window_and_leaves_none_open) {
    FakeMainWindow main;
    SectionTour tour(
        60, [&main](int n) { main.shown.push_back(n); }, main.Opener());
    const int stepsPerRound = 60 / SectionTour::StepSeconds;
    for (int i = 0; i < stepsPerRound; ++i) {
        tour.Step();
        // Never more than one of the tour's windows open at a time.
        EXPECT_LE(main.OpenCount(), 1) << "step " << i;
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<int> expected = SectionTour::Sections();
    expected.push_back(1);
    EXPECT_EQ(main.shown, expected);
    EXPECT_EQ(main.opened, SectionTour::Windows());
    EXPECT_EQ(main.OpenCount(), 0);
    for (const QPointer<QWidget> &w : main.windows)
        EXPECT_TRUE(w.isNull()) << "a window the tour closed still exists";
    EXPECT_EQ(tour.Rounds(), 1);

    tour.Step();
    EXPECT_EQ(main.shown.back(), SectionTour::Sections().front()) << "the next round starts over";
}

TEST(SectionTourTest, a_round_shorter_than_its_steps_still_makes_every_step) {
    FakeMainWindow main;
    SectionTour tour(
        1, [&main](int n) { main.shown.push_back(n); }, main.Opener());
    for (int i = 0; i < SectionTour::Steps(); ++i)
        tour.Step();
    EXPECT_EQ(main.shown.size(), SectionTour::Sections().size() + 1);
    EXPECT_EQ(main.opened, SectionTour::Windows());
}
