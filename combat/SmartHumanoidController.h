#pragma once
// The behaviour a non-player character takes when it fights or flees. It keeps the targets its
// sensors, alarms and hits give it, picks the nearest valid one twice a second and, by its action
// type, engages it (walking or running on the navigation mesh, choosing its firearm or its fists
// by distance) or runs away from it; once it has lost every target it searches for a moment and
// goes back to its body's quiet behaviour. The weapons and the animation driver on the same
// template carry the decisions out every frame.
#include "camera/input/InputFilter.h"
#include "combat/ActionType.h"
#include "combat/BaseControllerNPC.h"
#include "combat/Faction.h"
#include "combat/LocomotionRate.h"
#include "combat/SmartHumanoidAnimationController.h"
#include "combat/TalkingObject.h"
#include "combat/WeaponArchetype.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "player/AttackState.h"
#include "player/Multicast.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Enemy {

class BaseStatusNPC;
class SmartHumanoidWeaponController;

enum class ActionState { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };

// Which of the behaviour's collision sensors reports.
enum class HumanoidSensorType { Front = 0, Right = 1, Left = 2 };

class SmartHumanoidController : public BaseControllerNPC {
public:
    static constexpr float TargetHeightOffset = 1.4f;
    static constexpr float LerpMult = 2.f;
    static constexpr float RunOutSpeedCounter = 2.5f;
    static constexpr float TargetCornersError = 1.f;
    static constexpr float AimDelay = 2.f;
    static constexpr float StrafeTime = 1.f;
    static constexpr float BackToTargetSearchingTime = 0.5f;
    static constexpr float BackToDummyTime = 3.f;
    static constexpr float EvadeTime = 1.f;
    static constexpr float RunOutEvadeTime = 5.f;
    static constexpr float AirAttackDistanceCounter = 2.f;
    static constexpr float SlowUpdatePeriod = 0.5f;
    static constexpr float FlyingCheckHigh = 1.f;
    // Below this share of its health a neutral character runs away.
    static constexpr float NeutralFleeHealth = 0.3f;
    // A target off the walkable mesh (on the road, by a wall) is chased to the mesh point nearest
    // it within this reach: half a wide road and its kerb.
    static constexpr float OffMeshTargetReach = 12.f;

    bool DebugLog = false;
    ActionType NPCActionType = ActionType::Neutral;
    // Speed fractions for the animation driver (a full wish is a run, more a sprint).
    float WalkSpeed = 0.5f;
    float RunSpeed = 1.f;
    float SprintDurationTime = 2.f;
    float RangeAttackDistance = 15.f;
    float MeleeWeaponDistance = 2.f;
    float MeleeAttackDistance = 3.4f;
    // Attacks every non-friendly target instead of the hostile ones only.
    bool IsManiac = false;
    bool VehiclesAsTargets = false;

    // The parts on the behaviour's template (found among its children when not set).
    engine::Weak<SmartHumanoidAnimationController> AnimationController;
    engine::Weak<SmartHumanoidWeaponController> WeaponController;
    engine::Weak<engine::Collider> AutoAimTrigger;
    engine::Weak<engine::NavMeshAgent> NavMeshAgent;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;

    // Ignored before set-up, for none, a friendly target, the own status or the own body.
    void AddTarget(Game::Character::HitEntity* newTarget, bool toSecondary = false);
    // The player is never lost by leaving the sight sensor.
    void RemoveTarget(Game::Character::HitEntity* oldTarget, bool fromSighnLine);
    void AddPersonalTarget(Game::Character::HitEntity* newTarget);
    // Arms the return to the calm behaviour; every hit restarts the target search countdown.
    void InitBackToDummyLogic();
    // The collision sensors: a contact in that direction this frame.
    void UpdateSensorInfo(HumanoidSensorType sensorType);
    void DropSensorStatus();

    // The twice-a-second decision.
    void SlowUpdate();
    // The nearest valid target of the personal, then the sighted, then the secondary list, and
    // its squared distance; the lists lose their destroyed, dead and gone entries on the way.
    Game::Character::HitEntity* FindNearesEnemyTarget(float& sqrDistance);
    // Whether nothing solid stands between the shooting points.
    bool TargetInSightLine(const Game::Character::HitEntity* target) const;

