/*
 * Runs what all vehicle kinds share: taking and returning the pooled controller, mass setup, water
 * checks, collision damage and sound, and clean-up far from the active area. Init prepares a
 * parked vehicle standing on its substrate; Drive swaps that for the wheels and attaches a
 * controller; GetOut detaches it and parks the vehicle again once the controller's tear-down
 * reports back. The controller handle is the mark of being driven, and most other steps test it.
 * Derived kinds call these methods first and then add their own part.
 */
#include "vehicles/DrivableVehicle.h"

#include "combat/DriverStatus.h"
#include "combat/Faction.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "hud/PointSoundManager.h"
#include "missions/GameEventManager.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <stdexcept>

namespace Game::Vehicle {

namespace {
namespace L = engine::PhysicsLayer;

// Null when there is no event manager, so callers check before reporting anything.
Game::GlobalComponent::Qwest::IEvent* Events() {
    auto* hub = Game::GlobalComponent::Qwest::GameEventManager::Instance();
    return hub ? hub->Event.get() : nullptr;
}

void PlaySound(const engine::Vec3& at, Game::GlobalComponent::TypeOfSound type) {
    if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, type);
}

bool IsStaticLayer(int layer) {
    return layer == L::ComplexStaticObject || layer == L::SimpleStaticObject || layer == L::Terrain;
}
}  // namespace

// One tally for the whole run, shared by all vehicles.
DrivableVehicle::Stats& DrivableVehicle::RunStats() {
    static Stats stats;
    return stats;
}

// Must run before the first FixedUpdate, which uses the slow-update object created here without
// checking it.
void DrivableVehicle::Awake() {
    AnimateGetInOut = true;
    if (auto* source = gameObject().GetComponentInChildren<VehicleSource>(true)) {
        vehicleSource_ = source;
        boxSource_ = source->SourceCollider();
        source->SetRootVehicle(this);
    }
    verySlowUpdateProc_ = std::make_unique<SlowUpdateProc>([this] { VerySlowUpdate(); }, 10.f);
}

void DrivableVehicle::OnEnable() {
    // Measured afresh on enabling, so a move made while the object was off is not counted as
    // distance driven.
    lastPosition_ = transform().Position();
    StartRoutine(DeepWaterTest());
}

void DrivableVehicle::Init() {
    bodyMaterialIndex_ = engine::Random::Range(0, int(BodyMaterials.size()));
    // A vehicle without a controller template could never be driven, so setup stops here with its
    // name in the error.
    if (!VehicleControllerPrefab)
        throw std::runtime_error(gameObject().Name() + " DrivableVehicle is missing VehicleControllerPrefab");
    // The cached status is dropped first, so the lookup on the next line searches the children
    // again.
    vehStatus_.Reset();
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ChangeBodyColor(BodyRenderers);
    // Taken as parked, whatever state it went back in.
    ChangeSubstrate(true);
    // This depth stands for no water: it lies so far down that the deep-water comparison fails at
    // ordinary heights.
    waterDepth_ = -1000.f;
    inWater_ = false;
    DeepInWater = false;
    lastPosition_ = transform().Position();
}

void DrivableVehicle::DeInit() {
    AnimateGetInOut = true;
    // Returned straight to the pool, without the tear-down callback that GetOut uses, so no exit
    // event is sent from here.
    if (VehicleController* c = controller_.Get()) PoolManager::Instance()->ReturnToPool(&c->gameObject());
    controller_.Reset();
    waterDepth_ = -1000.f;
    inWater_ = false;
}

engine::Rigidbody* DrivableVehicle::MainRigidbody() {
    // Looked up on first use and again whenever the weak handle has gone empty.
    if (!mainRigidbody_) mainRigidbody_ = gameObject().GetComponent<engine::Rigidbody>();
    return mainRigidbody_.Get();
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    if (!vehStatus_) vehStatus_ = gameObject().GetComponentInChildren<VehicleStatus>(true);
    return vehStatus_.Get();
}

// A vehicle with no status counts as unarmoured, so its driver can be hurt.
bool DrivableVehicle::DriverIsVulnerable() {
    VehicleStatus* status = GetVehicleStatus();
    return !(status && status->IsArmored);
}

