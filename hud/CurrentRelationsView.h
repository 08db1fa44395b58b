#pragma once
// The wanted level: the player's standing with one faction (the police) on two sliders, full stars
// and the partial star. A friendly standing shows no stars.
#include "combat/Faction.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Slider;
}

namespace Game::UI {

class CurrentRelationsView : public engine::Behaviour {
public:
    engine::Weak<engine::Slider> RelationSlider;
    engine::Weak<engine::Slider> RelationSubSlider;
    bool m_ClampInverted = true;
    Game::Factions::Faction m_ObservedFaction = Game::Factions::Faction::Police;
    // How often the standing is read again (seconds of game time).
    float RefreshPeriod = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateValues();
    // The sliders' values for a standing: the partial and the whole part.
    static float Stars(float standing, bool clampInverted);
};

}  // namespace Game::UI
