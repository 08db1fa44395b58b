/*
 * Takes the player into vehicles and out again. Vehicles reported as near are weighed in the slow
 * update, and the choice is kept in LastDrivableVehicle and offered on a button. Pressing the
 * action button starts an approach that Update carries on frame by frame, first to the door and
 * then through the wait for it to open, until InteractionWithVehicle hands the vehicle over; tanks
 * and mechs skip the walk. Getting out depends on the kind of vehicle, its speed and the water,
 * and a driver's death uses the same exit. The flags MovePlayerToVehicle, waitingAtDoor_ and
 * inVehicle_ mark the stage reached.
 */
#include "player/PlayerInteractionsManager.h"

#include "camera/CameraManager.h"
#include "combat/DriverStatus.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/Controls.h"
#include "hud/ControlsType.h"
#include "hud/UIGame.h"
#include "player/CharacterPropsController.h"
#include "missions/GameEventManager.h"
#include "player/AnimationController.h"
#include "player/CharacterPropsController.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/SuperKick.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/VehicleController.h"

#include <glm/geometric.hpp>

namespace Game::Character {

using Vehicle::DrivableVehicle;
using Vehicle::VehicleType;

namespace {
// The weak slot reads as null once the manager is destroyed, and the function-local static exists
// from the first call on, whatever the order of static initialisation.
engine::Weak<PlayerInteractionsManager>& Slot() {
    static engine::Weak<PlayerInteractionsManager> slot;
    return slot;
}
}  // namespace

PlayerInteractionsManager* PlayerInteractionsManager::Instance() { return Slot().Get(); }

void PlayerInteractionsManager::Awake() {
    // The first to awake keeps the slot; a later one stays in the scene unregistered.
    if (!Slot()) Slot() = this;
}

void PlayerInteractionsManager::Start() {
    FindHudButtons();
    slowUpdateProc = std::make_unique<SlowUpdateProc>(
        [this] {
            // While the player is seated, LastDrivableVehicle is the vehicle being driven, so
            // choosing must stop or a passing car would take its place.
            if (inVehicle_) return;
            ChooseCandidate();
        },
        0.1f);
}

void PlayerInteractionsManager::FindHudButtons() {
    Game::UI::UIGame* hud = Game::UI::UIGame::Instance();
    if (!hud) return;
    const std::string base = std::string("Canvas/") + kHudButtonsPath;
    auto find = [&](engine::Weak<engine::GameObject>& slot, const char* name) {
        // Only empty slots are filled, so a button assigned beforehand is kept.
        if (slot) return;
        if (engine::Transform* t = hud->transform().Find(base + name)) slot = &t->gameObject();
    };
    find(GetInVehicleButton, "GetInButton");
    find(GetInMetroButton, "GetInMetroButton");
    find(GetInPropsButton, "GetInPropsButton");
    // The props controller shows and hides the same button.
    if (CharacterPropsController* props = CharacterPropsController::instance; props && !props->GetInPropsButton)
        props->GetInPropsButton = GetInPropsButton;
}

void PlayerInteractionsManager::ShowGetInButton(bool shown) {
    engine::GameObject* button = GetInVehicleButton.Get();
    if (!button) {
        // Fixtures and scenes without the HUD: the offer is still recorded for its readers.
        if (!warnedMissingButtons) engine::Log::Warning("GetOutButton or GetInButton is not set");
        warnedMissingButtons = true;
        return;
    }
    if (button->ActiveSelf() != shown) button->SetActive(shown);
}

void PlayerInteractionsManager::OnDestroy() {
    // An unregistered copy must not empty the slot of the registered one.
    if (Slot().Get() == this) Slot().Reset();
}

engine::GameObject* PlayerInteractionsManager::PlayerObject() {
    // The tag search is repeated only while no live player object is cached, for example after the
    // old one was destroyed.
    if (!playerObject_) playerObject_ = engine::GameObject::FindWithTag("Player");
    return playerObject_.Get();
}

HitEntity* PlayerInteractionsManager::PlayerEntity() {
    engine::GameObject* go = PlayerObject();
    return go ? go->GetComponent<HitEntity>() : nullptr;
}

Player* PlayerInteractionsManager::PlayerBody() {
    engine::GameObject* go = PlayerObject();
    return go ? go->GetComponent<Player>() : nullptr;
}

// LastDrivableVehicle can also be a mere offer; inVehicle_ tells whether the player is really in
// it.
DrivableVehicle* PlayerInteractionsManager::CurrentVehicle() const {
    return inVehicle_ ? LastDrivableVehicle.Get() : nullptr;
}

bool PlayerInteractionsManager::IsPlayersVehicle(const DrivableVehicle* vehicle) {
    PlayerInteractionsManager* m = Instance();
    return vehicle && m && m->CurrentVehicle() == vehicle;
}

// Besides the player's own body, a vehicle's driver status counts when the driver it points to
// carries the player tag.
bool PlayerInteractionsManager::IsPlayer(const HitEntity* entity) {
    if (!entity) return false;
    if (entity->gameObject().CompareTag("Player")) return true;
    auto* seat = dynamic_cast<const Game::Enemy::DriverStatus*>(entity);
    return seat && seat->driver && seat->driver->CompareTag("Player");
}

void PlayerInteractionsManager::FixedUpdate() {
    // The timer is created in Start, so it may still be empty here.
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
    // Death at the wheel is found by polling. The exit clears inVehicle_, which keeps DieInCar
    // from running again at the next step.
    if (inVehicle_)
        if (Player* p = PlayerBody(); p && p->IsDead()) DieInCar();
}

void PlayerInteractionsManager::Update() {
    if (Game::GlobalComponent::Controls::GetButtonDown(kActionButton)) {
        if (inVehicle_)
            GetOutFromVehicle(false);
        else
            GetIntoVehicle();
    }
    if (MovePlayerToVehicle) FinalApproach();
    // At the door: in once it has opened (and a little later at most).
    if (waitingAtDoor_) {
        doorWait_ += float(engine::Time::DeltaTime());
        DrivableVehicle* v = LastDrivableVehicle.Get();
        // A vehicle destroyed during the wait has to end it, because GetIntoVehicle refuses to
        // start while waitingAtDoor_ is set.
        if (!v) {
            waitingAtDoor_ = false;
        } else if (v->IsAbleToEnter() || doorWait_ > kMaxDoorWait) {
            waitingAtDoor_ = false;
            InteractionWithVehicle();
        }
    }
}

// The same vehicle may be reported many times; a duplicate would inflate the list and make
// ChooseCandidate miss its single-vehicle branch.
void PlayerInteractionsManager::NewNearestVehicle(DrivableVehicle* vehicle) {
    if (!vehicle) return;
    for (const auto& v : nearestVehicles)
        if (v.Get() == vehicle) return;
    nearestVehicles.emplace_back(vehicle);
}

void PlayerInteractionsManager::ChooseCandidate() {
    // Destroyed and inactive vehicles go first, so the code below can use the remaining handles
    // without null checks.
    nearestVehicles.erase(std::remove_if(nearestVehicles.begin(), nearestVehicles.end(),
                                         [](const auto& v) { return !v || !v->gameObject().ActiveInHierarchy(); }),
                          nearestVehicles.end());
    engine::GameObject* player = PlayerObject();
    if (nearestVehicles.empty() || !InteractionsAllowed || !player) {
        // LastDrivableVehicle keeps its old value here; it is the withdrawn offer that makes
        // GetIntoVehicle refuse.
        SwitchInOutVehicleButtons(false, false, false);
        return;
    }
    const engine::Vec3 p = player->transform().Position();
    auto distance = [&](DrivableVehicle* v) { return glm::length(v->transform().Position() - p); };
    if (nearestVehicles.size() == 1) {
        DrivableVehicle* only = nearestVehicles.front().Get();
        if (!only->IsAbleToEnter()) return;
        if (distance(only) >= distanceForDisableGetIn) {
            nearestVehicles.clear();
            SwitchInOutVehicleButtons(false, false, false);
        } else {
            LastDrivableVehicle = only;
            SwitchInOutVehicleButtons(true, false, false);
        }
        return;
    }
    // Once the body is on its way to a car, the choice must not jump to another vehicle that
    // happens to be nearer.
    if (Player* body = PlayerBody(); body && body->MoveToCar) return;
    DrivableVehicle* best = nullptr;
    float bestDistance = 0.f;
    // Collected first and erased after the loop, since erasing from the vector during the loop
    // would invalidate its iterators.
    std::vector<DrivableVehicle*> far;
    for (const auto& w : nearestVehicles) {
        DrivableVehicle* v = w.Get();
        const float d = distance(v);
        if (d >= distanceForDisableGetIn) {
            far.push_back(v);
            continue;
        }
        // A tie goes to the later entry: of three enterable vehicles at 4, 2.5 and 2.5, all within
        // the limit, the third is chosen.
        if (v->IsAbleToEnter() && (!best || d <= bestDistance)) {
            best = v;
            bestDistance = d;
        }
    }
    nearestVehicles.erase(std::remove_if(nearestVehicles.begin(), nearestVehicles.end(),
                                         [&](const auto& w) {
                                             return std::find(far.begin(), far.end(), w.Get()) != far.end();
                                         }),
                          nearestVehicles.end());
    if (best) {
        LastDrivableVehicle = best;
        SwitchInOutVehicleButtons(true, false, false);
    }
}

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() {
    DrivableVehicle* v = LastDrivableVehicle.Get();
    return v && v->IsAbleToEnter();
}

// Only starts the entry for vehicles with a walk to the door; the seat is taken later, from
// Update. The guards turn down a press during an approach or a door wait, from a dead or disabled
// body, and after the offer was withdrawn, even if LastDrivableVehicle is still set.
void PlayerInteractionsManager::GetIntoVehicle() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    Player* body = PlayerBody();
    if (!vehicle || inVehicle_ || MovePlayerToVehicle || waitingAtDoor_ || !vehicle->IsAbleToEnter() || !body ||
        !body->IsActiveAndEnabled() || body->IsDead() || !currentStateForGetInButton)
        return;
    // Not in the middle of a kick, nor off the ground (a jump, a rope flight, the glide or flight).
    const auto* controller = body->Controller();
    if (SuperKick::isInKickState || !controller || !controller->OnGround()) return;
    if (CharacterPropsController* props = CharacterPropsController::instance;
        props && (props->isSkating || props->Mounting()))
        props->PropHandles(false);
    // Every walk-in vehicle has its doors' points; one without is left alone.
    if (vehicle->VehiclePoints.EnterFromPositions.empty() || !vehicle->VehiclePoints.EnterFromPositions.front()) return;
    switch (vehicle->GetVehicleType()) {
        case VehicleType::Car:
        case VehicleType::Motorbike:
        case VehicleType::Bicycle:
        case VehicleType::Copter: {
            const VehicleType kind = vehicle->GetVehicleType();
            if (kind == VehicleType::Copter && vehicle->InWater()) return;
            const auto& points = vehicle->VehiclePoints.EnterFromPositions;
            size_t door = 0;
            engine::Transform& vt = vehicle->transform();
            // The lift applies where the dot product of the two up vectors is 0.2 or less, a lean
            // of about 78 degrees. A bike leaning 60 degrees gives 0.5 and is only turned upright.
            if (kind == VehicleType::Motorbike) {
                // A bike on its side is lifted and stood up facing the way it points.
                if (glm::dot(vt.Up(), engine::Vec3(0.f, 1.f, 0.f)) <= 0.2f) vt.SetPosition(vt.Position() + engine::Vec3(0.f, 1.f, 0.f));
                engine::Vec3 ahead = vt.Forward();
                ahead.y = 0.f;
                // A bike pointing straight up or down has almost no horizontal heading, and
                // normalizing a zero vector gives no usable direction, so world forward stands in.
                if (glm::length(ahead) < 1e-3f) ahead = engine::Vec3(0.f, 0.f, 1.f);
                vt.SetRotation(engine::math::LookRotation(glm::normalize(ahead)));
                if (engine::Rigidbody* rb = vehicle->MainRigidbody()) {
                    // With the roll frozen and the speed gone, the bike neither tips over nor
                    // rolls away while the player walks up to it.
                    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
                    rb->SetVelocity(engine::Vec3(0.f));
                }
                // Point 0 serves the left side and point 1 the other; FinalApproach uses the same
                // numbering, so the two have to change together.
                door = vehicle->PointOnTheLeft(body->transform().Position()) ? 0 : 1;
            } else if (kind == VehicleType::Bicycle || kind == VehicleType::Copter) {
                // Stood upright first, pitch and heading kept.
                const engine::Vec3 e = engine::math::EulerAngles(vt.Rotation());
                // A helicopter loses its pitch as well: angles of (10, 90, 35) become (0, 90, 0)
                // for it and (10, 90, 0) for a bicycle.
                vt.SetRotation(engine::math::Euler(kind == VehicleType::Copter ? 0.f : e.x, e.y, 0.f));
                if (kind == VehicleType::Bicycle)
                    if (engine::Rigidbody* rb = vehicle->MainRigidbody())
                        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
            }
            // A bike with a single point has no entry 1; the body then gets an empty target and
            // FinalApproach cancels the approach.
            body->CarToMove = door < points.size() ? points[door] : engine::Weak<engine::GameObject>();
            vehicle->OpenVehicleDoor(Vehicle::VehicleDoor::LeftDoor, true);
            // To the door; the hand-over follows when the approach arrives.
            forceEnter = false;
            // forceEnter is cleared first because a true value left by an earlier entry would send
            // FinalApproach to point 3.
            MovePlayerToVehicle = true;
            break;
        }
        case VehicleType::Tank:
        case VehicleType::Mech:
            InteractionWithVehicle();
            break;
        default:
            break;
    }
}

