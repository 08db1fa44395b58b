#pragma once
// The camera that follows the hero on foot: it looks from behind at a point beside and above the
// hero, turns with the rotation stick, drifts after the hero running sideways, eases its pitch
// back while the hero moves, swings back behind the hero after a manual rotation, turns toward the
// auto-aim target for a moment per aim press, and keeps in front of walls through the camera
// collision. The big-character variant differs in a few points (ThirdPersonCameraModeBIG).
#include "camera/modes/FollowCameraMode.h"

#include <functional>

namespace Game::Character::Modes {

class ThirdPersonCameraMode : public FollowCameraMode {
public:
    // What auto-aim turns toward: the aiming service's switch, its target and the target's aim offset.
    struct AutoAim {
        bool use = false;
        engine::GameObject* target = nullptr;
        engine::Vec3 offset{0.f};
    };
    using AutoAimSource = std::function<AutoAim()>;
    // Set by the aiming service while it exists; none reads as auto-aim off.
    static AutoAimSource& AutoAimProvider();
    // Whether the hero's laser power is on (moves the look point further aside); none reads false.
    using LaserSource = std::function<bool(engine::GameObject* target)>;
    static LaserSource& LaserProvider();

    float AutoResetTimeout = 1;
    float AutoResetSpeed = 1;
    bool AutoReset = true;
    float AutoAimSensitivity = 1;
    float AutoAimDuration = 0.2f;

    Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void Reset() override;
    void GameUpdate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    bool HasRotated() const { return hasRotated; }
    float TargetVelocity() const { return targetVelocity; }
    bool AutoAimPerformed() const { return currentAutoAimPerformed; }

protected:
    // The big-character variant: its own table, the side offset straight from the table, no
    // fallback to the player's object, and no pull behind the hero without a manual rotation.
    virtual bool Big() const { return false; }
    virtual void BindTable();
    engine::Vec3 Offset() const;
    void SwingBack(engine::Vec3& dir, float dt);
    void AutoAimStep(float dt);

    bool hasRotated = false;
    float targetVelocity = 0;
    float currentAutoAimDuration = 0;
    bool currentAutoAimPerformed = false;
    bool playerLookedUp_ = false;
};

}  // namespace Game::Character::Modes
