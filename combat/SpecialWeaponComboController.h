#pragma once
// Turns the combo chains into rewards on a combo weapon: from given counts of the chain (its own
// weapon's chain, or the chain of all kills) it starts its effects on every later step. A
// finisher clears the others and blocks the weapon's combos while it lasts; the hero's death and
// every trip into or out of a vehicle stop them.
#include "combat/ComboManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Game::Weapons {
class Weapon;
}
namespace Game::Character {
class Player;
}

class SpecialWeaponComboController : public engine::Behaviour {
public:
    struct ComboEffectTrigger {
        int ComboTriggerMultiplier = 0;
        std::vector<engine::Weak<ComboManager::BaseComboEffect>> ComboEffects;
    };

    bool DebugLog = false;
    bool WeaponDependent = true;
    engine::Weak<Game::Weapons::Weapon> LinkedWeapon;
    std::vector<ComboEffectTrigger> comboEffectTriggers;
    bool comboAllowed = true;
    double stopCDTime = 0;

    void Start() override;
    void OnDestroy() override;
    void Update() override { AutoAllowCombo(); }

    void OnCombo(const ComboManager::ComboInfo& comboInfo);
    void StopAllEffects();
    void DisallowCombo(float cooldown);
    void AutoAllowCombo();
    void OnPlayerDie(float deathTime);
    void OnPlayerEnterVehicle(bool isIn);

private:
    engine::Weak<ComboManager> manager;
    engine::Weak<Game::Character::Player> player;
    Game::Character::Multicast<const ComboManager::ComboInfo&>::Handle comboHandle = 0;
    Game::Character::Multicast<float>::Handle dieHandle = 0;
    Game::Character::Multicast<bool>::Handle vehicleHandle = 0;
};
