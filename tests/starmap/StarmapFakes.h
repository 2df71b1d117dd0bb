#pragma once

#include "base/MainFormApi.h"
#include "base/ShellHelpers.h"
#include "starmap/LoadSaveProgress.h"

#include <QStringList>

#include <vector>

// A progress bar that keeps what it was asked to draw.
class RecordingBar : public ProgressBar {
public:
    float InnerWidth() const override { return 100; }
    float InnerHeight() const override { return 10; }
    void FillBox(float width, float) override { Fills.push_back(width); }
    void RefreshWindow() override {}
    std::vector<float> Fills;
};

// The progress window without a window: records how it was shown.
class RecordingProgressWindow : public LoadSaveProgress {
public:
    void Show(const QString &mapCaption, const QString &infoCaption) override {
        Shown << mapCaption + u'|' + infoCaption;
    }
    void Close() override { ++Closes; }
    ProgressBar *pMapStars() override { return &MapStars; }
    ProgressBar *pMapInfo() override { return &MapInfo; }

    QStringList Shown;
    int Closes = 0;
    RecordingBar MapStars;
    RecordingBar MapInfo;
};

// A main window that counts the map section's refreshes.
class MapSectionForm : public MainFormApi {
public:
    void SendEvent(int) override {}
    void SetTimerEnabled(bool enabled) override { m_timer = enabled; }
    bool TimerEnabled() const override { return m_timer; }
    QObject *FormObject() override { return nullptr; }
    void sSetAllStars() override { ++SetAllStars; }

    int SetAllStars = 0;

private:
    bool m_timer = true;
};
