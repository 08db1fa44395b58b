/*
 * Stages a takedown from a trigger, a button and timed routines. Entering the trigger remembers
 * the enemy and shows the button; the click swaps the player model for the staged scene and
 * prepares the enemy; TakedownRoutine times the hit and the return to normal. The two flags tie
 * these together: one blocks a second click, the other keeps LeaveRoutine from dropping the enemy.
 */
#include "combat/FlankHit.h"

#include "combat/AiEnemyInfo.h"
#include "combat/SpecificNPCLinks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"

namespace Game::Weapons {

void FlankHit::Awake() {
    PowerWeapon::Awake();
    // The first live instance holds the slot; it is a weak reference, so a successor can claim it
    // once that one is gone.
    if (!Slot()) Slot() = this;
}

void FlankHit::Show(const engine::Weak<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

void FlankHit::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(EnemyTag)) return;
    Show(Flank_Btn, true);
    CurrentAi = &other.gameObject();
    if (auto* info = other.gameObject().GetComponentInParent<Enemy::AiEnemyInfo>()) CurrentEnemyId = info->Id;
}

void FlankHit::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(EnemyTag)) return;
    Show(Flank_Btn, false);
    StartRoutine(LeaveRoutine());
}

engine::Routine FlankHit::LeaveRoutine() {
    co_await engine::WaitSeconds(5.0);
    // A takedown begun within the five seconds still needs the enemy and clears it itself.
    if (isonclickattack_btn) co_return;
    CurrentAi = nullptr;
    Show(Flank_Btn, false);
}

void FlankHit::OnClickFlank_Btn() {
    engine::GameObject* enemy = CurrentAi.Get();
    if (!enemy || flankAttack) return;
    // Set on the click, so that leaving the reach during the takedown does not drop the enemy.
    isonclickattack_btn = true;
    flankAttack = true;
    if (engine::GameObject* stage = StealthAction.Get()) {
        Character::HitEntity* p = player.Get();
        // Without a player the scene is placed at this weapon.
        const engine::Transform& at = p ? p->transform() : transform();
        stage->transform().SetPositionAndRotation(at.Position(), at.Rotation());
        stage->SetActive(true);
    }
    Show(RootModel, false);
    enemyBox_ = enemy->GetComponent<engine::BoxCollider>();
    if (engine::Collider* box = enemyBox_.Get()) {
        // Remembered so that EndTakedown can put back whichever state the box had.
        enemyBoxWasTrigger_ = box->IsTrigger();
        box->SetIsTrigger(false);
    }
    dummyAi = nullptr;
    // Inactive children are searched too.
    if (auto* links = enemy->GetComponentInChildren<Enemy::SpecificNPCLinks>(true)) {
        dummyAi = &links->gameObject();
        Show(dummyAi, false);
    }
    StartRoutine(TakedownRoutine());
}

void FlankHit::EndTakedown() {
    flankAttack = false;
    isonclickattack_btn = false;
    if (engine::Collider* box = enemyBox_.Get()) box->SetIsTrigger(enemyBoxWasTrigger_);
    // Dropped so that a later call cannot change this enemy's box again.
    enemyBox_ = nullptr;
    Show(dummyAi, true);
    dummyAi = nullptr;
}

// Counted from the click: the player model returns at 2.5 s, the enemy is checked at 3.5 s and hit
// a frame later. The state is restored at about 7 s, or at 6.5 s if the enemy was gone.
engine::Routine FlankHit::TakedownRoutine() {
    co_await engine::WaitSeconds(2.5);
    Show(RootModel, true);
    Show(DummyPlayer, false);
    co_await engine::WaitSeconds(1.0);
    engine::GameObject* enemy = CurrentAi.Get();
    if (!enemy || !enemy->ActiveInHierarchy()) {
        co_await engine::WaitSeconds(3.0);
        Show(StealthAction, false);
        CurrentAi = nullptr;
        EndTakedown();
        co_return;
    }
    co_await engine::NextFrame();
    // Fetched again, as the enemy may have vanished while the routine was suspended.
    if (engine::GameObject* e = CurrentAi.Get())
        if (auto* victim = e->GetComponentInParent<Character::HitEntity>()) PowerHit(victim, e->transform().Position());
    flankAttack = false;
    co_await engine::WaitSeconds(3.0);
    Show(StealthAction, false);
    co_await engine::WaitSeconds(0.5);
    CurrentAi = nullptr;
    EndTakedown();
    co_await engine::WaitSeconds(3.0);
    Show(StealthAction, false);
}

}  // namespace Game::Weapons