void PlayerInteractionsManager::InteractionWithVehicle() {
    // Interactions can be forbidden between the press and the arrival; the entry then ends here
    // with no seat taken.
    if (!InteractionsAllowed) return;
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    Player* body = PlayerBody();
    if (!vehicle || !body) return;
    auto* dummy = vehicle->gameObject().GetComponentInChildren<Game::Vehicle::DummyDriver>();
    // True when a living driver is seated. It is settled before Drive and used for both the
    // player's entry and the driver's exit, so the two agree.
    forceEnter = dummy && !dummy->DriverDead && dummy->HaveDriver();
    // Left set, this flag would keep pulling the seated player to the door and make
    // IsPossibleGetOut refuse the exit.
    MovePlayerToVehicle = false;
    vehicle->Drive(body);
    body->GetInOutVehicle(true, forceEnter, vehicle, false);
    if (Vehicle::VehicleController* c = vehicle->controller()) c->Animate(vehicle);
    body->ProceedDriverStatus(vehicle, true,
                              vehicle->GetVehicleType() == VehicleType::Motorbike && dummy
                                  ? float(GetInMotorcycleAnimationLength)
                                  : 0.f);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    // The seated AI driver leaves: pulled out of a car, or thrown off a motorbike to fall.
    if (dummy)
        dummy->InitOutOfVehicle(forceEnter, PlayerEntity(), vehicle->GetVehicleType() == VehicleType::Motorbike);
    // From here on choosing stops, the action button means getting out, and FixedUpdate watches
    // for the driver's death.
    inVehicle_ = true;
}

