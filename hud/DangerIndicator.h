#pragma once
// The flashing danger banner. Instance: the first one created, else the first found in the scene.
#include "engine/scene/Object.h"
#include "missions/SceneRegistered.h"

#include <string>

namespace engine {
class Text;
}

namespace Game::UI {

class DangerIndicator : public Game::GlobalComponent::SceneRegistered<DangerIndicator> {
public:
    engine::Weak<engine::GameObject> Panel;
    engine::Weak<engine::Text> Text;
    float Duration = 1.f;
    bool IsActive = false;

    // Shows the banner with the message; nothing while it is shown.
    void Activate(const std::string& message);
    void Deactivate();
};

}  // namespace Game::UI
