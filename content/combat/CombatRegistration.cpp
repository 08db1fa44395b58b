/*
 * Hooks combat into the program in one call: templates first, then the explosion sound, the
 * summary lines, the player's leg and the demo scene.
 */
#include "content/combat/CombatRegistration.h"

#include "camera/extras/ExplosionSFX.h"
#include "combat/CombatStats.h"
#include "combat/ComboStats.h"
#include "content/combat/CombatLeg.h"
#include "content/combat/CombatTemplates.h"
#include "content/combat/WeaponsDemoScene.h"
#include "engine/app/Runner.h"
#include "engine/audio/AudioSynth.h"
#include "hud/PointSoundManager.h"

namespace content::combat {

void RegisterCombat() {
    RegisterCombatTemplates();
    // The sound manager is looked up at each explosion, so the hook does not depend on one
    // existing at registration, and plays nothing when there is none.
    Game::Character::ExplosionSFX::PlayExplosionSound = [](const engine::Vec3& position) {
        if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance())
            sounds->PlaySoundAtPoint(position, engine::AudioSynth::Explosion(), 1.f);
    };
    engine::Runner::AddSummaryLine(Game::Weapons::CombatStats::SummaryLine);
    engine::Runner::AddSummaryLine(ComboStats::SummaryLine);
    AddCombatLeg();
    RegisterWeaponsDemoScene();
}

}  // namespace content::combat