// Speed along the vehicle's own forward axis in km/h: 10 m/s ahead gives 36, reversing gives a
// negative value, and a pure sideways slide gives 0.
float DrivableVehicle::Speed() {
    engine::Rigidbody* body = MainRigidbody();
    return body ? glm::dot(body->Velocity(), transform().Forward()) * 3.6f : 0.f;
}

std::vector<engine::WheelCollider*> DrivableVehicle::ActiveWheels() const {
    return gameObject().GetComponentsInChildren<engine::WheelCollider>(false);
}

// Twice the torque that the vehicle's whole weight makes at this wheel's radius. For 1000 kg,
// gravity 9.81 and a radius of 0.35 that is 6867, so a single wheel could hold the weight.
float DrivableVehicle::HoldingBrakeTorque(const engine::Rigidbody& body, const engine::WheelCollider& wheel) {
    return 2.f * body.Mass() * glm::length(engine::Physics::gravity()) * wheel.Radius();
}

// Worked out per wheel, since the radii may differ. The least value applies only while holding; on
// release, or without a body, the brake goes to 0.
void DrivableVehicle::HoldOnBrakes(const std::vector<engine::Weak<engine::WheelCollider>>& wheels,
                                   const engine::Rigidbody* body, bool hold, float least) {
    for (const auto& w : wheels)
        if (engine::WheelCollider* wc = w.Get())
            wc->SetBrakeTorque(hold && body ? std::max(least, HoldingBrakeTorque(*body, *wc)) : 0.f);
}

void DrivableVehicle::ApplyCenterOfMass(engine::GameObject* point) {
    engine::Rigidbody* body = MainRigidbody();
    // The point's local position is scaled per axis: 0.5 on an axis with scale 2 becomes 1.
    // Without a point the body keeps its centre, but the tensor is still rebuilt.
    if (body && point)
        body->SetCenterOfMass(point->transform().LocalPosition() * transform().LocalScale());
    CalculateInertiaTensor();
}

// Treats the vehicle as a box the size of its status collider. Each axis uses the two sides across
// it: for a 2 x 1.5 x 4 box of 1200 kg the factors before the constant are 21900, 24000 and 7500,
// so it rolls about its length most easily. Without a body, status or box nothing changes.
void DrivableVehicle::CalculateInertiaTensor() {
    engine::Rigidbody* body = MainRigidbody();
    VehicleStatus* status = GetVehicleStatus();
    if (!body || !status) return;
    auto* box = status->GetComponent<engine::BoxCollider>();
    if (!box) return;
    // The box's size in the vehicle's own axes, as if it stood unrotated.
    const engine::Vec3 s = box->Size() * glm::abs(box->transform().LossyScale());
    const float m = body->Mass();
    // No extra rotation, so the three values below apply along the body's own axes.
    body->SetInertiaTensorRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    body->SetInertiaTensor(engine::Vec3((s.y * s.y + s.z * s.z) * m * MagicConstant,
                                        (s.x * s.x + s.z * s.z) * m * MagicConstant,
                                        (s.x * s.x + s.y * s.y) * m * MagicConstant));
    // Any spin is dropped along with the old tensor, so callers should expect the vehicle to stop
    // turning.
    body->SetAngularVelocity(engine::Vec3(0.f));
}

void DrivableVehicle::ChangeBodyColor(const std::vector<engine::Weak<engine::Renderer>>& renderers) {
    if (!Tuning || BodyMaterials.empty()) return;
    // The index was drawn in Init; clamping keeps it valid if the list has changed length since.
    const std::shared_ptr<engine::Material>& paint =
        BodyMaterials[std::clamp(bodyMaterialIndex_, 0, int(BodyMaterials.size()) - 1)];
    for (auto& r : renderers) {
        engine::Renderer* renderer = r.Get();
        if (!renderer) continue;
        auto materials = renderer->sharedMaterials();
        int slot = -1;
        for (size_t i = 0; i < materials.size(); ++i) {
            if (!materials[i]) continue;
            std::string name = materials[i]->name;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            // The match ignores case, and a later one replaces an earlier one: with Glass,
            // Body#Colored and Trim#colored the slot is 2.
            if (name.find("#colored") != std::string::npos) slot = int(i);
        }
        // A renderer without a marked material keeps its look.
        if (slot < 0) continue;
        materials[size_t(slot)] = paint;
        // The list was edited as a local copy, so it has to be handed back to take effect.
        renderer->SetSharedMaterials(materials);
    }
}

