#pragma once
// The scene's map: a top-down orthographic camera that draws only the "MiniMap" layer, where a
// plane carries the city's picture and marks float above it. The small view follows a target (the
// player, or the vehicle being driven); the full map scrolls and zooms by the map axes and holds
// the player's waypoint. Instance: the registered map, else the first found in the scene.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "engine/scene/Object.h"
#include "missions/SceneRegistered.h"

#include <memory>

namespace engine {
class Camera;
class RectTransform;
class Texture;
}  // namespace engine

namespace Game::MiniMap {

class MiniMap : public Game::GlobalComponent::SceneRegistered<MiniMap> {
public:
    static constexpr float AdditionalBorderSize = 1000.f;
    static constexpr const char* MiniMapLayerName = "MiniMap";
    static constexpr const char* HorizontalScrollAxis = "Horizontal_Map";
    static constexpr const char* VerticalScrollAxis = "Vertical_Map";
    static constexpr const char* ZoomAxis = "MapZoom";

    engine::Weak<engine::GameObject> Target;
    engine::Weak<engine::GameObject> GameCamera;
    engine::Weak<engine::Camera> MiniMapCamera;
    // The mapped area: its centre (the plane's place) and its size in world units (x, z).
    engine::Vec3 WorldSpacePosition{0.f};
    engine::Vec2 WorldSpaceSize{1000.f, 1000.f};
    // Parent of the map's plane and icons.
    engine::Weak<engine::GameObject> WorldSpace;
    engine::Weak<engine::RectTransform> PlayerIcon;
    engine::Weak<engine::RectTransform> VisibleAreaImage;
    std::shared_ptr<engine::Texture> MapTexture;

    float MiniMapOrthographicSize = 120.f;
    float FullMapOrthographicSize = 550.f;
    float MinOrthographicSize = 250.f;
    float MaxOrthographicSize = 1600.f;
    float ScrollSpeed = 2.f;
    float ZoomSpeed = 10.f;
    engine::Weak<engine::GameObject> UserMark;
    engine::Weak<engine::GameObject> PlayerMark;
    bool IsFullScreen = false;
    engine::Color tintColor{1.f, 1.f, 1.f, 0.9f};

    static int MiniMapLayer();

    void Awake() override;
    // The first target is the player, once the player is registered.
    void Start() override;
    void LateUpdate() override;

    void SetTarget(engine::GameObject* target) { Target = target; }
    void ResetTarget() { Target = firstTarget_; }
    void ChangeMapSize(bool fullScreen);
    // The full map's scroll and zoom for one frame of the map axes.
    void FullMapControll(float h, float v, float z);
    // A tap on the full map (a world offset from the map camera): places the waypoint on the
    // nearest road or sidewalk point, or takes it away when the tap is within 64 m of it.
    // Nothing while the player rides the metro.
    void LocateUserMark(const engine::Vec3& offset);
    // A tap on the full map that meets a mark's icon reaches that mark.
    void MarkOnClick(const engine::Vec3& offset);
    // The nearest road or sidewalk point of the traffic graphs (a sidewalk wins ties), else p.
    static engine::Vec3 FindClosestTrafficPoint(const engine::Vec3& p);
    engine::GameObject* Plane() const { return plane_.Get(); }

private:
    void BuildPlane();
    engine::Vec3 RigPosition() const;
    void SetRigPosition(const engine::Vec3& p);

    engine::Weak<engine::GameObject> firstTarget_;
    engine::Weak<engine::GameObject> plane_;
};

}  // namespace Game::MiniMap
