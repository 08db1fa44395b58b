#include "combat/AmmoManager.h"

#include "combat/JointAmmoContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "missions/GameItemAmmo.h"

#include <string>

using Game::Weapons::AmmoTypes;
using Game::Weapons::JointAmmoContainer;

AmmoManager* AmmoManager::Instance() {
    static engine::Weak<AmmoManager> cached;
    if (!cached) cached = engine::World::Get().FindObjectOfType<AmmoManager>(true);
    return cached.Get();
}

void AmmoManager::Init() {
    if (inited_) return;
    inited_ = true;
    for (JointAmmoContainer* c : gameObject().GetComponentsInChildren<JointAmmoContainer>(true))
        ammoContainers_.emplace_back(c);
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes ammoType) {
    Init();
    for (const auto& w : ammoContainers_)
        if (JointAmmoContainer* c = w.Get())
            if (const auto* item = c->GameItemAmmo.Get(); item && item->AmmoType == ammoType) return c;
    return nullptr;
}

void AmmoManager::CreateContainer(Game::Items::GameItemAmmo* gameItemAmmo) {
    if (!gameItemAmmo || GetContainer(gameItemAmmo->AmmoType)) return;
    engine::GameObject* go = engine::GameObject::Create(
        std::string(Game::Weapons::AmmoTypeName(gameItemAmmo->AmmoType)), &transform());
    auto* c = go->AddComponent<JointAmmoContainer>();
    c->GameItemAmmo = gameItemAmmo;
    c->ammoCount = gameItemAmmo->ShopVariables.PerStackAmount;
    ammoContainers_.emplace_back(c);
}

void AmmoManager::AddAmmo(AmmoTypes ammoType) {
    if (ammoType == AmmoTypes::None) return;
    if (JointAmmoContainer* c = GetContainer(ammoType))
        if (const auto* item = c->GameItemAmmo.Get()) c->ammoCount += item->ShopVariables.PerStackAmount;
}