// Swaps the parked support for the wheels. Both objects must exist, otherwise neither is touched
// and the vehicle keeps what it stands on.
void DrivableVehicle::ChangeSubstrate(bool enabled) {
    engine::GameObject* substrate = VehicleSubstrateColider.Get();
    engine::GameObject* wheels = Wheels.Get();
    if (!substrate || !wheels) return;
    wheels->SetActive(!enabled);
    substrate->SetActive(enabled);
}

bool DrivableVehicle::IsAbleToEnter() {
    engine::Rigidbody* body = MainRigidbody();
    // The full velocity counts, sliding and falling included, and exactly the limit is already too
    // fast. Without a body there is nothing to wait for.
    return !body || glm::length(body->Velocity()) < MaxSpeedToEnter;
}

bool DrivableVehicle::PointOnTheLeft(const engine::Vec3& pointPosition) {
    engine::Rigidbody* body = MainRigidbody();
    const engine::Vec3 c = body ? body->transform().Position() : transform().Position();
    const engine::Vec3 r = transform().Right();
    return glm::length(pointPosition - (c + r)) < glm::length(pointPosition - (c - r));
}

engine::Vec3 DrivableVehicle::GetExitPosition(bool toLeft) {
    const size_t index = toLeft ? 1 : 0;
    if (index < VehiclePoints.EnterFromPositions.size())
        if (engine::GameObject* point = VehiclePoints.EnterFromPositions[index].Get())
            return point->transform().Position();
    return transform().Position();
}

// False means the left side is free; true means it is not, and then the offset leads to the right
// or, if that is blocked too, upwards. The offset is filled in every case, so callers can use it
// whatever the result.
bool DrivableVehicle::IsDoorBlockedOffset(uint32_t mask, engine::Vec3& offset, bool horizontalCheckOnly,
                                          float driverHeight) {
    const engine::Transform& t = transform();
    const float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 1.5f;
    const engine::Vec3 o = t.Position() + t.Up() * (height * 0.5f);
    const auto ignore = engine::QueryTriggerInteraction::Ignore;
    const bool leftHit = engine::Physics::Raycast(o, -t.Right(), nullptr, ExitLeftMinDistance, mask, ignore);
    bool headClear = true;
    if (!horizontalCheckOnly) {
        // Standing room beside the vehicle: a ray down from head height at the exit point.
        const engine::Vec3 top = o - t.Right() * ExitLeftMinDistance + engine::Vec3(0.f, driverHeight * 0.5f, 0.f);
        // With a driver of 1.8 the ray starts 0.9 above the origin and runs 1.44 down. For an
        // upright vehicle 1.5 high that covers 1.65 to 0.21 above its position, which stops short
        // of level ground.
        headClear = !engine::Physics::Raycast(top, engine::Vec3(0.f, -1.f, 0.f), nullptr, driverHeight * 0.8f, mask,
                                              ignore);
    }
    if (headClear && !leftHit) {
        offset = -t.Right() * ExitLeftMinDistance;
        return false;
    }
    const bool rightHit = engine::Physics::Raycast(o, t.Right(), nullptr, ExitRightMinDistance, mask, ignore);
    // The right side is tested by the side ray alone, with no check for standing room.
    offset = rightHit ? engine::Vec3(0.f, 1.f, 0.f) * ExitUpMinDistance : t.Right() * ExitRightMinDistance;
    return true;
}

