/*
 * Switches one object between robot and car with routines that wait while a transformation model
 * plays. Transform picks the direction from currentForm and starts ToCar or ToRobot; FixedUpdate
 * grows the collider during folding, and transformating_ blocks a second start until the routine
 * ends. While folded, the robot is a child of its car, and LeaveCar undoes that for both ToRobot
 * and ResetToRobotForm. Init must run first, because it stores the collider's full size and the
 * body and health references that the later steps use.
 */
#include "vehicles/Transformer.h"

#include "combat/BaseControllerNPC.h"
#include "combat/BaseNPC.h"
#include "combat/SmartHumanoidController.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "player/HitEntity.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>

using engine::Vec3;

namespace {

// Acts on whichever controller the NPC has at the moment, so a robot without a BaseNPC or a
// current controller is left as it is.
void SetBehaviourEnabled(engine::GameObject& robot, bool enabled) {
    if (auto* npc = robot.GetComponent<Game::Enemy::BaseNPC>())
        if (Game::Enemy::BaseControllerNPC* c = npc->CurrentController()) c->SetEnabled(enabled);
}

void Sound(const Vec3& at, Game::GlobalComponent::TypeOfSound type) {
    if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, type);
}

}  // namespace

void Transformer::Init(TransformerForm form) {
    // A second pass would read the collider after it was set to zero size and store that as the
    // car's size, leaving nothing to grow or to test space with.
    if (inited_) return;
    if (DebugLog) engine::Log::Info("Заинициэйтился");
    if (engine::GameObject* m = robotModel.Get()) m->SetActive(true);
    currentForm = form;
    rb_ = GetComponent<engine::Rigidbody>();
    owner_ = GetComponent<Game::Character::HitEntity>();
    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(false);
    if (engine::BoxCollider* c = transformationCollider.Get()) {
        // Size and centre are read before the collider is collapsed; FixedUpdate and
        // EnoughSpaceForCar work from these copies.
        trColSize_ = c->Size();
        trColCenter_ = c->Center();
        c->SetSize(Vec3(0.f));
        c->gameObject().SetActive(false);
    }
    inited_ = true;
}

// Stopping the routine skips its last steps, so the flag, the collider and the transformation
// model are put back here. Clearing inited_ lets the next Init run in full when the robot is used
// again.
void Transformer::DeInit() {
    if (IsRunning(routine_)) StopRoutine(routine_);
    routine_ = {};
    transformating_ = false;
    if (engine::BoxCollider* c = transformationCollider.Get()) c->gameObject().SetActive(false);
    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(false);
    inited_ = false;
}

void Transformer::FixedUpdate() {
    if (!transformating_ || currentForm != TransformerForm::Robot) return;
    engine::BoxCollider* c = transformationCollider.Get();
    // During the T-pose wait the collider's object is still inactive, and transformationStartTime_
    // is not yet set for this fold, so growth waits for both.
    if (!c || !c->gameObject().ActiveSelf()) return;
    // The fraction of the transformation already played: 1.77 s into the default 3.54 s gives 0.5,
    // so the box has half its size and its centre is half way out. The clamp holds it at full size
    // if a step comes late.
    const float t = std::clamp(static_cast<float>((engine::Time::Now() - transformationStartTime_) / timeToTransformation),
                               0.f, 1.f);
    c->SetSize(trColSize_ * t);
    c->SetCenter(trColCenter_ * t);
}

// Turns carOffset by the robot's axes without applying its scale. With an offset of (0, 0, 2) and
// a robot whose forward is (1, 0, 0), the result is (2, 0, 0).
Vec3 Transformer::CarOffsetWorld() const {
    const engine::Transform& t = transform();
    return t.Right() * carOffset.x + t.Up() * carOffset.y + t.Forward() * carOffset.z;
}

