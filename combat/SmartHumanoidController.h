#pragma once
// The behaviour a non-player character takes when it fights or flees: its sensed and personal
// targets, and the return to the calm behaviour once it has lost them.
#include "combat/BaseControllerNPC.h"
#include "engine/scene/Object.h"
#include "player/Multicast.h"

#include <vector>

namespace Game::Character {
class HitEntity;
}

namespace Game::Enemy {

class BaseStatusNPC;

class SmartHumanoidController : public BaseControllerNPC {
public:
    static constexpr float BackToTargetSearchingTime = 0.5f;
    static constexpr float BackToDummyTime = 3.f;

    // Attacks every non-friendly target instead of the hostile ones only.
    bool IsManiac = false;
    bool VehiclesAsTargets = false;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;

    // Ignored before set-up, for none, a friendly target, the own status or the own body.
    void AddTarget(Game::Character::HitEntity* newTarget, bool toSecondary = false);
    // The player is never lost by leaving the sight sensor.
    void RemoveTarget(Game::Character::HitEntity* oldTarget, bool fromSighnLine);
    void AddPersonalTarget(Game::Character::HitEntity* newTarget);
    // Arms the return to the calm behaviour; every hit restarts the target search countdown.
    void InitBackToDummyLogic();

    bool ChangeOnDummy() const { return changeOnDummy_; }
    float BackToTargetSearching() const { return backToTargetSearching_; }
    const std::vector<engine::Weak<Game::Character::HitEntity>>& PersonalTargets() const {
        return personalTargets_;
    }
    const std::vector<engine::Weak<Game::Character::HitEntity>>& TargetsInSight() const {
        return targetInSightSensor_;
    }
    const std::vector<engine::Weak<Game::Character::HitEntity>>& SecondaryTargetsInSight() const {
        return secondaryTargetInSightSensor_;
    }

private:
    using Targets = std::vector<engine::Weak<Game::Character::HitEntity>>;
    using HitHandle = Game::Character::Multicast<Game::Character::HitEntity*>::Handle;

    bool IsFriendly(const Game::Character::HitEntity* target) const;
    void ResetSearchTimer() { backToTargetSearching_ = BackToTargetSearchingTime; }

    engine::Weak<BaseStatusNPC> currentStatus_;
    Targets personalTargets_;
    Targets targetInSightSensor_;
    Targets secondaryTargetInSightSensor_;
    bool changeOnDummy_ = false;
    float backToTargetSearching_ = 0.f;
    HitHandle aggroHandle_ = 0;
    HitHandle resetSearchHandle_ = 0;
};

}  // namespace Game::Enemy