void DrivableVehicle::Drive(Game::Character::HitEntity* driver) {
    // A vehicle already under control ignores a second Drive, so one controller at most is
    // attached through here.
    if (!VehicleControllerPrefab || controller_) return;
    ChangeSubstrate(false);
    // Init normally fills this handle; a status is set up again only if the handle has gone empty
    // since.
    if (!vehStatus_)
        if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true);
    if (VehicleStatus* status = vehStatus_.Get()) {
        status->SetCameraIgnoreCollision();
        // The vehicle takes its driver's side until GetOut or ResetDriver clears it.
        if (driver) status->Faction = driver->Faction;
    }
    if (engine::Rigidbody* body = MainRigidbody()) body->SetVelocity(engine::Vec3(0.f));
    PoolManager* pool = PoolManager::Instance();
    auto* c = pool->GetFromPool<VehicleController>(VehicleControllerPrefab.Get());
    // The template may yield no controller. The wheels are already down by then, but the simple
    // model stays visible and no entry is counted.
    if (!c) return;
    engine::Weak<engine::GameObject> simpleModel = SimpleModel;
    // Tied to the controller's return rather than to GetOut, so the simple model comes back by
    // whichever way the controller leaves, DeInit included.
    pool->AddBeforeReturnEvent(&c->gameObject(),
                               {this, "ShowSimpleModel", [simpleModel](engine::GameObject*) {
                                    if (engine::GameObject* m = simpleModel.Get()) m->SetActive(true);
                                }});
    c->transform().SetParent(&transform(), false);
    c->transform().SetLocalPosition(engine::Vec3(0.f));
    c->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    // Set before the controller's Init, so anything that Init asks of the vehicle already finds it
    // attached.
    controller_ = c;
    oldController_.Reset();
    c->Init(this);
    if (engine::GameObject* m = SimpleModel.Get()) m->SetActive(false);
    if (auto* events = Events()) events->GetIntoVehicleEvent(this);
    AnimateGetInOut = true;
    ++RunStats().entered;
}

// The controller leaves in two stages: the handle is cleared at once, so the vehicle counts as
// undriven, while parking, the return to the pool and the exit event wait for the controller's
// callback.
void DrivableVehicle::GetOut() {
    CurrentDriver.Reset();
    if (VehicleController* c = controller_.Get()) {
        // Kept apart from the current handle while the tear-down runs, so a new Drive can attach
        // another controller in the meantime.
        oldController_ = c;
        controller_.Reset();
        engine::Weak<VehicleController> leaving = c;
        c->DeInit([this, leaving] {
            // A driver back in before the tear-down ended keeps the wheels and hears no exit.
            if (controller_) {
                if (VehicleController* old = leaving.Get()) PoolManager::Instance()->ReturnToPool(&old->gameObject());
                return;
            }
            // The wheels stay until the tear-down has ended, since this call switches them off.
            ChangeSubstrate(true);
            if (VehicleController* old = leaving.Get()) PoolManager::Instance()->ReturnToPool(&old->gameObject());
            oldController_.Reset();
            if (auto* events = Events()) events->GetOutVehicleEvent(this);
        });
    }
    if (VehicleStatus* status = GetVehicleStatus()) {
        // Not delayed by the callback: the camera setting and the faction are undone as soon as
        // the driver leaves.
        status->RemoveCameraIgnoreCollision();
        status->Faction = Game::Factions::Faction::NoneFaction;
    }
}

void DrivableVehicle::StopVehicle() {
    for (engine::WheelCollider* w : ActiveWheels()) w->SetBrakeTorque(BrakeTorqueOnStart);
}

// Forgets the driver and the side taken from him but leaves the controller attached, unlike
// GetOut.
void DrivableVehicle::ResetDriver() {
    CurrentDriver.Reset();
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Game::Factions::Faction::NoneFaction;
}

void DrivableVehicle::DestroyVehicle() {
    PoolManager* pool = PoolManager::FindInstance();
    // The pool comes first so that the vehicle can be used again; it is destroyed outright only
    // when the pool is absent or does not take it.
    if (pool && pool->ReturnToPool(&gameObject())) return;
    if (pool && pool->IsDebug) engine::Log::Info("Shouldn't happen: Vehicle Destroy on DrivableVehicle");
    engine::World::Get().Destroy(&gameObject());
}

void DrivableVehicle::VerySlowUpdate() {
    // Never the one the player sits in: a vehicle flown past the grid is in no sector.
    if (Game::Character::PlayerInteractionsManager::IsPlayersVehicle(this) || controller_) return;
    SectorManager* sectors = SectorManager::TryInstance();
    // Without a sector manager nothing can be judged out of range, so the vehicle stays.
    if (!sectors || sectors->IsInActiveSector(transform().Position())) return;
    DestroyVehicle();
}

void DrivableVehicle::ProbeWater() {
    // The water volumes sit with their object at the surface.
    const engine::Vec3 p = transform().Position();
    inWater_ = false;
    waterDepth_ = -1000.f;
    // Only the water layer is searched, with triggers included. Where volumes overlap the highest
    // surface wins: 2 and 3.5 give 3.5.
    for (engine::Collider* c : engine::Physics::OverlapSphere(p, 0.5f, 1u << L::Water,
                                                              engine::QueryTriggerInteraction::Collide)) {
        inWater_ = true;
        waterDepth_ = std::max(waterDepth_, c->transform().Position().y);
    }
}

