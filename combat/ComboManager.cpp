/*
 * Counts the player's kills into an overall chain and a weapon chain that share one time window
 * and one remembered weapon. Start subscribes to the kill and death notifications, and OnDestroy
 * removes both by their handles. Each counted kill goes through ComboCount, which updates both
 * chains and the time of the last kill before raising the events. Update ends the chains and hides
 * the meter once the window has passed; the player's death does the same at once.
 */
#include "combat/ComboManager.h"

#include "app/QualityManager.h"
#include "combat/ComboStats.h"
#include "combat/EntityManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <string>

using Game::Character::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::Shop::WeaponNameList;

namespace {
double Now() { return engine::Time::Now(); }
}  // namespace

void ComboManager::Start() {
    if (DebugLog) engine::Log::Info("Combo manager started");
    killHandle = EntityManager::Instance()->PlayerKillEvent.Add([this](HitEntity* enemy) { ComboCount(enemy); });
    if (auto* deaths = Game::Character::PlayerDieManager::Instance())
        dieHandle = deaths->PlayerDiedEvent.Add([this](float at) { OnPlayerDie(at); });
    if (AutoCalculateMaxTime) {
        // Fewer pedestrians around, more time to find the next victim: 90 / cap in whole numbers.
        const int cap = std::max(1, Game::GlobalComponent::Quality::QualityManager::CountPedestrians());
        // The division drops the fraction: a cap of 20 gives 4 and a cap of 40 gives 2, each then
        // scaled by the multiplier. The lower bound of 1 on the cap avoids dividing by zero.
        maxTimeBetweenKills = AutoCalculateMult * static_cast<float>(90 / cap);
        MaxTimeBetweenKills = maxTimeBetweenKills;
    } else {
        maxTimeBetweenKills = MaxTimeBetweenKills;
    }
    // ShowMeter uses all three widgets unchecked, so it may run only when the meter is complete.
    if (MeterComplete())
        ShowMeter(false);
    else
        engine::Log::Info("Some components of ComboManager was NOT be seted. It's may cause some problems.");
}

void ComboManager::OnDestroy() {
    // A zero handle stands for no subscription, so there is nothing to remove.
    if (killHandle) EntityManager::Instance()->PlayerKillEvent.Remove(killHandle);
    killHandle = 0;
    if (auto* deaths = Game::Character::PlayerDieManager::Instance(); deaths && dieHandle)
        deaths->PlayerDiedEvent.Remove(dieHandle);
    dieHandle = 0;
}

WeaponNameList ComboManager::CurrentWeapon() const {
    if (PlayerWeapon) return PlayerWeapon();
    const Game::Character::Player* player = Game::Character::Player::Current();
    const Game::Weapons::WeaponController* weapons = player ? player->GetWeaponController() : nullptr;
    const Game::Weapons::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    // Nothing in hand: the kill came from a power.
    return weapon ? weapon->WeaponNameInList : WeaponNameList::Ability;
}

bool ComboManager::InVehicle() const {
    if (PlayerInVehicle) return PlayerInVehicle();
    const auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
    return interactions && interactions->inVehicle();
}

