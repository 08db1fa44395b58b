/*
 * Sets up the map camera and the textured plane below it, then moves that camera: after the target
 * in the small view, by the map axes in the full one. Awake prepares camera and plane, Start picks
 * the first target, and LateUpdate chooses the mode by IsFullScreen, which ChangeMapSize switches.
 * Taps arrive as offsets from the camera and become rays straight down, filtered by the camera's
 * culling mask, so its position and mask serve both drawing and picking.
 */
#include "hud/MiniMap.h"

#include "combat/EntityManager.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"
#include "hud/MarkForMiniMap.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "vehicles/RoadPoint.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <cmath>

namespace Game::MiniMap {

// The layer number is kept once found; a negative result is looked up again on the next call.
int MiniMap::MiniMapLayer() {
    static int layer = -1;
    if (layer < 0) layer = engine::Layers::NameToLayer(MiniMapLayerName);
    return layer;
}

void MiniMap::Awake() {
    SceneRegistered::Awake();
    if (engine::Camera* cam = MiniMapCamera.Get()) {
        cam->orthographic = true;
        cam->orthographicSize = MiniMapOrthographicSize;
        cam->cullingMask = engine::Layers::Bit(MiniMapLayer());
    }
    if (engine::GameObject* mark = PlayerMark.Get()) mark->SetActive(false);
    BuildPlane();
}

void MiniMap::BuildPlane() {
    const int layer = MiniMapLayer();
    engine::GameObject* parent = WorldSpace.Get();
    auto material = engine::Material::Create(tintColor, engine::ShaderKind::Unlit, "MapPlane");
    material->mainTexture = MapTexture;
    engine::GameObject* plane = engine::CreatePrimitive(engine::PrimitiveType::Plane, "MapPlane",
                                                        parent ? &parent->transform() : nullptr, material);
    plane->transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));
    plane->transform().SetPosition(WorldSpacePosition);
    // Dividing by 10 treats the primitive as 10 units a side: a 1000 x 1000 area gives a scale of
    // 100. WorldSpaceSize.y is the extent along world z.
    plane->transform().SetLocalScale({WorldSpaceSize.x / 10.f, 0.1f, WorldSpaceSize.y / 10.f});
    plane->SetLayer(layer);
    // Taps on the full map find the plane with a ray straight down.
    plane->AddComponent<engine::BoxCollider>(engine::Vec3{10.f, 0.1f, 10.f});
    plane_ = plane;
}

void MiniMap::Start() {
    if (Game::Character::HitEntity* player = Game::Character::Extras::EntityManager::Instance()->Player())
        firstTarget_ = &player->gameObject();
    // A target assigned before Start is kept, while firstTarget_ still remembers the player for
    // ResetTarget.
    if (!Target) Target = firstTarget_;
    // The world's cameras leave the map's layer to the map camera.
    const uint32_t bit = engine::Layers::Bit(MiniMapLayer());
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (cam != MiniMapCamera.Get()) cam->cullingMask &= ~bit;
}

engine::Vec3 MiniMap::RigPosition() const {
    engine::Camera* cam = MiniMapCamera.Get();
    return cam ? cam->transform().Position() : engine::Vec3{0.f};
}

void MiniMap::SetRigPosition(const engine::Vec3& p) {
    if (engine::Camera* cam = MiniMapCamera.Get()) {
        engine::Vec3 at = p;
        // The camera keeps its height whatever p holds, so callers may pass a target's position or
        // a y of 0.
        at.y = cam->transform().Position().y;
        cam->transform().SetPosition(at);
    }
}

void MiniMap::LateUpdate() {
    engine::GameObject* target = Target.Get();
    // Without a target, neither following nor full-map scrolling runs. The player is looked up
    // only while there is no first target either, and following starts on the next call.
    if (!target) {
        if (!firstTarget_)
            if (Game::Character::HitEntity* player = Game::Character::Extras::EntityManager::Instance()->Player())
                Target = firstTarget_ = &player->gameObject();
        return;
    }
    if (IsFullScreen) {
        FullMapControll(engine::Input::GetAxis(HorizontalScrollAxis), engine::Input::GetAxis(VerticalScrollAxis),
                        engine::Input::GetAxis(ZoomAxis));
        return;
    }
    SetRigPosition(target->transform().Position());
    if (engine::RectTransform* icon = PlayerIcon.Get())
        icon->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, -target->transform().EulerAngles().y));
    if (engine::RectTransform* cone = VisibleAreaImage.Get())
        if (engine::GameObject* cam = GameCamera.Get())
            cone->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, -cam->transform().EulerAngles().y));
}

void MiniMap::ChangeMapSize(bool fullScreen) {
    IsFullScreen = fullScreen;
    if (engine::Camera* cam = MiniMapCamera.Get())
        cam->orthographicSize = fullScreen ? FullMapOrthographicSize : MiniMapOrthographicSize;
    // The player mark is placed once, on opening, at its own height; LateUpdate does not move it
    // afterwards.
    if (engine::GameObject* mark = PlayerMark.Get()) {
        mark->SetActive(fullScreen);
        if (engine::GameObject* target = Target.Get(); fullScreen && target) {
            engine::Vec3 p = target->transform().Position();
            p.y = mark->transform().Position().y;
            mark->transform().SetPosition(p);
            mark->transform().SetLocalRotation(engine::math::Euler(0.f, 180.f, target->transform().EulerAngles().y));
        }
    }
}

