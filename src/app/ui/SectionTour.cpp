#include "app/ui/SectionTour.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

SectionTour::SectionTour(int roundSeconds, ShowSection show, OpenWindow open, QObject *parent)
    : QObject(parent), m_show(std::move(show)), m_open(std::move(open)),
      m_stepsPerRound(std::max(Steps() + 1, roundSeconds / StepSeconds)) {
    m_timer.setInterval(StepSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A player cannot click past a modal box either.
        if (!QApplication::activeModalWidget())
            Step();
    });
}

const std::vector<int> &SectionTour::Sections() {
    static const std::vector<int> sections{1, 2, 3, 4, 5, 6, 8, 11};
    return sections;
}

const QStringList &SectionTour::Windows() {
    static const QStringList windows{u"frmSettings"_s,        u"frmSearch"_s, u"frmSetView"_s,
                                     u"frmImportExportMap"_s, u"frmAbout"_s,  u"frmDayMessage"_s};
    return windows;
}

int SectionTour::Steps() {
    return int(Sections().size()) + int(Windows().size()) + 1;
}

void SectionTour::Start() {
    m_timer.start();
}

void SectionTour::Step() {
    if (m_opened)
        m_opened->close();
    m_opened = nullptr;
    const int sections = int(Sections().size());
    const int windows = int(Windows().size());
    if (m_step < sections)
        m_show(Sections()[size_t(m_step)]);
    else if (m_step < sections + windows)
        m_opened = m_open(Windows()[m_step - sections]);
    else if (m_step == sections + windows)
        m_show(1);
    if (++m_step >= m_stepsPerRound) {
        m_step = 0;
        ++m_rounds;
    }
}
