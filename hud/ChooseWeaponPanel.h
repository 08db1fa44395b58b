#pragma once
// The weapon-choice panel of the HUD: it pauses the game while it shows.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::UI {

class ChooseWeaponPanel : public engine::Behaviour {
public:
    // The object shown and hidden; this component's own object when not set.
    engine::Weak<engine::GameObject> Panel;

    // Nothing while the player sits in a vehicle or lies as a ragdoll.
    void OpenPanel();
    void ClosePanel();
    // Whether the player may choose a weapon now.
    static bool CanChoose();

private:
    engine::GameObject* Target();
};

}  // namespace Game::UI