void PlayerInteractionsManager::FinalApproach() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    engine::GameObject* player = PlayerObject();
    if (!vehicle || !player) {
        MovePlayerToVehicle = false;
        return;
    }
    const auto& points = vehicle->VehiclePoints.EnterFromPositions;
    // Point 0 is the default, 1 is for a bike approached from the side that is not its left, and 3
    // is for a forced entry into anything but a bike. The side is judged anew on every call.
    size_t index = 0;
    if (forceEnter && vehicle->GetVehicleType() != VehicleType::Motorbike)
        index = 3;
    else if (vehicle->GetVehicleType() == VehicleType::Motorbike && !vehicle->PointOnTheLeft(player->transform().Position()))
        index = 1;
    if (index >= points.size() || !points[index]) {
        MovePlayerToVehicle = false;
        return;
    }
    const engine::Transform& target = points[index]->transform();
    engine::Transform& t = player->transform();
    // Covers a share of the remaining distance each frame: a speed of 5 and a frame of 0.02 s give
    // a tenth. The clamp keeps a long frame from carrying the player past the door.
    const float k = std::clamp(float(engine::Time::DeltaTime()) * MovePlayerToVehicleSpeed, 0.f, 1.f);
    t.SetPosition(glm::mix(t.Position(), target.Position(), k));
    t.SetRotation(engine::math::Slerp(t.Rotation(), target.Rotation(), RotatePlayerToVehicleSpeed));
    // The steps shrink as the door gets closer, so arrival is declared at a squared distance below
    // 0.1, about 0.32 units, and the rest is snapped.
    if (glm::dot(t.Position() - target.Position(), t.Position() - target.Position()) < 0.1f) {
        MovePlayerToVehicle = false;
        t.SetPositionAndRotation(target.Position(), target.Rotation());
        waitingAtDoor_ = true;
        doorWait_ = 0.f;
    }
}