    bool ChangeOnDummy() const { return changeOnDummy_; }
    float BackToTargetSearching() const { return backToTargetSearching_; }
    ActionState CurrentActionState() const { return currentActionState_; }
    Game::Character::HitEntity* EnemyTarget() const { return enemyTarget_.Get(); }
    bool AttackEnemy() const { return attackEnemy_; }
    bool MoveToDestination() const { return moveToDestination_; }
    float MoveSpeed() const { return moveSpeed_; }
    float AttackDistance() const { return attackDistance_; }
    float StrafeTimer() const { return strafeTimer_; }
    const engine::Vec3& EnemyTargetPosition() const { return enemyTargetPosition_; }
    const Game::Character::AttackState& CurrentAttackState() const { return currentAttackState_; }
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
    using Predicate = std::function<bool(const Game::Character::HitEntity*)>;
    using HitHandle = Game::Character::Multicast<Game::Character::HitEntity*>::Handle;
    using DiedHandle = Game::Character::Multicast<>::Handle;

    bool IsFriendly(const Game::Character::HitEntity* target) const;
    Game::Factions::Relations RelationTo(const Game::Character::HitEntity* target) const;
    void ResetSearchTimer() { backToTargetSearching_ = BackToTargetSearchingTime; }
    void Forget(const Game::Character::HitEntity* target);
    // One pass of the target choice over a list; `replacement` is where the player's current
    // stand-in goes when the player's body is away.
    Game::Character::HitEntity* NearestOf(Targets& list, const Predicate& valid, Targets& replacement,
                                          float& sqrDistance);
    float SqrDistanceTo(const Game::Character::HitEntity& target) const;
    void UpdateEnemyState(Game::Character::HitEntity& target);
    void UpdateEnemyLostState();
    void RunAwayFromTarget(Game::Character::HitEntity& target);
    void SearchForTarget();
    void SwitchOnComfortWeapon(float rangeToClosestTarget);
    bool ChangeWeaponType(Game::Weapons::WeaponArchetype archetype, const std::function<void()>& actionIfSuccess);
    void UseMeleeDistance();
    void UpdateAttack(float dt);
    void ProceedMove(float dt);
    engine::Vec3 SmoothedDirection(const engine::Vec3& direction);
    engine::Vec3 CalculateMoveVectorWithObstaclesAvoid(const engine::Vec3& currentMoveVector, bool resetEvade,
                                                       float evadeTime, float dt);
    void DropGunOnDeath();
    void Say(TalkingObject::PhraseType type);
    BaseNPC* Body() const { return CurrentControlledNpc.Get(); }
    bool FollowPath(const engine::Vec3& destination);

    engine::Weak<BaseStatusNPC> currentStatus_;
    Targets personalTargets_;
    Targets targetInSightSensor_;
    Targets secondaryTargetInSightSensor_;
    ActionState currentActionState_ = ActionState::None;
    bool attackEnemy_ = false;
    bool moveToDestination_ = false;
    bool pathFound_ = false;
    engine::Weak<Game::Character::HitEntity> enemyTarget_;
    float rangeToNearestTarget_ = 0.f;
    Game::Character::InputFilter velocityFilter_{10, 1.f};
    float moveSpeed_ = 1.f;
    float smoothedSpeed_ = 0.f;
    SmartHumanoidAnimationController::Input input_;
    double startRunTime_ = 0;
    engine::Vec3 enemyTargetPosition_{0.f};
    float attackDistance_ = 3.4f;
    bool previousAim_ = false;
    double lastAimTime_ = -1e9;
    Game::Character::AttackState currentAttackState_;
    float strafeTimer_ = 0.f;
    float backToTargetSearching_ = 0.f;
    bool changeOnDummy_ = false;
    double searchingStartTime_ = 0;
    bool searching_ = false;
    bool frontBlocked_ = false, rightBlocked_ = false, leftBlocked_ = false;
    engine::Vec3 stashedMoveVector_{0.f};
    float evadeTimer_ = 0.f;
    Predicate targetsToAttackPredicate_;
    Predicate personaltargetsToAttackPredicate_;
    std::optional<SlowUpdateProc> slowUpdateProc_;
    // Far off the movement is handed over as often as the animator reads it; what the decision
    // last asked for, so a change goes at once.
    LocomotionRate locomotionRate_;
    ActionState handedState_ = ActionState::None;
    bool handedMove_ = false;
    HitHandle aggroHandle_ = 0;
    HitHandle resetSearchHandle_ = 0;
    DiedHandle dropGunHandle_ = 0;
};

}  // namespace Game::Enemy
