#include "app/AppState.h"

AppState::AppState(Clock &clock_, UserPrompts &prompts_)
    : Services{clock_, prompts_}, Channel{*this, *this, *this, *this} {}

AppState::~AppState() = default;
