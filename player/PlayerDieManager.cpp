/*
 * Takes the hero from death to the next life. OnPlayerDie classifies the death, raises the died
 * event and starts DeathRoutine, which fades to black, clears enemies around the body, revives and
 * places the hero, types a message and fades back. Only at the end is the kind of death reported
 * to the game event hub. Two flags guard the sequence: deathPending blocks repeated calls until
 * the hero is revived, and pendingReport marks a death not yet reported.
 */
#include "player/PlayerDieManager.h"

#include "combat/EntityManager.h"
#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/InGameLogManager.h"
#include "hud/MenuPanelManager.h"
#include "missions/GameEventManager.h"
#include "player/Player.h"
#include "player/PlayerInfoManager.h"

#include <string>

namespace Game::Character {

namespace {
engine::Weak<PlayerDieManager>& Registered() {
    static engine::Weak<PlayerDieManager> slot;
    return slot;
}
namespace m = engine::math;
}  // namespace

PlayerDieManager* PlayerDieManager::Instance() {
    // Until Awake has registered an instance, the world is searched instead; the result isn't
    // stored, so each such call searches again.
    if (PlayerDieManager* r = Registered().Get()) return r;
    return engine::World::Get().FindObjectOfType<PlayerDieManager>(true);
}

void PlayerDieManager::Awake() { Registered() = this; }

void PlayerDieManager::OnDestroy() {
    // Only the registered instance clears the slot, so destroying an older one leaves a newer
    // registration in place.
    if (Registered().Get() == this) Registered() = nullptr;
}

SuicideAchievmentDethType PlayerDieManager::DeathKind(bool inCar, DamageType last) {
    using K = SuicideAchievmentDethType;
    // The car outranks the damage type: an explosion that kills the hero in a car counts as
    // CarAccident.
    if (inCar) return K::CarAccident;
    switch (last) {
        case DamageType::Water: return K::Drowing;
        case DamageType::Explosion: return K::Explosion;
        case DamageType::Collision: return K::Falling;
        case DamageType::Bullet: return K::Shooting;
        default: return K::None;
    }
}

// The first entry for the damage type wins; with no entry the result is an empty string.
std::string PlayerDieManager::GetSpecificRagdoll(DamageType type) const {
    for (const RagdolChanger& c : RagdolChangers)
        if (c.LastHitDamageType == type) return c.ChangedRagdoll;
    return {};
}

float PlayerDieManager::BlackScreenAlpha() const {
    const engine::Image* screen = Links.BlackScreen.Get();
    return screen ? screen->color.w : 0.f;
}

void PlayerDieManager::SetBlackScreenAlpha(float a) {
    if (engine::Image* screen = Links.BlackScreen.Get()) {
        screen->color = {0.f, 0.f, 0.f, a};
        // The image object is active only while alpha is above zero, so reaching 0 also switches
        // it off.
        screen->gameObject().SetActive(a > 0.f);
    }
}

void PlayerDieManager::ResetPanel() {
    SetBlackScreenAlpha(0.f);
    if (engine::Text* t = Links.DeadMessageText.Get()) t->text.clear();
}

void PlayerDieManager::OnPlayerDie() {
    // Further calls for the death being handled are the same death.
    if (deathPending) return;
    deathPending = true;
    // Stays set longer than deathPending: until the message has been erased, not just until the
    // hero is revived.
    deadEventTriggered = true;
    ++deaths;
    Player* player = Player::Current();
    // A death while the previous sequence still fades out: that one stops here and its death is
    // reported at once, so the two never fight over the black screen.
    if (IsRunning(routine)) {
        StopRoutine(routine);
        // This has to come before pendingKind is overwritten below, while it still holds the
        // earlier death's kind.
        if (pendingReport) ReportDeath(pendingKind);
    }
    pendingKind = DeathKind(dieInCar, player ? player->LastDamageType : DamageType::Instant);
    pendingReport = true;
    // The car flag counts for one death only; left set, the next death on foot would be classed as
    // a car accident.
    dieInCar = false;

    ResetPanel();
    PlayerDiedEvent(static_cast<float>(engine::Time::Now()));
    // The police forget: the player starts the next life neutral with them and their friends.
    if (auto* factions = Game::Factions::FactionsManager::TryInstance()) {
        factions->ChangePlayerRelations(Game::Factions::Faction::Police, Game::Factions::Relations::Neutral);
        factions->ChangeFriendlyFactionsRelation(Game::Factions::Faction::Police, Game::Factions::Relations::Neutral);
    }
    routine = StartRoutine(DeathRoutine());
}

engine::Routine PlayerDieManager::DeathRoutine() {
    MenuPanelManager* panels = Links.MenuManager.Get();
    if (panels) {
        engine::Animator* current = panels->GetCurrentPanel();
        // When a second death interrupts the first, the dead panel may still be open. The panel
        // remembered earlier is then kept, since otherwise the sequence would end by reopening the
        // dead panel.
        if (current != Links.DeadPanel.Get()) panelToRestore = current;
        if (engine::Animator* dead = Links.DeadPanel.Get()) panels->OpenPanel(dead);
    }
    while (BlackScreenAlpha() < BlackScreenLevel) {
        // FadeSpeed is alpha per frame, not per second, and the cap makes the fade stop exactly at
        // the level. With a speed of 0.4 and a level of 1, alpha goes 0.4, 0.8, 1 over three
        // frames.
        SetBlackScreenAlpha(std::min(BlackScreenAlpha() + FadeSpeed, BlackScreenLevel));
        co_await engine::NextFrame();
    }
    if (Player* player = Player::Current()) {
        engine::Vec3 at = player->transform().Position();
        // A ragdoll can lie away from the player's own transform, so its hips give the better
        // spot. This runs before the respawn moves the hero, so the enemies cleared are those
        // around the place of death.
        if (engine::Transform* hips = player->GetRagdollHips()) at = hips->Position();
        Game::Character::Extras::EntityManager::Instance()->ReturnToPoolAllEnemiesAroundPoint(at, ClearAroundRadius);
    }
    RessurectPlayer();
    // From here a death is the next one, even while this message runs: ignored, the hero would
    // lie dead for good.
    deathPending = false;

    // Typed and erased in real time, so it runs on while the game is paused or slowed.
    if (engine::Text* text = Links.DeadMessageText.Get()) {
        text->text.clear();
        for (char c : DeadMessage) {
            text->text.push_back(c);
            co_await engine::WaitRealSeconds(TextTypingDelay);
        }
        co_await engine::WaitRealSeconds(WaitingTime);
        while (!text->text.empty()) {
            text->text.pop_back();
            // Erasing takes half as long as typing: ten letters at a delay of 0.1 take 1 second to
            // appear and 0.5 to vanish.
            co_await engine::WaitRealSeconds(TextTypingDelay * 0.5f);
        }
    }
    deadEventTriggered = false;

    while (BlackScreenAlpha() > 0.f) {
        // Fades back at twice the speed of the fade to black, with the floor ending the loop at
        // exactly 0.
        SetBlackScreenAlpha(std::max(BlackScreenAlpha() - 2.f * FadeSpeed, 0.f));
        co_await engine::NextFrame();
    }
    if (panels) {
        if (engine::Animator* back = panelToRestore.Get()) panels->OpenPanel(back);
        panelToRestore = nullptr;
    }
    co_await engine::WaitSeconds(DeadEventDelay);
    if (pendingReport) ReportDeath(pendingKind);
}

// The flag drops before the hub is looked up, so a death is reported at most once, and without a
// hub or its event the report is dropped.
void PlayerDieManager::ReportDeath(SuicideAchievmentDethType kind) {
    pendingReport = false;
    if (auto* hub = Game::GlobalComponent::Qwest::GameEventManager::Instance())
        if (hub->Event) hub->Event->PlayerDeadEvent(kind);
}

void PlayerDieManager::RessurectPlayer() {
    Player* player = Player::Current();
    if (!player) return;
    // The damage type, killer and position are read before Resurrect, so the choice of respawn
    // point rests on the death itself.
    const DamageType last = player->LastDamageType;
    const HitEntity* killer = player->LastHitOwner.Get();
    const engine::Vec3 diedAt = player->transform().Position();
    player->Resurrect();

    engine::GameObject* point = HospitalRessurectPoint.Get();
    int price = HospitalRessurectCost;
    bool loseWeapon = false;
    // Water is tested before the killer, so a hero who drowns after a police hit goes to a port.
    // Drowning keeps the hospital price.
    if (last == DamageType::Water) {
        // The nearest port; without ports the hospital takes the drowned in.
        float best = 0.f;
        engine::GameObject* nearest = nullptr;
        for (const auto& w : Ports) {
            engine::GameObject* port = w.Get();
            if (!port) continue;
            const float d = m::Distance(port->transform().Position(), diedAt);
            // The first live port is taken whatever its distance, so the starting value of best
            // never matters. Ports at 80, 30 and 50 give the one at 30, and a tie keeps the
            // earlier port.
            if (!nearest || d < best) best = d, nearest = port;
        }
        if (nearest) point = nearest;
        loseWeapon = true;
    } else if (killer && killer->Faction == Game::Factions::Faction::Police) {
        point = PoliceRessurectPoint.Get();
        price = PoliceRessurectCost;
        loseWeapon = true;
    }
    if (loseWeapon && LostWeaponAfterDead) player->LoseCurrentWeapon();
    // With no respawn point set, the hero revives without being moved, and the price below still
    // applies.
    if (point) player->PlaceAt(point->transform().Position(), point->transform().Rotation());

    if (!player->IsTransformer) {
        const int money = PlayerInfoManager::Money();
        // The price is taken in full or not at all: with 50 money and a price of 100 the hero
        // keeps the 50. Having no money also skips the log message and the save.
        if (money >= 1 && money >= price) {
            if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance())
                feed->RegisterNewMessage(Game::GlobalComponent::MessageType::NegativeMoney, "-" + std::to_string(price));
            PlayerInfoManager::SetMoney(money - price);
            engine::Prefs::SetInt("Money", PlayerInfoManager::Money());
            engine::Prefs::Save();
        }
    }
    ++respawns;
    // Raised last, so listeners find the hero already placed and the price settled.
    PlayerResurrectEvent(static_cast<float>(engine::Time::Now()));
}

}  // namespace Game::Character
