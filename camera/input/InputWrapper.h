#pragma once
// The switch of the demo presets between touch controls and the desktop's named axes and buttons.
// The touch side reads the same virtual layer, which the touch widgets publish into.
#include "engine/math/Types.h"

#include <string>

namespace Game::Character {

class InputWrapper {
public:
    // Copied from the hub's MobileInput on every refresh.
    static inline bool Mobile = false;

    static bool GetButton(const std::string& key);
    static bool GetButtonUp(const std::string& key);
    static float GetAxis(const std::string& key);
    // Touch gestures of a control; 0 or (0,0) outside touch mode.
    static float GetZoom(const std::string& key);
    static float GetRotation(const std::string& key);
    static engine::Vec2 GetPan(const std::string& key);
};

}  // namespace Game::Character
