/*
 * Picks whom a fighter attacks, chases or flees from, and steers its body accordingly. SlowUpdate,
 * paced from FixedUpdate, chooses a target and leaves its verdict in shared members such as
 * attackEnemy_, moveToDestination_ and moveSpeed_. Update reads that verdict every frame to aim
 * and fire, and at the pace locomotionRate_ allows hands a movement record to the animation
 * controller. Targets arrive from hits and from AddTarget into three lists that are searched in
 * order of priority. Init has to bind a body before any of this runs, and DeInit unhooks the
 * events and empties the lists.
 */
#include "combat/SmartHumanoidController.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DriverStatus.h"
#include "combat/FactionsManager.h"
#include "combat/FightStats.h"
#include "combat/RagdollDamageReciever.h"
#include "combat/RagdollStatus.h"
#include "combat/RangedWeapon.h"
#include "combat/SmartHumanoidWeaponController.h"
#include "combat/SpecificNPCLinks.h"
#include "combat/Weapon.h"
#include "core/SectorManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "missions/PickUpManager.h"
#include "player/AnimationController.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerManager.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Game::Enemy {

using Game::Character::HitEntity;
using Game::Character::CharacterController::RangedAttackState;
using Game::Factions::Relations;
using Game::Weapons::RangedWeapon;
using Game::Weapons::WeaponArchetype;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const engine::Vec3 kUp{0.f, 1.f, 0.f};

bool Holds(const std::vector<engine::Weak<HitEntity>>& list, const HitEntity* e) {
    return std::any_of(list.begin(), list.end(), [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e; });
}
void Drop(std::vector<engine::Weak<HitEntity>>& list, const HitEntity* e) {
    std::erase_if(list, [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e; });
}
void DropDestroyed(std::vector<engine::Weak<HitEntity>>& list) {
    std::erase_if(list, [](const engine::Weak<HitEntity>& w) { return !w.Get(); });
}

engine::Vec3 Flat(const engine::Vec3& v) { return {v.x, 0.f, v.z}; }
// Gives the horizontal direction at length 1: (3, 7, 4) becomes (0.6, 0, 0.8). A vector with
// almost no horizontal part gives zero instead of a division by nearly nothing, so callers must
// accept a zero direction.
engine::Vec3 FlatUnit(const engine::Vec3& v) {
    const engine::Vec3 f = Flat(v);
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : engine::Vec3(0.f);
}

engine::Vec3 ShootingPoint(const HitEntity& e) { return e.transform().Position() + e.NPCShootVectorOffset(); }

Game::Character::CharacterController::PlayerManager* Players() {
    return Game::Character::CharacterController::PlayerManager::Instance();
}

// The player's body, its seat or its ragdoll: whatever stands for the player.
bool StandsForPlayer(const HitEntity* e) {
    if (Game::Character::PlayerInteractionsManager::IsPlayer(e)) return true;
    auto* players = Players();
    return players && players->PlayerAsTarget() == e;
}

bool IsVehicleOrDriver(const HitEntity* e) {
    return dynamic_cast<const Game::Vehicle::VehicleStatus*>(e) || dynamic_cast<const DriverStatus*>(e);
}

bool IsRagdollPart(const HitEntity* e) {
    return dynamic_cast<const RagdollDamageReciever*>(e) || dynamic_cast<const RagdollStatus*>(e);
}

}  // namespace

