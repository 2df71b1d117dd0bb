#pragma once

#include <QtGlobal>

// The main window's own state: the section on show, when the message of the day was last
// looked for, whether the news site's failure was shown in a box this run, and the settings
// dialog's page last used.
struct ShellState {
    quint8 CurrentSection = 0;
    float DayMessageCheckTime = 0;
    bool NewsDownShown = false;
    int SettingsPage = 0;
};
