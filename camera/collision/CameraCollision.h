#pragma once
// Keeps the chase cameras out of walls. Given the orbited point, the target's head, the view
// direction and the wanted distance, it answers how far toward the head the look point must move
// and how far back from the look point the camera may stand; it also lowers the camera's near
// clip plane when the camera comes very close to its look point.
#include "camera/collision/SimpleCollision.h"
#include "camera/collision/SphericalCollision.h"
#include "camera/collision/TargetCollision.h"
#include "camera/collision/ViewCollision.h"
#include "camera/collision/VolumetricCollision.h"
#include "core/SingletonRegistered.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
}

namespace Game::Character {

namespace Configs {
class CollisionConfig;
}

class CameraCollision : public RegisteredSingleton<CameraCollision> {
public:
    static constexpr const char* kNotInitializedMessage = "CameraCollision is not initialized";
    static constexpr float DistanceToSwitchNearClipPlanes = 2;
    static constexpr float LowDistanceNearClipPlanes = 0.07f;

    struct Result {
        float fraction;  // of the way from the head to the base point the look point may go
        float distance;  // allowed distance back from the look point
    };

    bool Enabled = true;

    // The registered collision, or null when the scene has none.
    static CameraCollision* Instance() { return TryInstance(); }

    Result ProcessCollision(const engine::Vec3& basePoint, const engine::Vec3& head, const engine::Vec3& dir,
                            float distance);
    float GetClipSpeed() const;
    float GetReturnSpeed() const;
    float GetTargetClipSpeed() const;
    float GetReturnTargetSpeed() const;
    float GetRaycastTolerance() const;
    float GetHeadOffset() const;
    ViewCollision::CollisionClass GetCollisionClass(const engine::Collider& collider) const;
    void SetCollisionConfig(const std::string& mode);
    void Enable(bool enable) { Enabled = enable; }
    void ControllCameraNearClipPlanes(float distance);
    Configs::CollisionConfig* Configuration() const { return config; }
    float NearClipPlane() const { return cameraNearClipPlanes; }

    void Awake() override;
    void Start() override;

private:
    engine::Weak<engine::Camera> viewCamera;
    Configs::CollisionConfig* config = nullptr;
    std::unique_ptr<TargetCollision> targetCollision;
    std::unique_ptr<SimpleCollision> simpleCollision;
    std::unique_ptr<VolumetricCollision> volumetricCollision;
    std::unique_ptr<SphericalCollision> sphericalCollision;
    float standartNeapClipPlane = 0.01f;
    float cameraNearClipPlanes = -1;
};

}  // namespace Game::Character
