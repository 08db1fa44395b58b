#pragma once
// Wipes the whole preference store, plain keys included, so the app starts as freshly installed.
#include "engine/scene/Behaviour.h"

namespace core {

class ClearPrefsButton : public engine::Behaviour {
public:
    // Called by the button's click.
    void Click();
};

}  // namespace core
