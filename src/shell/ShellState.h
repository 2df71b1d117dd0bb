#pragma once

#include <QtGlobal>

// The main window's own state: the section on show and when the message of the day was last
// looked for.
struct ShellState {
    quint8 CurrentSection = 0;
    float DayMessageCheckTime = 0;
};
