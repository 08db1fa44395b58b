#include "camera/input/InputWrapper.h"

#include "engine/input/Input.h"

namespace Game::Character {

bool InputWrapper::GetButton(const std::string& key) {
    return engine::Input::GetButton(key);
}
bool InputWrapper::GetButtonUp(const std::string& key) {
    return engine::Input::GetButtonUp(key);
}
float InputWrapper::GetAxis(const std::string& key) {
    return engine::Input::GetAxis(key);
}

// Zoom, rotation and pan are gestures of the touch control framework; outside touch mode, and
// until that framework publishes them, there are none.
float InputWrapper::GetZoom(const std::string&) {
    return 0.f;
}
float InputWrapper::GetRotation(const std::string&) {
    return 0.f;
}
engine::Vec2 InputWrapper::GetPan(const std::string&) {
    return engine::Vec2{0.f};
}

}  // namespace Game::Character
