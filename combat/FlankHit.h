#pragma once
// The stealth takedown: a trigger on the player notices an enemy tagged "AiEnemy" within reach and
// offers the takedown button; the button stages the takedown and, after it, hits the enemy once
// with the Flank damage.
#include "combat/PowerWeapon.h"

namespace Game::Weapons {

class FlankHit : public PowerWeapon {
public:
    static constexpr const char* EnemyTag = "AiEnemy";

    engine::Weak<engine::GameObject> Flank_Btn;
    engine::Weak<engine::GameObject> CurrentAi;
    engine::Weak<engine::GameObject> dummyAi;
    engine::Weak<engine::GameObject> StealthAction;
    engine::Weak<engine::GameObject> DummyPlayer;
    engine::Weak<engine::GameObject> RootModel;
    int CurrentEnemyId = 0;
    bool flankAttack = false;
    bool isonclickattack_btn = false;

    static FlankHit* Instance() { return Slot().Get(); }
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnClickFlank_Btn();
    void FixedUpdate() override {}

protected:
    Character::DamageType PowerDamageType() const override { return Character::DamageType::Flank; }

private:
    static engine::Weak<FlankHit>& Slot() {
        static engine::Weak<FlankHit> slot;
        return slot;
    }
    engine::Routine LeaveRoutine();
    engine::Routine TakedownRoutine();
    // Every way out of a takedown: flags cleared, the enemy's trigger and model back as they were.
    void EndTakedown();
    static void Show(const engine::Weak<engine::GameObject>& go, bool shown);

    engine::Weak<engine::Collider> enemyBox_;
    bool enemyBoxWasTrigger_ = false;
};

}  // namespace Game::Weapons
