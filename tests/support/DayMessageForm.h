#pragma once

#include "base/MainFormApi.h"

#include <QStringList>

// A main form that only records the day messages it was asked to show.
class DayMessageForm : public MainFormApi {
public:
    void SendEvent(int) override {}
    void SetTimerEnabled(bool) override {}
    bool TimerEnabled() const override { return true; }
    QObject *FormObject() override { return nullptr; }
    void ShowDayMessageWindow(const QString &text) override { Shown << text; }
    QStringList Shown;
};
