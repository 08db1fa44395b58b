/*
 * Switches a combo's trail objects along with the base effect: both overrides call the base
 * version first, then set the state of the listed trails.
 */
#include "combat/TrailedComboVFX.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Game::Effects {

namespace {
void ShowTrails(const std::vector<engine::Weak<engine::GameObject>>& trails, bool shown) {
    // Entries whose object is gone or was not set are skipped.
    for (auto& w : trails)
        if (engine::GameObject* go = w.Get()) go->SetActive(shown);
}
}  // namespace

void TrailedComboVFX::ActivateFX() {
    BaseComboVFX::ActivateFX();
    if (DebugLog_TrailedComboVFX) engine::Log::Info("{} trails on", gameObject().Name());
    ShowTrails(Trails, true);
}

void TrailedComboVFX::DeactivateFX() {
    BaseComboVFX::DeactivateFX();
    if (DebugLog_TrailedComboVFX) engine::Log::Info("{} trails off", gameObject().Name());
    ShowTrails(Trails, false);
}

}  // namespace Game::Effects
