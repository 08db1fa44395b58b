// The player body's side of vehicles: getting in (seated at the wheel or astride, or hidden in a
// closed cabin, carried by the vehicle), getting out beside the door or where the vehicle says there is room, the jump out of a
// moving car or a helicopter in the air, and the driver-seat status.
#include "combat/DriverStatus.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

#include <glm/geometric.hpp>

namespace Game::Character {

using Vehicle::DrivableVehicle;

namespace {
// Cars and two-wheelers show their driver; the tank, the helicopter and the mech close over him.
bool DriverInSight(const DrivableVehicle& vehicle) {
    using Vehicle::VehicleType;
    const VehicleType kind = vehicle.GetVehicleType();
    return kind == VehicleType::Car || kind == VehicleType::Motorbike || kind == VehicleType::Bicycle;
}
}  // namespace

// Switches the body between walking and being carried: its step, controller and collider are on
// only out of the vehicle. Both directions pass through here, so whatever seating turns off has to
// be turned back on here too.
void Player::SetSeated(bool seated, bool shown) {
    inVehicle = seated;
    // Seated, the body's own step rests: the vehicle regenerates and spends for it.
    SetEnabled(!seated);
    if (auto* c = Controller()) c->SetEnabled(!seated);
    if (engine::Collider* col = collider.Get()) col->SetEnabled(!seated);
    // The order puts the velocity write on the dynamic side of each switch: getting out clears
    // kinematic first, getting in sets it last. Speed is zeroed either way, so a caller wanting
    // the body to move must set the velocity after this call.
    if (rigidbody) {
        if (!seated) rigidbody->SetIsKinematic(false);
        rigidbody->SetVelocity(engine::Vec3(0.f));
        if (seated) rigidbody->SetIsKinematic(true);
    }
    engine::GameObject* model = rootModel.Get() ? rootModel.Get() : &gameObject();
    // Out of a vehicle the model is shown whatever the second argument says, which is why the
    // exits leave it out; seated in a tank, both halves are false and the renderers go off.
    for (auto* r : model->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(!seated || shown);
}

// Without a vehicle nothing happens, not even the event. Otherwise the event comes last, once the
// body is seated or released, so its listeners see the finished state.
void Player::GetInOutVehicle(bool isInOut, bool force, DrivableVehicle* vehicle, bool crash) {
    (void)force;
    if (!vehicle) return;
    const int kind = static_cast<int>(vehicle->GetVehicleType());
    if (isInOut) {
        SetSeated(true, DriverInSight(*vehicle));
        // The side is read while he still stands outside; EnterToVehicleInstantly then moves him
        // to the seat, where his position no longer tells which door he came to.
        if (auto* c = Controller())
            c->GetInOutVehicle(kind, true, force, vehicle->PointOnTheLeft(transform().Position()), false, false);
        EnterToVehicleInstantly(vehicle);
        MoveToCarTimer = 0.f;
    } else {
        // Stays zero unless the door check writes a way out into it; the side test and the forced
        // exit below both use it.
        engine::Vec3 offset(0.f);
        const bool blocked = vehicle->IsDoorBlockedOffset(BlockedLayerMask, offset, false);
        if (auto* c = Controller())
            c->GetInOutVehicle(kind, false, force, vehicle->PointOnTheLeft(transform().Position() + offset), false, false);
        // A blocked door, a crash or a vehicle with no exit animation puts him straight out at the
        // offset; only a free, calm exit uses the vehicle's own exit point.
        if (blocked || crash || !vehicle->HasExitAnimation()) {
            ForcedOutOfTheVehicle(offset, vehicle);
        } else {
            vehicle->AnimateGetInOut = true;
            const bool left = vehicle->PointOnTheLeft(transform().Position() + offset);
            // Detach, place, then unseat: the collider and the dynamic body come back at the exit
            // point, not inside the vehicle.
            transform().SetParent(nullptr, true);
            const engine::Vec3 at = vehicle->GetExitPosition(left);
            transform().SetPositionAndRotation(at, engine::math::LookRotation(vehicle->transform().Forward()));
            SetSeated(false);
            if (auto* c = Controller()) c->ExitAnimEnd();
        }
        vehicle->ResetDriver();
    }
    PlayerGetInOutVehicleEvent(isInOut);
}

// Parents the body to the vehicle itself, not to the seat object, so it rides along; the seat only
// supplies the world position.
void Player::EnterToVehicleInstantly(DrivableVehicle* vehicle) {
    vehicle->AnimateGetInOut = false;
    // In the driver's seat, facing the vehicle's way.
    engine::GameObject* seat = vehicle->VehiclePoints.DriverPosition.Get();
    // With no driver position the first entry point serves, and if that is missing too the
    // vehicle's own position does.
    if (!seat && !vehicle->VehiclePoints.EnterFromPositions.empty())
        seat = vehicle->VehiclePoints.EnterFromPositions.front().Get();
    transform().SetParent(&vehicle->transform(), true);
    transform().SetPositionAndRotation(seat ? seat->transform().Position() : vehicle->transform().Position(),
                                       vehicle->transform().Rotation());
}

void Player::ForcedOutOfTheVehicle(const engine::Vec3& offset, DrivableVehicle* vehicle) {
    transform().SetParent(nullptr, true);
    vehicle->AnimateGetInOut = false;
    // The offset counts from the vehicle's position along world axes: a vehicle at (10, 0, 5) with
    // offset (-2, 0, 0) leaves him at (8, 0, 5).
    transform().SetPosition(vehicle->transform().Position() + offset);
    ResetRotation();
    SetSeated(false);
    if (auto* c = Controller()) c->ExitAnimEnd();
}

// Starts the jump and frees the driver's place at once, while the body is released only when the
// routine has waited out the animation. A transformer never jumps out.
void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                                bool /*lookOnVehicleFirst*/, bool /*jumpInAir*/, bool revertYRotateOnFinish,
                                DrivableVehicle* vehicle) {
    if (IsTransformer) return;
    // The last argument, true for a helicopter alone, comes from the vehicle type; the caller's
    // own flag for a jump in the air is ignored.
    if (auto* c = Controller(); c && vehicle)
        c->GetInOutVehicle(static_cast<int>(vehicle->GetVehicleType()), false, false, true, true,
                           vehicle->GetVehicleType() == Vehicle::VehicleType::Copter);
    StartRoutine(JumpOut(vehicle, animationTimeLength, isReplaceOnRagdoll, canWakeUp, revertYRotateOnFinish));
    if (vehicle) vehicle->ResetDriver();
}

// Takes the vehicle weakly because it may be destroyed during the waits, so the pointer is fetched
// again after the long one.
engine::Routine Player::JumpOut(engine::Weak<DrivableVehicle> from, float animationTimeLength, bool isReplaceOnRagdoll,
                                bool canWakeUp, bool revertYRotateOnFinish) {
    co_await engine::NextFixedStep();
    DrivableVehicle* vehicle = from.Get();
    if (vehicle && !Dead) {
        engine::GameObject* jump = vehicle->VehiclePoints.JumpOutPosition.Get();
        // With no jump point he starts two units to the vehicle's left.
        transform().SetPosition(jump ? jump->transform().Position()
                                     : vehicle->transform().Position() - vehicle->transform().Right() * 2.f);
    }
    co_await engine::WaitSeconds(animationTimeLength);
    vehicle = from.Get();
    // Read after the wait, so he leaves with the speed the vehicle has at that moment, or with
    // none if it is gone.
    const engine::Vec3 carried = vehicle && vehicle->MainRigidbody() ? vehicle->MainRigidbody()->Velocity()
                                                                     : engine::Vec3(0.f);
    transform().SetParent(nullptr, true);
    SetSeated(false);
    if (auto* c = Controller()) c->ExitAnimEnd();
    if (isReplaceOnRagdoll) {
        // A car moving at (0, 0, 20) gives (0, 0.2, 60) / 20, that is (0, 0.01, 3), for the
        // ragdoll.
        Human::ReplaceOnRagdoll(canWakeUp, (carried * 3.f + engine::Vec3(0.f, 0.2f, 0.f)) / 20.f, false);
    } else if (rigidbody) {
        // Must follow SetSeated, which makes the body dynamic again and zeroes its velocity.
        rigidbody->SetVelocity(carried);
    }
    if (revertYRotateOnFinish) transform().SetForward(-transform().Forward());
    ResetRotation();
}

// Puts a pooled driver status into the vehicle on getting in and gives it back on getting out.
// Without a pool, a vehicle or a template it does nothing.
void Player::ProceedDriverStatus(DrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime) {
    PoolManager* pool = PoolManager::FindInstance();
    if (!vehicle || !pool) return;
    if (!isGettingIn) {
        if (Game::Enemy::DriverStatus* seat = InitiatedDriverStatus.Get()) pool->ReturnToPool(&seat->gameObject());
        InitiatedDriverStatus.Reset();
        return;
    }
    engine::GameObject* templ = DriverStatusPrefab.Get();
    auto* seat = templ ? pool->GetFromPool<Game::Enemy::DriverStatus>(templ) : nullptr;
    if (!seat) return;
    engine::Weak<DrivableVehicle> weakVehicle = vehicle;
    // Hits on the seat are passed on to the vehicle, held weakly because the handler may outlive
    // it.
    const auto handle = seat->DamageEvent.Add([weakVehicle](float damage, HitEntity* owner) {
        if (DrivableVehicle* v = weakVehicle.Get()) v->OnDriverStatusDamageEvent(damage, owner);
    });
    engine::Weak<Game::Enemy::DriverStatus> weakSeat = seat;
    engine::Weak<Player> self = this;
    // The pool hands the same object out again, so the handler has to come off before it returns,
    // or a later driver's hits would also reach this vehicle. The player's reference is cleared
    // only if it still names this seat, not a newer one.
    pool->AddBeforeReturnEvent(&seat->gameObject(), {this, "SeatBack", [weakSeat, handle, self](engine::GameObject*) {
                                                         if (auto* s = weakSeat.Get()) s->DamageEvent.Remove(handle);
                                                         if (Player* p = self.Get())
                                                             if (p->InitiatedDriverStatus.Get() == weakSeat.Get())
                                                                 p->InitiatedDriverStatus.Reset();
                                                     }});
    // Parented first, since the position and rotation that follow are local to the vehicle;
    // without interior data both are zero.
    seat->transform().SetParent(&vehicle->transform(), false);
    const Vehicle::VehicleSpecific* interior = vehicle->VehicleSpecificPrefab.Get();
    seat->transform().SetLocalPosition(interior ? interior->PlayerDriverStatusPosition : engine::Vec3(0.f));
    seat->transform().SetLocalRotation(
        engine::math::Euler(interior ? interior->PlayerDriverStatusRotation : engine::Vec3(0.f)));
    InitiatedDriverStatus = seat;
    seat->Init(&gameObject(), vehicle->DriverIsVulnerable());
    vehicle->CurrentDriver = seat;
    // With a delay the seat is already set up and linked to the vehicle but stays inactive until
    // the timer fires; zero leaves it active at once.
    if (delayedActivateTime > 0.f) {
        seat->gameObject().SetActive(false);
        Invoke("DelayedDriverStatusActivator", delayedActivateTime, [weakSeat] {
            if (auto* s = weakSeat.Get()) s->gameObject().SetActive(true);
        });
    }
}

void Player::ApplyOffset(const engine::Vec3& offset) {
    if (!gameObject().ActiveInHierarchy()) return;
    // The lambda captures nothing on purpose: a coroutine keeps copies of its parameters, but
    // captures would die with the temporary lambda before the end of the frame. The offset is
    // added to the position he has by then.
    StartRoutine([](engine::Weak<Player> self, engine::Vec3 by) -> engine::Routine {
        co_await engine::EndOfFrame();
        if (Player* p = self.Get()) p->transform().SetPosition(p->transform().Position() + by);
    }(this, offset));
}

}  // namespace Game::Character
