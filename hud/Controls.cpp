#include "hud/Controls.h"

#include "engine/input/Input.h"

namespace Game::GlobalComponent {

float Controls::GetAxis(const std::string& name) {
    return engine::Input::GetAxis(name);
}
bool Controls::GetButton(const std::string& name) {
    return engine::Input::GetButton(name);
}
bool Controls::GetButtonDown(const std::string& name) {
    return engine::Input::GetButtonDown(name);
}

}  // namespace Game::GlobalComponent
