#pragma once
// Cycles which of its objects is active (a UI button calls NextCamera).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Game::Character {

class CameraSwitch : public engine::Behaviour {
public:
    std::vector<engine::Weak<engine::GameObject>> objects;
    int currentActiveObject = 0;
    engine::Weak<engine::Text> text;

    void OnEnable() override;
    // Activates the next entry (wrapping to the first) and deactivates every other one.
    void NextCamera();

private:
    void ShowName();
};

}  // namespace Game::Character
