#pragma once
// A walking mech. It is entered at once (no door), and while driven its pitch and roll are held
// and it borrows a pooled gun controller. Its animator moves it; nothing else drives it.
#include "vehicles/DrivableVehicle.h"

namespace Game::Mech {

class MechAnimationController;
class MechGunController;

class DrivableMech : public Game::Vehicle::DrivableVehicle {
public:
    // The pooled gun controller's template.
    engine::Weak<engine::GameObject> GunControllerPrefab;
    // Taken from the mech's own object at Init when not set.
    engine::Weak<MechAnimationController> AnimationController;
    // The spider's part that turns toward the aim.
    engine::Weak<engine::GameObject> rotatedPart;
    engine::Weak<engine::GameObject> LasergunPoint1, LasergunPoint2, LauncherPoint1;
    // What the camera follows: a point facing the way the mech walks (the model's front is its
    // negative forward axis, and the camera swings round behind its target's forward).
    engine::Weak<engine::GameObject> CameraPoint;

    Game::Vehicle::VehicleType GetVehicleType() const override { return Game::Vehicle::VehicleType::Mech; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }

    void Init() override;
    void DeInit() override;
    void Drive(Game::Character::HitEntity* driver) override;
    void GetOut() override;

    MechGunController* GunController() const { return gunControll_.Get(); }

    // The run's summary: entries, metres walked, shots fired.
    struct MechStats {
        int entered = 0;
        double metresWalked = 0;
        int shots = 0;
    };
    static MechStats& MechRunStats();

    void FixedUpdate() override;

private:
    void ReturnGun();
    engine::Weak<MechGunController> gunControll_;
    engine::Vec3 lastWalkPosition_{0.f};
};

}  // namespace Game::Mech