void ComboManager::ComboCount(HitEntity* enemy) {
    // A destroyed vehicle neither adds to a chain nor restarts the window.
    if (!enemy || dynamic_cast<Game::Vehicle::VehicleStatus*>(enemy)) return;
    const bool inVehicle = InVehicle();
    // A kill after the window, before the frame's check reset the chains, starts them over rather
    // than being lost.
    if (Now() - previousKillTime > maxTimeBetweenKills) {
        ResetWeaponCombo();
        ResetOverallCombo();
    }
    // An ability recorded on the victim wins over whatever the player holds at that moment.
    WeaponNameList weapon = static_cast<WeaponNameList>(enemy->KilledByAbillity);
    if (weapon == WeaponNameList::None) weapon = CurrentWeapon();

    overallComboInfo.ComboMultiplier += 1;
    overallComboInfo.WeaponNameInList = weapon;
    overallComboInfo.LastVictim = enemy;
    // Kills with weapons A, A, B inside the window give 1, 2, 1 here and 1, 2, 3 in the overall
    // chain.
    weaponComboInfo.ComboMultiplier = weapon == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1;
    weaponComboInfo.WeaponNameInList = weapon;
    weaponComboInfo.LastVictim = enemy;
    previousKillTime = Now();
    previousWeapon = weapon;
    ComboStats::BestCombo = std::max(ComboStats::BestCombo, overallComboInfo.ComboMultiplier);

    // Raised after both chains and the kill time are written, so a listener that reads the manager
    // finds the current state.
    OverallComboEvent(overallComboInfo);
    // A kill from a vehicle still advances the weapon chain; only its notification is held back.
    if (!inVehicle) WeaponComboEvent(weaponComboInfo);
    if (DebugLog) {
        const std::string name(EnumName(weapon));
        engine::Log::Info("{} killed. X{} overallCOMBO by {}", enemy->gameObject().Name(),
                          overallComboInfo.ComboMultiplier, name);
        engine::Log::Info("{} killed. X{} weaponCOMBO by {}", enemy->gameObject().Name(),
                          weaponComboInfo.ComboMultiplier, name);
    }
}

float ComboManager::TimeLeft() const {
    return std::max(static_cast<float>(previousKillTime + maxTimeBetweenKills - Now()), 0.f);
}

float ComboManager::KillingDellay() const { return static_cast<float>(Now() - previousKillTime); }

void ComboManager::ResetWeaponCombo() {
    previousWeapon = WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetOverallCombo() {
    // The remembered weapon belongs to the weapon chain, so clearing it here makes the next weapon
    // kill start that chain at 1 too.
    previousWeapon = WeaponNameList::None;
    overallComboInfo.WeaponNameInList = WeaponNameList::None;
    overallComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetAllCombos() {
    UpdateComboMeter(0, {}, true);
    ResetWeaponCombo();
    ResetOverallCombo();
}

void ComboManager::OnPlayerDie(float) { ResetAllCombos(); }

void ComboManager::Update() {
    if (Now() - previousKillTime > maxTimeBetweenKills) ResetAllCombos();
    const float left = TimeLeft();
    // A kill time of 0 marks that no kill is being timed, so this branch runs once after the last
    // kill instead of on every frame.
    if (left <= 0.001f && previousKillTime != 0) {
        UpdateComboMeter(0, {}, true);
        previousKillTime = 0;
    }
    engine::Slider* slider = ComboMeterSlider.Get();
    // A hidden slider is left alone, and the check on the window guards the division below.
    if (slider && slider->gameObject().ActiveInHierarchy() && maxTimeBetweenKills > 0)
        slider->SetValue(left / maxTimeBetweenKills);
}

bool ComboManager::MeterComplete() const { return ComboPanel && ComboMeterText && ComboMeterSlider; }

void ComboManager::ShowMeter(bool shown) {
    ComboPanel->SetActive(shown);
    ComboMeterText->gameObject().SetActive(shown);
    ComboMeterSlider->gameObject().SetActive(shown);
}

void ComboManager::UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff) {
    if (!MeterComplete()) return;
    if (turnOff) {
        // Hidden already: nothing to touch (this runs every frame while no combo runs).
        if (ComboPanel->ActiveSelf() || !ComboMeterText->text.empty()) {
            ShowMeter(false);
            ComboMeterText->text.clear();
        }
        previousComboMeterUpdateTime = Now();
        return;
    }
    // Hiding also stamps this time, so a show that comes within the cooldown after a hide or
    // another show is dropped, not delayed.
    if (Now() - previousComboMeterUpdateTime < ComboMeterUpdateCooldown) return;
    ShowMeter(true);
    ComboMeterText->text = "X" + std::to_string(comboMult) + " COMBO with " + weaponName;
    previousComboMeterUpdateTime = Now();
}
