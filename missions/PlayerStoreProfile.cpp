#include "missions/PlayerStoreProfile.h"

#include "core/BaseProfile.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <stdexcept>

namespace Game::Shop {

namespace {
engine::Weak<PlayerStoreProfile>& Registered() {
    static engine::Weak<PlayerStoreProfile> instance;
    return instance;
}
}  // namespace

PlayerStoreProfile* PlayerStoreProfile::Instance() {
    if (!Registered()) Registered() = engine::World::Get().FindObjectOfType<PlayerStoreProfile>(true);
    if (PlayerStoreProfile* p = Registered().Get()) return p;
    throw std::runtime_error("PlayerStoreProfile is not initialized");
}

void PlayerStoreProfile::Awake() {
    if (!Registered()) Registered() = this;
}

void PlayerStoreProfile::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

void PlayerStoreProfile::ClearLoadout() {
    core::BaseProfile::ClearValue(loadoutSavingKey);
}

bool PlayerStoreProfile::GetOldWeapon(const std::string& weaponName) {
    return core::BaseProfile::ResolveValue<bool>(weaponName, false);
}

}  // namespace Game::Shop
