#pragma once
// Process-wide app state: lives for the whole run, nothing stores it.
#include "app/Constants.h"

class MApplication {
public:
    static inline int CurrentLevel = 1;
    static inline Constants::MenuState MenuState = Constants::MenuState::None;
};