// Tests the full-grown box, since the live collider is collapsed at this point. Terrain is taken
// out of the mask, and colliders under this object are ignored, so neither the ground nor the
// robot's own parts block the fold. Without a collider there is nothing to test and the answer is
// yes.
bool Transformer::EnoughSpaceForCar() const {
    if (currentForm != TransformerForm::Robot) return true;
    const engine::BoxCollider* c = transformationCollider.Get();
    if (!c) return true;
    const engine::Transform& ct = c->transform();
    const uint32_t mask = SpaceCheckMask & ~engine::Layers::Bit(engine::PhysicsLayer::Terrain);
    // The box's centre turns with the collider's object, as the box itself does.
    const Vec3 centre = ct.TransformPoint(trColCenter_);
    // OverlapBox takes half extents: a stored size of (2, 1.5, 4) at scale 1 gives (1, 0.75, 2).
    const Vec3 half = ct.LocalScale() * trColSize_ * 0.5f;
    for (engine::Collider* other :
         engine::Physics::OverlapBox(centre, half, ct.Rotation(), mask, engine::QueryTriggerInteraction::Ignore))
        if (!other->transform().IsChildOf(transform())) return false;
    return true;
}

// Casts a ray 4 units straight up from 0.2 above the spot where LeaveCar will put the robot, found
// by taking the offset away from the parent car's position. A robot without a parent counts as
// having room.
bool Transformer::EnoughSpaceForRobot() const {
    if (currentForm != TransformerForm::Car) return true;
    const engine::Transform* parent = transform().Parent();
    if (!parent) return true;
    const Vec3 from = parent->Position() - CarOffsetWorld() + Vec3(0.f, 0.2f, 0.f);
    return !engine::Physics::Raycast(from, Vec3(0.f, 1.f, 0.f), nullptr, 4.f, SpaceCheckMask,
                                     engine::QueryTriggerInteraction::Ignore);
}

void Transformer::Transform(engine::GameObject* existingCar, Game::Character::HitEntity* target) {
    const double now = engine::Time::Now();
    // A call refused here makes no sound and does not move the cooldown. With a cooldown of 1, a
    // try at 10.0 refuses 10.5 and lets 11.0 through; a try that fails for lack of space still
    // uses up the cooldown.
    if (transformationTryTime_ + transformationTryCD > now || transformating_) return;
    transformationTryTime_ = now;
    bool started = false;
    if (currentForm == TransformerForm::Robot) {
        if (EnoughSpaceForCar()) {
            routine_ = StartRoutine(ToCar());
            started = true;
        }
    } else if (EnoughSpaceForRobot()) {
        routine_ = StartRoutine(ToRobot(existingCar, target));
        started = true;
    }
    Sound(transform().Position(), started ? Game::GlobalComponent::TypeOfSound::TransformationMain
                                          : Game::GlobalComponent::TypeOfSound::Fail);
}

engine::Routine Transformer::ToCar() {
    transformating_ = true;
    co_await engine::WaitSeconds(timeToTPose);
    // The clock for FixedUpdate starts after the T-pose wait, otherwise the box would appear
    // already partly grown.
    transformationStartTime_ = engine::Time::Now();
    if (engine::BoxCollider* c = transformationCollider.Get()) {
        // An earlier fold left the box grown, so it is collapsed again before its object is
        // switched on.
        c->SetSize(Vec3(0.f));
        c->gameObject().SetActive(true);
    }
    engine::Rigidbody* rb = rb_.Get();
    Vec3 velocity(0.f);
    if (rb) {
        // The velocity is kept before the body is stopped, because the car receives it once the
        // transformation has played.
        velocity = rb->Velocity();
        rb->SetIsKinematic(true);
        rb->SetVelocity(Vec3(0.f));
    }
    if (engine::GameObject* m = robotModel.Get()) m->SetActive(false);
    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(true);
    co_await engine::WaitSeconds(timeToTransformation);

    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(false);
    currentForm = TransformerForm::Car;
    if (engine::BoxCollider* c = transformationCollider.Get()) c->gameObject().SetActive(false);
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* car = carPrefab ? pool->GetFromPool(carPrefab.Get(), transform().Position() + CarOffsetWorld(),
                                                            transform().Rotation())
                                        : nullptr;
    car_ = car;
    if (car) {
        auto* vehicle = car->GetComponent<Game::Vehicle::DrivableVehicle>();
        Game::Vehicle::VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr;
        if (Game::Character::HitEntity* owner = owner_.Get(); status && owner) {
            status->Health = owner->Health;
            status->Defence = owner->Defence;
            status->Faction = owner->Faction;
        }
        if (engine::Rigidbody* carBody = vehicle ? vehicle->MainRigidbody() : nullptr) carBody->SetVelocity(velocity);
        // As a child the hidden robot travels with the car, and EnoughSpaceForRobot later finds
        // the car through this parent.
        transform().SetParent(&car->transform());
    }
    SetBehaviourEnabled(gameObject(), false);
    transformating_ = false;
}

