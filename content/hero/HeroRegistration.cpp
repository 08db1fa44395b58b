/*
 * Hooks the hero into the program in one call: animation operations, ragdoll template, summary
 * line and the three scripted legs. The summary keeps no state of its own; it reads the current
 * player, its controller and the death manager afresh each time it is called.
 */
#include "content/hero/HeroRegistration.h"

#include "content/hero/HeroRagdoll.h"
#include "engine/app/Runner.h"
#include "engine/scene/GameObject.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"

#include <fmt/format.h>

namespace content::hero {

std::string HeroSummary() {
    using namespace Game::Character;
    Player* p = Player::Current();
    if (!p) return {};
    const auto* c = p->Controller();
    const engine::Vec3 at = p->transform().Position();
    // The controller may be null: the state then reads "none", and the later parts that need it
    // test it first.
    std::string line = fmt::format("hero: {:.0f} m on foot, {} jumps, health {:.0f}, state {}, at ({:.1f}, {:.1f}, {:.1f})",
                                   p->MetresOnFoot(), p->Jumps(), p->Health.Current,
                                   c ? CharacterController::AnimStateName(c->CurAnimState()) : "none", at.x, at.y, at.z);
    if (const PlayerDieManager* dm = PlayerDieManager::Instance())
        line += fmt::format(", deaths {}, respawns {}", dm->Deaths(), dm->Respawns());
    // From here a part appears only once its feature is on or has been used, so a missing part
    // does not mean a count of zero.
    if (p->MetresSwum() > 0) line += fmt::format(", {:.0f} m swum, {} times ashore", p->MetresSwum(), p->TimesAshore());
    if (c && c->UseSuperFly)
        line += fmt::format(", {:.0f} m flown, {:.0f} s of flight sound", c->MetresFlown(), p->FlightSoundSeconds());
    if (c && c->useSuperheroLandings)
        line += fmt::format(", {} super landings, {} landing explosions", p->SuperLandings(), p->LandingExplosions());
    if (c && c->EnableClimbWalls) line += fmt::format(", {} climbs", c->Climbs());
    if (c && c->useRope) line += fmt::format(", {} rope shots", c->RopeShots());
    if (c && !c->Effects.empty()) line += fmt::format(", {} powers", c->PowersUsed());
    return line;
}

void RegisterHero() {
    Game::Character::CharacterController::AnimationController::RegisterOperations();
    RegisterHeroRagdoll();
    // Hands over the function, not its text, so the figures are those of the moment the line is
    // asked for.
    engine::Runner::AddSummaryLine(HeroSummary);
    AddOnFootLeg();
    AddSwimLeg();
    AddDeathLeg();
}

}  // namespace content::hero
