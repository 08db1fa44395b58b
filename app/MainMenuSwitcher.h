#pragma once
// The menu's backdrop: at random a day look (sun and clouds) or a night look (stars), one for
// each lighting set of the scene's manager on the same object.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Light;
}

class MainMenuSwitcher : public engine::Behaviour {
public:
    engine::Weak<engine::Light> Sun;
    engine::Weak<engine::GameObject> Clouds;
    engine::Weak<engine::GameObject> Stars;

    void Start() override;
    // r 1 is the day look, r 0 the night look; any other value leaves the scene as it is.
    void Apply(int r);
};
