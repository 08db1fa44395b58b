#pragma once
// The kill combo meter: kills by the player that follow each other within the time window form
// two chains, one over all kills and one per weapon (or ability). Each counted kill raises the
// chain's notification; the on-screen meter shows the count, the weapon and the time left.
// Listens to the registry's player-kill notification and the player's death; the weapon of a kill
// and the in-vehicle flag are read from the current player unless a hook is set.
#include "combat/WeaponNameList.h"
#include "core/SingletonFound.h"
#include "engine/scene/Object.h"
#include "player/Multicast.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace Game::Character {
class HitEntity;
}

class ComboManager : public FoundSingleton<ComboManager> {
public:
    struct ComboInfo {
        Game::Shop::WeaponNameList WeaponNameInList = Game::Shop::WeaponNameList::None;
        int ComboMultiplier = 0;
        engine::Weak<Game::Character::HitEntity> LastVictim;
    };
    using ComboDelegate = Game::Character::Multicast<const ComboInfo&>;
    // A timed reward of a combo weapon (its own file).
    class BaseComboEffect;

    bool DebugLog = false;
    float MaxTimeBetweenKills = 3.f;
    bool AutoCalculateMaxTime = true;
    float AutoCalculateMult = 1.f;
    engine::Weak<engine::GameObject> ComboPanel;
    engine::Weak<engine::Text> ComboMeterText;
    engine::Weak<engine::Slider> ComboMeterSlider;
    float ComboMeterUpdateCooldown = 0.01f;
    ComboDelegate OverallComboEvent;
    ComboDelegate WeaponComboEvent;

    // Hooks in place of the player's weapon and vehicle seat (checks without a player).
    std::function<Game::Shop::WeaponNameList()> PlayerWeapon;
    std::function<bool()> PlayerInVehicle;

    static ComboManager* Instance() { return FindInstance(); }

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Counts a kill by the player (from the registry's player-kill notification).
    void ComboCount(Game::Character::HitEntity* enemy);
    float TimeLeft() const;
    float KillingDellay() const;
    void ResetWeaponCombo();
    void ResetOverallCombo();
    void ResetAllCombos();
    void OnPlayerDie(float deathTime);
    void UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff);

    const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
    const ComboInfo& OverallComboInfo() const { return overallComboInfo; }
    float MaxTime() const { return maxTimeBetweenKills; }

private:
    bool MeterComplete() const;
    Game::Shop::WeaponNameList CurrentWeapon() const;
    bool InVehicle() const;
    void ShowMeter(bool shown);

    Game::Shop::WeaponNameList previousWeapon = Game::Shop::WeaponNameList::None;
    float maxTimeBetweenKills = 3.f;
    double previousKillTime = 0;
    double previousComboMeterUpdateTime = 0;
    ComboInfo weaponComboInfo;
    ComboInfo overallComboInfo;
    Game::Character::Multicast<Game::Character::HitEntity*>::Handle killHandle = 0;
    Game::Character::Multicast<float>::Handle dieHandle = 0;
};