// The new size is found first, then the scroll is accepted only if the view fits a circle of
// radius limit round the map's centre. By default limit is 1000 * 0.5 + 1000 = 1500, so at size
// 550 the camera may be 950 from the centre. std::clamp needs MinOrthographicSize to be no greater
// than limit.
void MiniMap::FullMapControll(float h, float v, float z) {
    engine::Camera* cam = MiniMapCamera.Get();
    if (!cam) return;
    const float s = cam->orthographicSize;
    const float limit = WorldSpaceSize.x * 0.5f + AdditionalBorderSize;
    const float size = std::clamp(s + z * ZoomSpeed, MinOrthographicSize, limit);
    engine::Vec3 rig = RigPosition();
    // Steps grow with the size, so scrolling looks equally fast at different zooms: with
    // ScrollSpeed 2 and size 550, h = 0.1 moves 110 units, a tenth of the 1100-unit view height.
    engine::Vec3 candidate{rig.x - h * ScrollSpeed * s, 0.f, rig.z - v * ScrollSpeed * s};
    const engine::Vec2 centre{WorldSpacePosition.x, WorldSpacePosition.z};
    const engine::Vec2 off{candidate.x - centre.x, candidate.z - centre.y};
    // A scroll that would leave the circle is dropped whole. Zooming out at the rim pulls the
    // camera inwards instead: from size 550 to 560 the allowed distance shrinks from 950 to 940,
    // so it moves 10 units, stopping at the centre at the latest.
    if (std::sqrt(off.x * off.x + off.y * off.y) > limit - size) {
        candidate = rig;
        if (z * ZoomSpeed > 0.f && size < limit) {
            engine::Vec2 toCentre{centre.x - rig.x, centre.y - rig.z};
            const float l = std::sqrt(toCentre.x * toCentre.x + toCentre.y * toCentre.y);
            if (l > 0.f) {
                const float step = std::min(l, z * ZoomSpeed);
                candidate.x += toCentre.x / l * step;
                candidate.z += toCentre.y / l * step;
            }
        }
    }
    SetRigPosition(candidate);
    cam->orthographicSize = size;
}

engine::Vec3 MiniMap::FindClosestTrafficPoint(const engine::Vec3& p) {
    auto* traffic = Game::Traffic::TrafficManager::TryInstance();
    if (!traffic || !traffic->Awaked()) return p;
    const auto* road = traffic->FindClosestRoadPointFullSearch(p);
    const auto* walk = traffic->FindClosestPedestrianPointFullSearch(p);
    auto d2 = [&](const auto* rp) {
        const engine::Vec3 d = rp->Point - p;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    if (road && walk) return d2(road) < d2(walk) ? road->Point : walk->Point;
    if (road) return road->Point;
    if (walk) return walk->Point;
    return p;
}

void MiniMap::LocateUserMark(const engine::Vec3& offset) {
    if (auto* metros = Game::GlobalComponent::MetroManager::TryInstance(); metros && metros->InMetro) return;
    engine::Camera* cam = MiniMapCamera.Get();
    engine::GameObject* mark = UserMark.Get();
    if (!cam || !mark) return;
    engine::Vec3 snapped = FindClosestTrafficPoint(cam->transform().Position() + offset);
    snapped.y = cam->transform().Position().y;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(snapped, {0.f, -1.f, 0.f}, &hit, cam->farClipPlane, cam->cullingMask)) return;
    const engine::Vec3 d = hit.point - mark->transform().Position();
    // Measured horizontally from the snapped point, not the raw tap; 4096 is 64 squared. Offsets
    // of 40 and 40 give 3200 and hide the mark, 50 and 50 give 5000 and move it. A hidden mark
    // skips the test and is placed.
    if (mark->ActiveSelf() && d.x * d.x + d.z * d.z < 4096.f) {
        mark->SetActive(false);
        return;
    }
    mark->transform().SetPosition(hit.point);
    mark->SetActive(true);
}

void MiniMap::MarkOnClick(const engine::Vec3& offset) {
    engine::Camera* cam = MiniMapCamera.Get();
    if (!cam) return;
    engine::RaycastHit hit;
    // Unlike the waypoint, this tap is not snapped to a road, since an icon has to be hit where it
    // is drawn.
    if (!engine::Physics::Raycast(cam->transform().Position() + offset, {0.f, -1.f, 0.f}, &hit, cam->farClipPlane,
                                  cam->cullingMask))
        return;
    if (auto* button = hit.collider ? hit.collider->gameObject().GetComponent<MarkButton>() : nullptr)
        button->OnMarkClick();
}

}  // namespace Game::MiniMap