engine::Routine DrivableVehicle::DeepWaterTest() {
    while (true) {
        ProbeWater();
        // The allowed height is scaled by how upright the vehicle is. At height 10 with a limit of
        // 1.5 the water must pass 11.5 when upright, 10 on its side and 8.5 upside down.
        DeepInWater = waterDepth_ > transform().Position().y + transform().Up().y * MaxAcceptableWaterHigh;
        // Both water flags are renewed twice a second, so what reads them may see a state up to
        // half a second old.
        co_await engine::WaitSeconds(0.5);
    }
}

// Derived kinds call this first. The slow update, the drowning, the ground check and the distance
// all depend on it.
void DrivableVehicle::FixedUpdate() {
    verySlowUpdateProc_->ProceedOnFixedUpdate();
    const float dt = float(engine::Time::FixedDeltaTime());
    // Falls by 2 per second and rests just below -1. Set to 1 by a light hit, it passes zero after
    // about half a second, which limits how often that sound repeats.
    if (hitTimer_ > -1.f) hitTimer_ -= 2.f * dt;
    // Repeated at every fixed step while the driver stays under, not just once on going in.
    if (inWater_ && DeepInWater && CurrentDriver) {
        CurrentDriver->Drowning(waterDepth_, 1.f);
        if (auto* events = Events()) events->VehicleDrawingEvent(this);
    }
    CheckLocationOnGround();
    // The distance the player drives on the ground, for the run's summary: the helicopter's
    // flight and the mechs' walk are not driving.
    const engine::Vec3 p = transform().Position();
    const VehicleType kind = GetVehicleType();
    if (controller_ && kind != VehicleType::Copter && kind != VehicleType::Mech)
        RunStats().metresDriven += glm::length(p - lastPosition_);
    // Updated for every kind, driven or not, so the next driven step measures only its own
    // movement.
    lastPosition_ = p;
}

// Sound and particles come first, before the speed test, so a contact too slow for damage can
// still be heard.
void DrivableVehicle::OnCollisionEnter(const engine::Collision& collision) {
    Effects(collision);
    if (collision.contacts.empty() || !collision.gameObject) return;
    const engine::ContactPoint& first = collision.contacts.front();
    // Positive while closing; the damage takes its size, so no contact ever heals.
    const float d = glm::dot(collision.relativeVelocity, first.normal);
    // A relative velocity of (0, 0, -12) against a normal of (0, 0, -1) gives 12. Below the
    // threshold the method ends, and the kind's own handler is not called either.
    if (std::fabs(d) < SpeedForImpact) return;
    const float damage = std::fabs(d) * DamagePerSpeed;
    const int layer = collision.gameObject->Layer();
    if (layer == L::BigDynamic && collision.collider) {
        // The status may sit below or above the collider that was hit, so both directions are
        // searched.
        auto* other = collision.collider->GetComponentInChildren<VehicleStatus>();
        if (!other) other = collision.collider->GetComponentInParent<VehicleStatus>();
        // The vehicle's own status is passed over, so a contact with one of its own parts does not
        // count as hitting another vehicle.
        if (other && other != GetVehicleStatus())
            other->OnHit(Game::Character::DamageType::Collision, CurrentDriver.Get(), damage, first.point,
                         glm::normalize(first.point - transform().Position()), 0.f);
    }
    // Only static layers and terrain hurt the vehicle itself here; what it does to another vehicle
    // is handled above.
    if (DamagingFromCollision && IsStaticLayer(layer))
        if (VehicleStatus* own = GetVehicleStatus())
            own->OnHit(Game::Character::DamageType::Collision, CurrentDriver.Get(), damage, first.point,
                       glm::normalize(first.normal), 0.f);
    OnCollisionSpecific(collision);
}