bool PlayerInteractionsManager::IsPossibleGetOut() {
    return LastDrivableVehicle && inVehicle_ && !MovePlayerToVehicle;
}

// isRaggdol reaches the body only on the motorbike exit; for other exits it just decides whether
// the camera is pointed back at the player.
void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
    if (!IsPossibleGetOut()) return;
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    Player* body = PlayerBody();
    if (!body) return;
    Vehicle::VehicleController* controller = vehicle->controller();
    // Deep water comes before the kind of vehicle, so even a fast car or an airborne helicopter
    // takes this plain exit.
    if (vehicle->DeepInWater) {
        body->GetInOutVehicle(false, false, vehicle, true);
        body->ResetRotation();
    } else {
        switch (vehicle->GetVehicleType()) {
            case VehicleType::Car: {
                engine::Rigidbody* rb = vehicle->MainRigidbody();
                const float speed = rb ? glm::length(rb->Velocity()) : 0.f;
                // Both conditions are needed for the jump: a fast car without an exit animation is
                // stopped and left in the ordinary way, as is one without a rigidbody, whose speed
                // counts as 0.
                if (speed >= DropFromSpeedCar && vehicle->HasExitAnimation()) {
                    body->JumpOutFromVehicle(true, JumpOutFromCarAnimationLenght, true, true, false, false, vehicle);
                } else {
                    // The stop is requested before EnabledToExit is read for the last argument,
                    // which is also true when there is no controller.
                    if (controller) controller->StopVehicle(true);
                    body->GetInOutVehicle(false, false, vehicle, !controller || !controller->EnabledToExit());
                    body->ResetRotation();
                }
                break;
            }
            case VehicleType::Motorbike:
                body->ResetRotation();
                vehicle->StopVehicle();
                body->GetInOutVehicle(false, false, vehicle, isRaggdol);
                break;
            case VehicleType::Copter: {
                auto* copter = dynamic_cast<Vehicle::DrivableHelicopter*>(vehicle);
                // Only a helicopter off the ground leads to a jump; one that has landed is left
                // like most other vehicles.
                if (!copter || copter->IsGrounded())
                    body->GetInOutVehicle(false, false, vehicle, false);
                else
                    body->JumpOutFromVehicle(true, JumpOutFromHelicopterAnimationLenght, false, false, true, true,
                                             vehicle);
                break;
            }
            default:
                body->GetInOutVehicle(false, false, vehicle, false);
                break;
        }
    }
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->ResetCameraMode();
        if (auto* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Defaul");
        if (!isRaggdol) cameras->SetCameraTarget(&body->gameObject());
    }
    Game::GlobalComponent::Controls::SetControlsSubPanel(Game::GlobalComponent::ControlsType::Character, 0);
    vehicle->GetOut();
    body->ProceedDriverStatus(vehicle, false, 0.f);
    // The vehicle just left is offered again, but only after the button wait.
    if (vehicle->IsAbleToEnter()) SwitchInOutVehicleButtons(true, false, true);
    // Set after the request above, so later requests are deferred too until DeferredButtons clears
    // it. If nothing was requested, the next one starts that wait.
    outFromCar = true;
    // Cleared at the end, so that CurrentVehicle still gives this vehicle during the calls above.
    inVehicle_ = false;
}

