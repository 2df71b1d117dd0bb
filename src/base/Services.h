#pragma once

class Clock;
class UserPrompts;
class MainFormApi;

// What every subsystem may use besides its own state: the clock, the boxes shown to the user
// and the main window's operations. Main makes them; tests hand in fakes.
struct Services {
    Clock &clock;
    UserPrompts &prompts;
    // Null until the main window exists, and in tests without one.
    MainFormApi *MainForm = nullptr;
};