void DrivableVehicle::Effects(const engine::Collision& collision) {
    if (collision.contacts.empty() || !collision.gameObject) return;
    const engine::ContactPoint& first = collision.contacts.front();
    const engine::Vec3 at = first.point;
    const int layer = collision.gameObject->Layer();
    // Touching terrain makes no sound or sparks, though OnCollisionEnter can still deal damage for
    // it.
    if (layer == L::Terrain) return;
    const float s = std::fabs(glm::dot(collision.relativeVelocity, first.normal));
    VehicleController* c = controller_.Get();
    // Shared by the solid hits: the given sound gives way to the strong one once the threshold is
    // reached, and particles need an attached controller.
    auto hard = [&](Game::GlobalComponent::TypeOfSound soft) {
        PlaySound(at, s < relativeSpeedForStrongHit ? soft : Game::GlobalComponent::TypeOfSound::StrongCarHit);
        if (c) c->Particles(collision);
    };
    if (layer == L::Character) {
        if (s > relativeSpeedForHitSmallDynamic) {
            const bool robot = collision.gameObject->CompareTag("Player") &&
                               Game::Character::PlayerInteractionsManager::PlayerIsTransformer();
            PlaySound(at, robot ? Game::GlobalComponent::TypeOfSound::CarHitCar : Game::GlobalComponent::TypeOfSound::CarHitHuman);
        }
    } else if (layer == L::SimpleStaticObject || layer == L::ComplexStaticObject) {
        // Static objects need no minimum speed here, so even a light scrape is heard.
        hard(Game::GlobalComponent::TypeOfSound::CarHit);
    } else if ((layer == L::BigDynamic && s > relativeSpeedForHitSmallDynamic) || layer == L::Default) {
        hard(Game::GlobalComponent::TypeOfSound::CarHitCar);
    } else if (layer == L::SmallDynamic && s > relativeSpeedForHitBigDynamic) {
        if (collision.rigidbody) {
            // Only light bodies sound, and only after the timer has run out; a body of 5 or more
            // stays silent on this layer.
            if (collision.rigidbody->Mass() < 5.f && hitTimer_ < 0.f) {
                PlaySound(at, Game::GlobalComponent::TypeOfSound::CarHitHuman);
                hitTimer_ = 1.f;
            }
        } else {
            hard(Game::GlobalComponent::TypeOfSound::CarHit);
        }
    }
}

// Returns false and changes nothing when no driver is seated. Otherwise the rider is thrown first,
// then the locks and the inertia override come off, so the empty vehicle can fall freely.
bool DrivableVehicle::DropSeatedRider(Game::Character::HitEntity* disturber, const engine::Vec3& direction) {
    DummyDriver* rider = GetComponentInChildren<DummyDriver>();
    if (!rider || !rider->DriverOnVehicle() || !rider->HaveDriver()) return false;
    rider->DropRagdoll(disturber, direction, !rider->DriverDead, false, 0.f);
    ConstraintsSetup(false);
    if (engine::Rigidbody* body = MainRigidbody()) body->ResetInertiaTensor();
    return true;
}

void DrivableVehicle::DropRiderOnImpact(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const engine::Vec3 normal = collision.contacts.front().normal;
    // Either sign of the contact conventions is an impact.
    if (std::fabs(glm::dot(collision.relativeVelocity, normal)) <= DropRiderImpactSpeed) return;
    Game::Character::HitEntity* disturber = nullptr;
    // If another vehicle was hit, its driver is named as the cause. For anything else, or an empty
    // vehicle, the cause stays null.
    if (collision.collider)
        if (auto* other = collision.collider->GetComponentInParent<DrivableVehicle>(); other && other != this)
            disturber = other->CurrentDriver.Get();
    DropSeatedRider(disturber, normal);
}

// Damage without a known owner never unseats the rider, as there is no direction to throw him in.
void DrivableVehicle::DropRiderOnHit(float damage, Game::Character::HitEntity* owner) {
    DummyDriver* rider = GetComponentInChildren<DummyDriver>();
    if (!owner || !rider) return;
    const engine::Vec3 away = owner->transform().Position() - rider->transform().Position();
    const float length = glm::length(away);
    // If both stand at the same spot the division would fail, so the vehicle's backward direction
    // is used.
    const engine::Vec3 dir = length > 1e-4f ? away / length : -transform().Forward();
    // The negative factor turns the push away from the owner, and it grows with the damage: an
    // owner towards +x dealing 100 gives (-0.3, 0, 0).
    DropSeatedRider(owner, dir * damage * -0.003f);
}

}  // namespace Game::Vehicle