void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle_) return;
    // IsPossibleGetOut refuses while an approach is marked, so the mark has to go before the exit
    // is tried.
    MovePlayerToVehicle = false;
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    GetOutFromVehicle(false);
    Player* body = PlayerBody();
    if (!vehicle || !body) return;
    // A car gets a second call after its normal exit, with a length of 0 when it has no exit
    // animation.
    if (vehicle->GetVehicleType() == VehicleType::Car)
        body->JumpOutFromVehicle(false, vehicle->HasExitAnimation() ? JumpOutFromCarAnimationLenght : 0.f, true,
                                 false, false, false, vehicle);
}

void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
    if (PlayerIsTransformer()) return;
    // Recorded at once even when the display is deferred, because GetIntoVehicle checks it and
    // DeferredButtons reads it after the wait.
    currentStateForGetInButton = vehicleIn;
    const CharacterPropsController* props = CharacterPropsController::instance;
    if (wait || outFromCar || (props && props->isSkating)) {
        StartRoutine(DeferredButtons(vehicleIn, vehicleOut));
        return;
    }
    ShowGetInButton(vehicleIn);
    getOutShown = vehicleOut;
}

engine::Routine PlayerInteractionsManager::DeferredButtons(bool /*vehicleIn*/, bool vehicleOut) {
    co_await engine::WaitSeconds(waitingTimeForVehicleButtons);
    // The latest request wins, so an offer taken back during the wait stays hidden.
    const CharacterPropsController* props = CharacterPropsController::instance;
    // While the player skates the button is left as it is, but outFromCar is still cleared below,
    // which ends the deferral it caused.
    if (!(props && props->isSkating)) ShowGetInButton(currentStateForGetInButton);
    getOutShown = vehicleOut;
    outFromCar = false;
}

// Puts this service back on foot without a real exit: neither the vehicle nor the body is told. As
// in GetOutFromVehicle, outFromCar is set after the request and cleared when the deferred routine
// finishes.
void PlayerInteractionsManager::ResetGetInOutButtons() {
    SwitchInOutVehicleButtons(true, false, true);
    outFromCar = true;
    inVehicle_ = false;
}

}  // namespace Game::Character