// The parameters are weak because the routine outlives the call: the car or the target may be gone
// by the time the wait ends.
engine::Routine Transformer::ToRobot(engine::Weak<engine::GameObject> existingCar,
                                     engine::Weak<Game::Character::HitEntity> target) {
    transformating_ = true;
    if (engine::GameObject* given = existingCar.Get()) {
        // Init stores the references LeaveCar needs, but may set the form to Robot, so Car is
        // assigned after it. That also keeps FixedUpdate from growing the collider while
        // unfolding.
        Init(TransformerForm::Robot);
        currentForm = TransformerForm::Car;
        car_ = given;
    }
    if (engine::Rigidbody* rb = rb_.Get()) rb->SetIsKinematic(true);
    SetBehaviourEnabled(gameObject(), false);
    if (engine::GameObject* m = robotModel.Get()) m->SetActive(false);
    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(true);
    // Done before the wait, so the transformation plays where the car stood. Health is taken back
    // only when no car was passed in.
    LeaveCar(!existingCar);
    if (DebugLog) engine::Log::Info("Начал проигрывать трансформацию");
    co_await engine::WaitSeconds(timeToTransformation);

    if (DebugLog) engine::Log::Info("Закончил проигрывать трансформацию");
    if (engine::GameObject* m = robotModel.Get()) m->SetActive(true);
    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(false);
    currentForm = TransformerForm::Robot;
    if (engine::Rigidbody* rb = rb_.Get()) rb->SetIsKinematic(false);
    SetBehaviourEnabled(gameObject(), true);
    // The target is looked up again after the wait; if it has gone, Fight gets null and the robot
    // just stands up.
    Fight(target.Get());
    transformating_ = false;
}

void Transformer::LeaveCar(bool takeHealth) {
    // The robot is detached first, so the car does not go back to the pool with the robot still
    // under it.
    transform().SetParent(nullptr);
    if (engine::GameObject* car = car_.Get()) {
        const Vec3 f = car->transform().Forward();
        transform().SetPositionAndRotation(car->transform().Position() - CarOffsetWorld(),
                                           engine::math::LookRotation(Vec3(f.x, 0.f, f.z)));
        // The car form hands the robot's health back before it goes; a car of the traffic had its own.
        auto* vehicle = car->GetComponent<Game::Vehicle::DrivableVehicle>();
        if (Game::Vehicle::VehicleStatus* status = takeHealth && vehicle ? vehicle->GetVehicleStatus() : nullptr)
            if (Game::Character::HitEntity* owner = owner_.Get()) owner->Health.Current = status->Health.Current;
        // A car that the pool does not list as in use is left where it is.
        if (PoolManager* pool = PoolManager::Instance(); pool->IsInUse(car)) pool->ReturnToPool(car);
    }
    car_ = nullptr;
}

void Transformer::Fight(Game::Character::HitEntity* target) {
    auto* npc = target ? GetComponent<Game::Enemy::BaseNPC>() : nullptr;
    if (!npc) return;
    // Standard exceptions from the controller switch are logged and go no further, so ToRobot
    // still reaches the line that clears transformating_.
    try {
        if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(
                npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart))) {
            smart->AddTarget(target, false);
            smart->InitBackToDummyLogic();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
}

void Transformer::ResetToRobotForm(engine::GameObject* existingCar, Game::Character::HitEntity* target) {
    // A routine left waiting would wake later and change the form and models again. Since stopping
    // it skips its ending, the lines below set the same end state that ToRobot reaches.
    if (IsRunning(routine_)) StopRoutine(routine_);
    routine_ = {};
    if (existingCar) {
        Init(TransformerForm::Robot);
        car_ = existingCar;
    }
    LeaveCar(!existingCar);
    if (engine::GameObject* m = robotModel.Get()) m->SetActive(true);
    if (engine::GameObject* t = transformationModel.Get()) t->SetActive(false);
    currentForm = TransformerForm::Robot;
    transformating_ = false;
    if (engine::Rigidbody* rb = rb_.Get()) rb->SetIsKinematic(false);
    SetBehaviourEnabled(gameObject(), true);
    Fight(target);
}