void SmartHumanoidController::Awake() {
    if (!AnimationController) AnimationController = gameObject().GetComponentInChildren<SmartHumanoidAnimationController>(true);
    if (!WeaponController) WeaponController = gameObject().GetComponentInChildren<SmartHumanoidWeaponController>(true);
    if (!NavMeshAgent) NavMeshAgent = gameObject().GetComponentInChildren<engine::NavMeshAgent>(true);
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) {
        // The body's locomotion moves it; the agent only plans and steers.
        agent->updatePosition = false;
        agent->updateRotation = false;
        agent->offMeshReach = OffMeshTargetReach;
        // The agent stays off until Init has a body for it to plan for.
        agent->SetEnabled(false);
    }
    // Wider than the predicate below: someone in the personal list may be attacked even when the
    // factions are merely neutral, since a hit put them there. Friends are still left out.
    personaltargetsToAttackPredicate_ = [this](const HitEntity* t) {
        return t && currentStatus_.Get() && RelationTo(t) != Relations::Friendly;
    };
    // For targets that were only noticed: they must be hostile, unless IsManiac is set, which
    // admits everyone but friends.
    targetsToAttackPredicate_ = [this](const HitEntity* t) {
        if (!t) return false;
        const Relations r = RelationTo(t);
        return r == Relations::Hostile || (IsManiac && r != Relations::Friendly);
    };
    slowUpdateProc_.emplace([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

void SmartHumanoidController::FixedUpdate() {
    if (IsInited && slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

// ---------------------------------------------------------------------------------------------
// Set-up

void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    if (!controlledNPC) return;
    // The body's own links override the action type and sprint time set on this behaviour.
    if (const SpecificNPCLinks* links = controlledNPC->SpecificNpcLinks.Get()) {
        NPCActionType = links->SmartActionType;
        SprintDurationTime = links->SmartSprintTime;
    }
    currentStatus_ = controlledNPC->StatusNpc.Get();
    if (BaseStatusNPC* status = currentStatus_.Get()) {
        // Both handlers capture this, so their handles are kept for DeInit. A handler left behind
        // would go on feeding this behaviour hits and deaths of a body it no longer controls.
        aggroHandle_ = status->OnHitEvent.Add([this](HitEntity* disturber) { AddPersonalTarget(disturber); });
        dropGunHandle_ = status->DiedEvent.Add([this] { DropGunOnDeath(); });
    }
    ++FightStats::Fighters;
    currentActionState_ = ActionState::None;
    // Rate, filter and eased speed start afresh, so the movement of a former body does not bleed
    // into this one.
    locomotionRate_.Reset();
    velocityFilter_ = Game::Character::InputFilter{10, 1.f};
    smoothedSpeed_ = 0.f;
    moveSpeed_ = RunSpeed;
    if (SmartHumanoidAnimationController* anim = AnimationController.Get()) anim->Init(controlledNPC);
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->Init(controlledNPC);
    attackDistance_ = MeleeAttackDistance;
    SwitchOnComfortWeapon(RangeAttackDistance);
    if (engine::Collider* aim = AutoAimTrigger.Get()) aim->SetEnabled(true);
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->SetEnabled(true);
    // With several ranged weapons in the list, the last one sets the distance.
    if (const SmartHumanoidWeaponController* weapons = WeaponController.Get())
        for (const auto& w : weapons->Weapons)
            if (const auto* ranged = dynamic_cast<const RangedWeapon*>(w.Get()))
                RangeAttackDistance = ranged->RangedFireDistanceNPC;
}

void SmartHumanoidController::DeInit() {
    // Handlers come off before currentStatus_ is reset, as the handle is the way to their events.
    // The search handler exists only if InitBackToDummyLogic ran, hence the test of
    // changeOnDummy_.
    if (BaseStatusNPC* status = currentStatus_.Get()) {
        if (changeOnDummy_) status->OnHitEvent.Remove(resetSearchHandle_);
        status->OnHitEvent.Remove(aggroHandle_);
        status->DiedEvent.Remove(dropGunHandle_);
    }
    changeOnDummy_ = false;
    backToTargetSearching_ = 0.f;
    searching_ = false;
    currentStatus_.Reset();
    previousAim_ = false;
    stashedMoveVector_ = engine::Vec3(0.f);
    evadeTimer_ = 0.f;
    strafeTimer_ = 0.f;
    personalTargets_.clear();
    targetInSightSensor_.clear();
    secondaryTargetInSightSensor_.clear();
    enemyTarget_.Reset();
    attackEnemy_ = moveToDestination_ = pathFound_ = false;
    currentActionState_ = ActionState::None;
    currentAttackState_.Clear();
    if (SmartHumanoidAnimationController* anim = AnimationController.Get()) anim->DeInit();
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->DeInit();
    if (engine::Collider* aim = AutoAimTrigger.Get()) aim->SetEnabled(false);
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) {
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    // The base is taken down last, the reverse of Init, where it is set up first.
    BaseControllerNPC::DeInit();
}

// ---------------------------------------------------------------------------------------------
// Targets

Relations SmartHumanoidController::RelationTo(const HitEntity* target) const {
    const BaseStatusNPC* status = currentStatus_.Get();
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    // With nothing to compare, the answer is Neutral. Without a factions manager, then, nobody
    // counts as a friend, and noticed targets are attacked only by a maniac, while personal ones
    // still are.
    if (!status || !factions || !target) return Relations::Neutral;
    return factions->GetRelations(status->Faction, target->Faction);
}

bool SmartHumanoidController::IsFriendly(const HitEntity* target) const {
    return currentStatus_.Get() && RelationTo(target) == Relations::Friendly;
}

// Keeps out friends, the fighter's own status and whatever hangs below its body, and enters a
// target once per list. NearestOf relies on this and does not test for the fighter itself.
void SmartHumanoidController::AddTarget(HitEntity* newTarget, bool toSecondary) {
    if (!IsInited || !newTarget || IsFriendly(newTarget)) return;
    if (newTarget == currentStatus_.Get()) return;
    if (BaseNPC* body = Body())
        if (newTarget->transform().IsChildOf(body->transform())) return;
    Targets& list = toSecondary ? secondaryTargetInSightSensor_ : targetInSightSensor_;
    if (!Holds(list, newTarget)) list.emplace_back(newTarget);
}

void SmartHumanoidController::RemoveTarget(HitEntity* oldTarget, bool fromSighnLine) {
    if (!IsInited || !oldTarget) return;
    // Losing sight of the player does not remove it; it leaves the lists by other ways, such as
    // death or a call without this flag.
    if (fromSighnLine && oldTarget->gameObject().CompareTag("Player")) return;
    // A fleeing fighter keeps its target in the main list even when it leaves the sensor.
    // Otherwise the flight would end as soon as some distance was gained. The personal list is not
    // touched here at all.
    if (currentActionState_ != ActionState::RunOut) Drop(targetInSightSensor_, oldTarget);
    Drop(secondaryTargetInSightSensor_, oldTarget);
}

// The attacker enters two lists: the personal one, searched first and open to neutrals, and the
// main sight list. Forget clears both.
void SmartHumanoidController::AddPersonalTarget(HitEntity* newTarget) {
    if (!IsInited || !newTarget || IsFriendly(newTarget)) return;
    if (!Holds(personalTargets_, newTarget)) personalTargets_.emplace_back(newTarget);
    AddTarget(newTarget, false);
}

void SmartHumanoidController::Forget(const HitEntity* target) {
    Drop(personalTargets_, target);
    Drop(targetInSightSensor_, target);
    Drop(secondaryTargetInSightSensor_, target);
}

void SmartHumanoidController::InitBackToDummyLogic() {
    // A second call must not register again: it would overwrite resetSearchHandle_, and DeInit
    // could then remove just one of the two handlers.
    if (!IsInited || changeOnDummy_) return;
    if (BaseStatusNPC* status = currentStatus_.Get())
        resetSearchHandle_ = status->OnHitEvent.Add([this](HitEntity*) { ResetSearchTimer(); });
    changeOnDummy_ = true;
    // Started at its full length, so a fighter that has not met anyone yet waits this long before
    // its search begins.
    backToTargetSearching_ = BackToTargetSearchingTime;
}

float SmartHumanoidController::SqrDistanceTo(const HitEntity& target) const {
    const BaseNPC* body = Body();
    const engine::Vec3 from = body ? body->transform().Position() : transform().Position();
    const engine::Collider* main = target.MainCollider.Get();
    // Measures to the nearest point of the collider's bounds, so a long vehicle is as near as its
    // hull, not its pivot. A nearest point 3 to the side and 4 ahead gives 25; standing inside the
    // bounds gives 0.
    const engine::Vec3 to = main ? main->GetBounds().ClosestPoint(from) : target.transform().Position();
    const engine::Vec3 d = to - from;
    return glm::dot(d, d);
}

HitEntity* SmartHumanoidController::NearestOf(Targets& list, const Predicate& valid, Targets& replacement,
                                              float& sqrDistance) {
    HitEntity* best = nullptr;
    const Targets snapshot = list;
    for (const auto& handle : snapshot) {
        HitEntity* t = handle.Get();
        if (!t || !valid(t)) continue;
        if (!t->gameObject().ActiveInHierarchy()) {
            if (StandsForPlayer(t)) {
                auto* players = Players();
                // Getting into or out of a vehicle: the player stays where it is in the lists.
                if (players && players->IsGettingInOrOut()) continue;
                HitEntity* standIn = players ? players->PlayerAsTarget() : nullptr;
                if (standIn && standIn != t && !Holds(replacement, standIn)) replacement.emplace_back(standIn);
            }
            Forget(t);
            continue;
        }
        if (t->Dead) {
            Forget(t);
            continue;
        }
        const float d = SqrDistanceTo(*t);
        // Strictly nearer wins, so of two equally distant targets the earlier entry stays. When
        // nothing is found, sqrDistance keeps the value it came with.
        if (d < sqrDistance) {
            sqrDistance = d;
            best = t;
        }
    }
    return best;
}

HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& sqrDistance) {
    // Infinity survives to the caller when no target is found, and SlowUpdate stores it as the
    // range.
    sqrDistance = kInfinity;
    for (Targets* list : {&personalTargets_, &targetInSightSensor_, &secondaryTargetInSightSensor_})
        DropDestroyed(*list);
    if (personalTargets_.empty() && targetInSightSensor_.empty() && secondaryTargetInSightSensor_.empty())
        return nullptr;
    // Lists rank before distance: a personal target 30 away is taken over a noticed hostile 5
    // away, because the later lists are searched only when the earlier ones yield nobody.
    HitEntity* best = NearestOf(personalTargets_, personaltargetsToAttackPredicate_, personalTargets_, sqrDistance);
    if (!best) best = NearestOf(targetInSightSensor_, targetsToAttackPredicate_, targetInSightSensor_, sqrDistance);
    if (!best)
        best = NearestOf(secondaryTargetInSightSensor_, targetsToAttackPredicate_, secondaryTargetInSightSensor_,
                         sqrDistance);
    // A driver behind armour cannot be hit: the vehicle is the target.
    if (auto* driver = dynamic_cast<DriverStatus*>(best); driver && driver->InArmoredVehicle)
        if (auto* vehicle = driver->gameObject().GetComponentInParent<Game::Vehicle::VehicleStatus>()) best = vehicle;
    if (best && DebugLog) engine::Log::Info("{} target {}", gameObject().Name(), best->gameObject().Name());
    return best;
}

bool SmartHumanoidController::TargetInSightLine(const HitEntity* target) const {
    const BaseStatusNPC* status = currentStatus_.Get();
    if (!target || !status) return false;
    uint32_t mask = 0;
    if (const SmartHumanoidAnimationController* anim = AnimationController.Get()) mask = anim->GroundLayerMask;
    if (mask == 0)
        if (const SmartHumanoidAnimationController* anim = AnimationController.Get())
            if (const auto* c = anim->Locomotion()) mask = c->advancedSettings.GroundLayerMask;
    // Vehicles do not hide a vehicle or its driver, nor small props a lying body.
    if (IsVehicleOrDriver(target)) mask &= ~engine::Layers::Bit(engine::PhysicsLayer::BigDynamic);
    if (IsRagdollPart(target)) mask &= ~engine::Layers::Bit(engine::PhysicsLayer::SmallDynamic);
    // The line runs between the two shooting points rather than the feet, so low ground in between
    // does not count as cover, and triggers do not block it.
    return !engine::Physics::Linecast(ShootingPoint(*status), ShootingPoint(*target), nullptr, mask,
                                      engine::QueryTriggerInteraction::Ignore);
}

// ---------------------------------------------------------------------------------------------
// The decision

void SmartHumanoidController::SlowUpdate() {
    if (!IsInited) return;
    // Each pass starts from no attack and no move. A branch that sets neither leaves the fighter
    // standing, so nothing from the previous pass can linger.
    float sqr = kInfinity;
    HitEntity* target = FindNearesEnemyTarget(sqr);
    rangeToNearestTarget_ = sqr;
    enemyTarget_ = target;
    attackEnemy_ = false;
    moveToDestination_ = false;
    if (target) {
        backToTargetSearching_ = BackToTargetSearchingTime;
        // A new target ends a search: a later loss starts its own.
        searching_ = false;
        switch (NPCActionType) {
            case ActionType::Agressive:
                UpdateEnemyState(*target);
                break;
            case ActionType::Neutral: {
                const BaseStatusNPC* status = currentStatus_.Get();
                // If Max is 100 and NeutralFleeHealth is 0.3, it fights at 31 and runs at 30. A
                // missing status also means running.
                if (status && status->Health.Current > status->Health.Max * NeutralFleeHealth)
                    UpdateEnemyState(*target);
                else
                    RunAwayFromTarget(*target);
                break;
            }
            case ActionType::Coward:
                RunAwayFromTarget(*target);
                break;
        }
        return;
    }
    // The search begins only after the countdown below has run out with no target, and only for
    // fighters that had InitBackToDummyLogic called.
    if (changeOnDummy_ && backToTargetSearching_ <= 0.f) {
        SearchForTarget();
        // The quiet behaviour took over: this one is back in its pool.
        if (!IsInited) return;
    } else if (backToTargetSearching_ > 0.f) {
        // Counted in the slow clock's own steps, since this code does not run every frame.
        backToTargetSearching_ -= slowUpdateProc_ ? slowUpdateProc_->DeltaTime() : SlowUpdatePeriod;
    }
    // A fighter that was in combat first goes to where it last saw its enemy; one that was fleeing
    // drops straight back to None.
    if (currentActionState_ == ActionState::Enemy)
        UpdateEnemyLostState();
    else
        currentActionState_ = ActionState::None;
}

bool SmartHumanoidController::FollowPath(const engine::Vec3& destination) {
    engine::NavMeshAgent* agent = NavMeshAgent.Get();
    pathFound_ = false;
    if (!agent || !agent->IsActiveAndEnabled()) return false;
    // ProceedMove stops the agent whenever the fighter stands, so a new route lifts that stop
    // first.
    agent->SetIsStopped(false);
    // True needs both an accepted destination and a path in hand. On false the caller leaves the
    // move flag off, and the next slow pass asks again.
    pathFound_ = agent->SetDestination(destination) && agent->HasPath();
    return pathFound_;
}

// Works in a fixed order: ground point and height, reach, route, weapon, then the attack test.
// Each step uses what the earlier ones settled.
void SmartHumanoidController::UpdateEnemyState(HitEntity& target) {
    const engine::Vec3 targetPos = target.transform().Position();
    uint32_t ground = 0;
    if (const SmartHumanoidAnimationController* anim = AnimationController.Get()) {
        ground = anim->GroundLayerMask;
        if (!ground)
            if (const auto* c = anim->Locomotion()) ground = c->advancedSettings.GroundLayerMask;
    }
    engine::RaycastHit hit;
    // Over water or nothing the target's own position stands for its ground point.
    enemyTargetPosition_ = targetPos;
    // The ray starts a hair above the target's origin, so an origin lying exactly on the ground
    // still finds that ground below it.
    if (ground && engine::Physics::Raycast(targetPos + kUp * 0.01f, -kUp, &hit, kInfinity, ground,
                                           engine::QueryTriggerInteraction::Ignore))
        enemyTargetPosition_ = hit.point;
    const float height = targetPos.y - enemyTargetPosition_.y;
    // The height is squared, so FlyingCheckHigh is compared with a square: a value of 9 means
    // flying from 3 units up.
    const bool flying = height * height >= FlyingCheckHigh;

    const SmartHumanoidWeaponController* weapons = WeaponController.Get();
    // Set again on each pass, as the air factor must go once the target lands. A reach of 20 with
    // a factor of 1.5 is 30 against a flyer and 20 again afterwards.
    if (weapons && weapons->CurrentArchetype() == WeaponArchetype::Ranged)
        attackDistance_ = RangeAttackDistance * (flying ? AirAttackDistanceCounter : 1.f);
    // A flyer higher than the weapon's reach is not followed, since standing beneath it would
    // still not bring it into range.
    if (FollowPath(enemyTargetPosition_) && (!flying || height <= attackDistance_)) {
        moveToDestination_ = true;
        moveSpeed_ = RunSpeed;
    }
    // Has to come before the attack test, because changing the weapon also changes
    // attackDistance_. The root is taken as the weapon limits are plain lengths.
    SwitchOnComfortWeapon(std::sqrt(SqrDistanceTo(target)));
    const float sqr = SqrDistanceTo(target);
    if (sqr <= attackDistance_ * attackDistance_ && TargetInSightLine(&target)) {
        const engine::NavMeshAgent* agent = NavMeshAgent.Get();
        // The path's own end: short of the target when that is off the mesh.
        const bool straight = !agent || !agent->HasPath() ||
                              glm::length(agent->SteeringTarget() - agent->Path().corners.back()) < TargetCornersError;
        // On the ground an attack also needs the agent to be on the last leg of its path, with no
        // corner left to round. A flyer is exempt, as the path ends on the ground below it.
        attackEnemy_ = flying || straight;
        // Stops 2 units inside the reach, so a target stepping back is not out of range at once.
        // With a reach of 20 it may attack from 20 but keeps closing in until 18.
        const float follow = attackDistance_ - 2.f;
        if (attackEnemy_ && sqr <= follow * follow) moveToDestination_ = false;
        Say(TalkingObject::PhraseType::Attack);
    } else {
        Say(TalkingObject::PhraseType::Alarm);
    }
    currentActionState_ = ActionState::Enemy;
}

void SmartHumanoidController::UpdateEnemyLostState() {
    const BaseNPC* body = Body();
    // enemyTargetPosition_ still holds the last ground point, as losing a target does not clear
    // it. Height is ignored, so arriving within 1 unit on the plan counts as there. Arrival or a
    // missing path ends in None, and the next pass does not come back here.
    if (body && glm::length(Flat(enemyTargetPosition_ - body->transform().Position())) > 1.f &&
        FollowPath(enemyTargetPosition_)) {
        moveToDestination_ = true;
        moveSpeed_ = RunSpeed;
        return;
    }
    currentActionState_ = ActionState::None;
}

void SmartHumanoidController::RunAwayFromTarget(HitEntity& target) {
    if (DebugLog) engine::Log::Info("Run Away");
    const double now = engine::Time::Now();
    // Runs on entry into the flight only. Repeated on each pass, it would restart the sprint
    // clock, so the sprint would never end, and count one flight many times.
    if (currentActionState_ != ActionState::RunOut) {
        startRunTime_ = now;
        ++FightStats::Flights;
        Say(TalkingObject::PhraseType::RunOut);
    }
    const BaseNPC* body = Body();
    const SectorManager* sectors = SectorManager::TryInstance();
    // Without a sector manager or a body the place counts as active, and the flight goes on.
    const bool inside = !sectors || !body || sectors->IsInActiveSector(body->transform().Position());
    if (inside) {
        attackEnemy_ = false;
        previousAim_ = false;
        // No route is planned for a flight: ProceedMove steers straight away from the target in
        // this state.
        moveToDestination_ = true;
        // With a SprintDurationTime of 5 the first five seconds are run at RunSpeed times
        // RunOutSpeedCounter, the rest at plain RunSpeed.
        moveSpeed_ = now - startRunTime_ < SprintDurationTime ? RunSpeed * RunOutSpeedCounter : RunSpeed;
        currentActionState_ = ActionState::RunOut;
        return;
    }
    // Out of the active world the chase is over: forgotten from every list, or the next choice
    // would pick it again from the personal ones.
    Forget(&target);
    IsManiac = false;
    moveSpeed_ = WalkSpeed;
}

void SmartHumanoidController::SearchForTarget() {
    BaseNPC* body = Body();
    if (!body) return;
    const double now = engine::Time::Now();
    // The first pass only starts the clock. The change to the quiet controller comes once
    // BackToDummyTime has passed without SlowUpdate finding a target, which clears searching_.
    if (!searching_) {
        searching_ = true;
        searchingStartTime_ = now;
    } else if (now - searchingStartTime_ >= BackToDummyTime) {
        searching_ = false;
        ++FightStats::Calmed;
        // Tears this behaviour down: nothing of it may be touched afterwards.
        body->ChangeController(body->QuietControllerType);
        return;
    }
    // A new spot at most 1 unit away on each axis every pass, so the fighter shuffles about while
    // it waits. If no path is found it simply stands until the next pass.
    const engine::Vec3 wander{engine::Random::Range(-1.f, 1.f), 0.f, engine::Random::Range(-1.f, 1.f)};
    if (FollowPath(body->transform().Position() + wander)) {
        moveToDestination_ = true;
        moveSpeed_ = WalkSpeed;
    }
}

void SmartHumanoidController::Say(TalkingObject::PhraseType type) {
    if (BaseNPC* body = Body()) body->TryTalk(type);
}

// ---------------------------------------------------------------------------------------------
// Weapons

bool SmartHumanoidController::ChangeWeaponType(WeaponArchetype archetype, const std::function<void()>& actionIfSuccess) {
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    if (!weapons || !weapons->ActivateWeaponByType(archetype)) return false;
    // Called only once the weapon is really in hand. A fighter with no ranged weapon to activate
    // thus keeps its melee reach instead of stopping far off.
    if (actionIfSuccess) actionIfSuccess();
    return true;
}

void SmartHumanoidController::UseMeleeDistance() {
    attackDistance_ = MeleeAttackDistance;
    // Lingering aim is dropped along with the distance, or UpdateAttack would raise the aim again
    // with a melee weapon in hand.
    previousAim_ = false;
    currentAttackState_.Aim = false;
}

void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
    const SmartHumanoidWeaponController* weapons = WeaponController.Get();
    if (!weapons) return;
    const WeaponArchetype current = weapons->CurrentArchetype();
    // With limits of 3 and 20, a range of 10 asks for the ranged weapon and 2 for melee. At 25, or
    // at exactly 3, the current weapon stays.
    if (range > MeleeWeaponDistance && range < RangeAttackDistance) {
        if (current != WeaponArchetype::Ranged)
            ChangeWeaponType(WeaponArchetype::Ranged, [this] { attackDistance_ = RangeAttackDistance; });
    } else if (range < MeleeWeaponDistance) {
        if (current != WeaponArchetype::Melee) ChangeWeaponType(WeaponArchetype::Melee, [this] { UseMeleeDistance(); });
    }
}

void SmartHumanoidController::UpdateAttack(float) {
    const double now = engine::Time::Now();
    // Aiming lingers a while after the last shot.
    if (currentAttackState_.Aim) {
        previousAim_ = true;
        lastAimTime_ = now;
    } else if (previousAim_) {
        // With an AimDelay of 2 and the last aim at 10 s, aiming is still forced at 11.9 s and
        // ends at 12 s. Update fetches a new state each frame, so the forced flag does not renew
        // lastAimTime_ by itself.
        if (now - lastAimTime_ < AimDelay)
            currentAttackState_.Aim = true;
        else
            previousAim_ = false;
    }
    // A friend in the line of fire starts a sidestep, which ProceedMove carries out for
    // StrafeTime.
    if (currentAttackState_.RangedAttackState == RangedAttackState::ShootInFriendly) strafeTimer_ = StrafeTime;
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    if (!weapons) return;
    // The switch comes before the attack, so a ranged weapon that has run dry gives way to melee
    // within the same frame.
    if (weapons->CurrentArchetype() == WeaponArchetype::Ranged && !weapons->CheckCurrentWeaponAmmoExist())
        ChangeWeaponType(WeaponArchetype::Melee, [this] { UseMeleeDistance(); });
    if (currentAttackState_.CanAttack) weapons->Attack(enemyTarget_.Get());
}

void SmartHumanoidController::DropGunOnDeath() {
    const SmartHumanoidWeaponController* weapons = WeaponController.Get();
    const BaseNPC* body = Body();
    // Only the weapon in hand counts: a fighter that dies holding a melee weapon drops no
    // ammunition.
    const auto* ranged = weapons ? dynamic_cast<const RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
    if (!ranged || !body) return;
    // One unit to the body's left, so the pickup does not lie inside it.
    const engine::Vec3 at = body->transform().Position() - body->transform().Right();
    // A scene without ammunition pickups loses the drop, not the rest of the death.
    try {
        if (auto* pickups = Game::PickUps::PickUpManager::Instance()) pickups->GenerateBulletsOnPoint(at, ranged->AmmoType);
    } catch (const std::exception& e) {
        engine::Log::Warning("{}", e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType sensorType) {
    // Sensors only raise flags. They add up until ProceedMove has used them and lowers them again,
    // so contacts between two moves are not lost.
    switch (sensorType) {
        case HumanoidSensorType::Front:
            frontBlocked_ = true;
            break;
        case HumanoidSensorType::Right:
            rightBlocked_ = true;
            break;
        case HumanoidSensorType::Left:
            leftBlocked_ = true;
            break;
    }
}

void SmartHumanoidController::DropSensorStatus() { frontBlocked_ = rightBlocked_ = leftBlocked_ = false; }

engine::Vec3 SmartHumanoidController::SmoothedDirection(const engine::Vec3& direction) {
    // The filter works on two components, so z travels as y and is put back below. Averaging
    // softens sharp turns of the path; directions that cancel out give zero, and with it no
    // movement for that step.
    velocityFilter_.AddSample({direction.x, direction.z});
    const engine::Vec2 mean = velocityFilter_.GetValue();
    return FlatUnit({mean.x, 0.f, mean.y});
}

engine::Vec3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(const engine::Vec3& currentMoveVector,
                                                                           bool resetEvade, float evadeTime,
                                                                           float dt) {
    // A detour once chosen is held for its whole time, even when the sensor ahead is clear again.
    // Without that the body would turn back into the obstacle at once and jitter.
    if (evadeTimer_ > 0.f) {
        if (resetEvade) {
            evadeTimer_ -= dt;
            if (evadeTimer_ <= 0.f) {
                evadeTimer_ = 0.f;
                // Clearing the stash lets this same call fall through to the sensors and pick a
                // new detour if the way is still blocked.
                stashedMoveVector_ = engine::Vec3(0.f);
            }
        }
        if (glm::length(stashedMoveVector_) > 0.f) return stashedMoveVector_;
    }
    const BaseNPC* body = Body();
    if (!frontBlocked_ || !body) return currentMoveVector;
    const engine::Vec3 right = FlatUnit(body->transform().Right());
    // Turns right unless only the right is blocked. Heading (0, 0, 1) with right at (1, 0, 0)
    // becomes about (0.71, 0, 0.71), a diagonal of 45 degrees.
    const engine::Vec3 turned = (leftBlocked_ || !rightBlocked_) ? currentMoveVector + right : currentMoveVector - right;
    stashedMoveVector_ = FlatUnit(turned);
    evadeTimer_ = evadeTime;
    return stashedMoveVector_;
}

void SmartHumanoidController::ProceedMove(float dt) {
    BaseNPC* body = Body();
    SmartHumanoidAnimationController* anim = AnimationController.Get();
    if (!body) return;
    const engine::Vec3 pos = body->transform().Position();
    const engine::Vec3 look = kUp * TargetHeightOffset;
    engine::NavMeshAgent* agent = NavMeshAgent.Get();
    HitEntity* target = enemyTarget_.Get();
    engine::Vec3 direction{0.f};
    engine::Vec3 lookPos = pos + body->transform().Forward() + look;
    float speed = moveSpeed_;
    // Flight comes first because it also sets moveToDestination_ and would otherwise follow
    // whatever path the agent still holds.
    if (currentActionState_ == ActionState::RunOut && target) {
        direction = SmoothedDirection(FlatUnit(pos - target->transform().Position()));
        direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, RunOutEvadeTime, dt);
        lookPos = pos + direction + look;
    } else if (moveToDestination_ && agent && agent->HasPath()) {
        direction = SmoothedDirection(FlatUnit(agent->SteeringTarget() - pos));
        // While attacking, the detour is skipped, so the body keeps to its path instead of
        // swinging away from the target.
        if (!attackEnemy_) direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, EvadeTime, dt);
        lookPos = pos + direction + look;
    } else if (moveToDestination_) {
        // It wants to move but has no path, so it waits instead of walking on in a stale
        // direction.
        speed = 0.f;
    } else {
        if (agent && agent->IsActiveAndEnabled()) agent->Stop();
        lookPos = enemyTargetPosition_ + look;
        if (target) {
            // Turn in place towards it.
            direction = FlatUnit(target->transform().Position() - pos);
            // CamMove is direction times speed, so a speed of 0 would erase the direction as well.
            // This tiny value keeps it for the turn.
            speed = 0.01f;
        } else {
            speed = 0.f;
        }
    }
    float sideways = 0.f;
    // The sidestep overrides the direction and speed chosen above but keeps the eyes on the
    // target's shooting point, so the body moves across the line of fire while still facing the
    // enemy.
    if (strafeTimer_ > 0.f) {
        strafeTimer_ -= dt;
        sideways = 1.f;
        direction = FlatUnit(body->transform().Right());
        speed = WalkSpeed;
        if (target) lookPos = ShootingPoint(*target);
    }
    const float eased = strafeTimer_ > 0.f ? 0.f : speed;
    // Covers a share of the gap per step: from 0 towards 4, with LerpMult 5 and a dt of 0.02, the
    // share is 0.1 and the result 0.4. The clamp keeps a long step from shooting past the goal.
    smoothedSpeed_ += (eased - smoothedSpeed_) * std::clamp(LerpMult * dt, 0.f, 1.f);
    input_.CamMove = direction * speed;
    input_.InputMove = {sideways, smoothedSpeed_, 0.f};
    input_.LookPos = lookPos;
    input_.SmoothAimRotation = true;
    input_.AimTurn = true;
    input_.AttackState = currentAttackState_;
    input_.StepTime = locomotionRate_.StepTime();
    if (anim) anim->Move(input_);
    // Lowered last, after the detour has read them; an obstacle still touching a sensor raises its
    // flag again before it is needed.
    DropSensorStatus();
}

void SmartHumanoidController::Update() {
    if (!IsInited) return;
    if (const SmartHumanoidAnimationController* anim = AnimationController.Get(); anim && anim->CantMove()) return;
    // Written only when it strayed: every write marks the subtree below as moved.
    engine::Transform& own = transform();
    if (own.LocalPosition() != engine::Vec3(0.f) || own.LocalRotation() != engine::Quat(1.f, 0.f, 0.f, 0.f))
        own.SetLocalPositionAndRotation(engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // Taken every frame, even when the move below is skipped, so a lower locomotion rate does not
    // slow down aiming and firing.
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get())
        currentAttackState_ = weapons->UpdateAttackState(attackEnemy_);
    else
        currentAttackState_.Clear();
    UpdateAttack(dt);
    // Fighting, strafing, off the ground or on a new decision it moves every frame.
    const SmartHumanoidAnimationController* anim = AnimationController.Get();
    const auto* locomotion = anim ? anim->Locomotion() : nullptr;
    const BaseNPC* body = Body();
    const bool now = attackEnemy_ || currentAttackState_.Aim || strafeTimer_ > 0.f || !locomotion ||
                     !locomotion->OnGround() || currentActionState_ != handedState_ ||
                     moveToDestination_ != handedMove_;
    // On a skipped frame the blocked flags stay raised, so the next move still learns of contacts
    // made in between.
    if (!locomotionRate_.Due(anim ? anim->BodyAnimator() : nullptr,
                             body ? body->transform().Position() : transform().Position(), now))
        return;
    // Recorded only when a move is really handed over. A changed decision thus forces one
    // immediate move and then lets the slower rate return.
    handedState_ = currentActionState_;
    handedMove_ = moveToDestination_;
    const float step = locomotionRate_.StepTime();
    // A step gathered over several frames also runs down the evade and strafe timers by that much,
    // so both last equally long at any rate. Zero stands for the frame's own time.
    ProceedMove(step > 0.f ? step : dt);
}

}  // namespace Game::Enemy
