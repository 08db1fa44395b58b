#pragma once
// What the vehicle and flight cameras share beyond the follow camera: the rotation read straight
// from the right stick, the pull back with speed, the hold behind the target after activation and
// the automatic turn toward the direction of travel once the stick has been left alone.
#include "camera/modes/FollowCameraMode.h"

namespace Game::Character::Modes {

class ChaseCameraMode : public FollowCameraMode {
public:
    static constexpr const char* HorizontalRName = "Horizontal_R";
    static constexpr const char* VerticalRName = "Vertical_R";

    void Init() override;
    void OnActivate() override;
    void Reset() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    const engine::Vec3& TargetVelocity() const { return targetVelocity; }
    engine::Vec3 FilteredVelocity() const;
    float RollbackDistance() const { return rollbackDistance; }
    float AutoRotSpeed() const { return autoRotSpeed; }
    bool AutoCameraVelocityTurn() const { return autoCameraVelocityTurn; }

protected:
    // The flight camera: its table is rebuilt on every activation, its velocity comes from the
    // frame step and its pitch follows the flight path; the vehicle camera holds a table pitch.
    virtual bool Flight() const = 0;
    virtual void BindTable() = 0;
    // The pitch the hold and the automatic turn go to, in table degrees (down positive).
    virtual float GoalPitchDegrees() const = 0;
    void AddVelocity(const engine::Vec3& v);
    void AutoTurn(float dt);

    engine::Vec3 targetVelocity{0.f};
    float rollbackDistance = 0;
    std::optional<PositionFilter> velocityFilter;
    bool autoCameraVelocityTurn = false;
    float autoRotSpeed = 0;
};

}  // namespace Game::Character::Modes
