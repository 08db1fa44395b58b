/*
 * Keeps the list of reserve-ammunition containers and finds, creates and tops them up by type or
 * item id. The list is filled on first use: lookups run Init, which gathers the containers already
 * under the manager, and CreateContainer appends the ones made later. The counts themselves live
 * in the containers.
 */
#include "combat/AmmoManager.h"

#include "combat/JointAmmoContainer.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "missions/GameItemAmmo.h"
#include "missions/ShopManager.h"

#include <string>

using Game::Weapons::AmmoTypes;
using Game::Weapons::JointAmmoContainer;

AmmoManager* AmmoManager::Instance() {
    static engine::Weak<AmmoManager> cached;
    // Searched again whenever the weak pointer is empty, so a destroyed manager is replaced by the
    // next one found; the result may still be null.
    if (!cached) cached = engine::World::Get().FindObjectOfType<AmmoManager>(true);
    return cached.Get();
}

void AmmoManager::Init() {
    if (inited_) return;
    // Set before the loop, so a call back into the manager during UpdateAmmo cannot gather the
    // containers twice.
    inited_ = true;
    for (JointAmmoContainer* c : gameObject().GetComponentsInChildren<JointAmmoContainer>(true)) {
        ammoContainers_.emplace_back(c);
        c->UpdateAmmo();
    }
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes ammoType) {
    Init();
    for (const auto& w : ammoContainers_)
        if (JointAmmoContainer* c = w.Get())
            if (const auto* item = c->GameItemAmmo.Get(); item && item->AmmoType == ammoType) return c;
    return nullptr;
}

void AmmoManager::CreateContainer(Game::Items::GameItemAmmo* gameItemAmmo) {
    // GetContainer also runs Init before the new child exists; otherwise a later Init would gather
    // that child and list it a second time.
    if (!gameItemAmmo || GetContainer(gameItemAmmo->AmmoType)) return;
    engine::GameObject* go = engine::GameObject::Create(
        std::string(Game::Weapons::AmmoTypeName(gameItemAmmo->AmmoType)), &transform());
    auto* c = go->AddComponent<JointAmmoContainer>();
    c->GameItemAmmo = gameItemAmmo;
    // A stored reserve wins over the starting stack, so a reload before the equipment code ran
    // never overwrites it.
    c->ammoCount = Game::Shop::ShopManager::BoughtAlredy(gameItemAmmo->ID)
                       ? Game::Shop::ShopManager::GetBIValue(gameItemAmmo->ID, false)
                       : gameItemAmmo->ShopVariables.PerStackAmount;
    ammoContainers_.emplace_back(c);
}

void AmmoManager::AddContainer(Game::Items::GameItemAmmo* gameItemAmmo) {
    if (!gameItemAmmo) return;
    Init();
    for (const auto& w : ammoContainers_)
        if (JointAmmoContainer* c = w.Get())
            if (const auto* item = c->GameItemAmmo.Get(); item && item->ID == gameItemAmmo->ID) {
                // Raises the count without calling SaveAmmo, unlike AddAmmo.
                c->ammoCount += item->ShopVariables.PerStackAmount;
                return;
            }
    // Reached when no id matches; if another item already holds a container of the same type,
    // CreateContainer returns early and nothing is added.
    CreateContainer(gameItemAmmo);
}

void AmmoManager::AddAmmo(AmmoTypes ammoType) {
    if (ammoType == AmmoTypes::None) return;
    if (JointAmmoContainer* c = GetContainer(ammoType)) {
        if (const auto* item = c->GameItemAmmo.Get()) c->ammoCount += item->ShopVariables.PerStackAmount;
        c->SaveAmmo();
    }
    RefreshAmmoText(ammoType);
}

void AmmoManager::UpdateAmmo(AmmoTypes ammoType) {
    if (JointAmmoContainer* c = GetContainer(ammoType)) c->UpdateAmmo();
}

void AmmoManager::RefreshAmmoText(AmmoTypes ammoType) {
    using namespace Game::Weapons;
    // The text changes only while the player's current weapon is a ranged one that uses this type.
    if (WeaponController* wc = WeaponController::PlayerController())
        if (auto* ranged = dynamic_cast<RangedWeapon*>(wc->CurrentWeapon()); ranged && ranged->AmmoType == ammoType)
            wc->UpdateAmmoText(ranged);
}
