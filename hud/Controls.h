#pragma once
// The game's front door to the named virtual axes and buttons that the on-screen controls (and
// the desktop bindings) publish.
#include <string>

namespace Game::GlobalComponent {

class Controls {
public:
    // 0 when nothing publishes the axis.
    static float GetAxis(const std::string& name);
    // False when nothing publishes the button.
    static bool GetButton(const std::string& name);
    // True only in the frame the button went down.
    static bool GetButtonDown(const std::string& name);
};

}  // namespace Game::GlobalComponent
