#pragma once
// The case of weapons a character template carries: a pooled object whose two placeholders hold
// the weapon models. Taken into use, the placeholders move into the model's hands and the weapons
// join the character's weapon controller; each use starts with the template's reserve ammunition.
#include "core/IInitable.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace Game::Weapons {
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;
class SmartHumanoidWeaponController;

class WeaponForSmartHumanoidNPC : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> RightHandWeaponPlaceholder;
    engine::Weak<engine::GameObject> LeftHandWeaponPlaceholder;

    // Into the hands of the character and into its controller's reach.
    void Init(BaseNPC* controlledNPC, SmartHumanoidWeaponController* controller);
    // Out of the controller's reach, the placeholders back under the case.
    void DeInit();

    const std::vector<engine::Weak<Game::Weapons::Weapon>>& WeaponsInCase() const { return weaponsInCase_; }

private:
    // First use: collects the weapons and remembers their reserves; later uses restore them.
    // Every weapon starts hidden.
    void WeaponsInitialize();
    void Hang(engine::GameObject* placeholder, engine::GameObject* hand, engine::Vec3& offset, engine::Quat& turn);

    std::vector<engine::Weak<Game::Weapons::Weapon>> weaponsInCase_;
    std::vector<int> weaponsStartAmmo_;
    bool collected_ = false;
    engine::Weak<SmartHumanoidWeaponController> currentWeaponController_;
    // The placeholders' offsets under the case, kept under the hands as well.
    engine::Vec3 rightOffset_{0.f}, leftOffset_{0.f};
    engine::Quat rightTurn_{1.f, 0.f, 0.f, 0.f}, leftTurn_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace Game::Enemy
