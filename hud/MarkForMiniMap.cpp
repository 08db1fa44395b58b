/*
 * Keeps a sprite above the map's plane over its object and swaps it for an edge arrow when the
 * map's target is too far away. Start reads the map's size and height, then draws the icon;
 * LateUpdate afterwards moves both sprites and decides which one is active, using ArrowPlace for
 * the geometry. Hiding the icon uses drawing_ and alpha, while the swap between icon and arrow
 * uses the objects' active state.
 */
#include "hud/MarkForMiniMap.h"

#include "engine/math/Rotation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/MiniMap.h"

#include <cmath>

namespace Game::MiniMap {

std::optional<engine::Vec3> MarkForMiniMap::ArrowPlace(const engine::Vec3& mark, const engine::Vec3& target,
                                                       float visibleRange, bool fullScreen, bool fullMapArrow,
                                                       float notFullMapVisibleRange) {
    const engine::Vec2 d{mark.x - target.x, mark.z - target.z};
    const float d2 = d.x * d.x + d.y * d.y;
    if (fullScreen || d2 <= visibleRange * visibleRange) return std::nullopt;
    if (!fullMapArrow && d2 >= notFullMapVisibleRange * notFullMapVisibleRange) return std::nullopt;
    // The range test above has already returned for a zero distance, so the division is defined.
    // With a range of 100 and a mark 300 by 400 away, the length is 500 and the arrow stands 60 by
    // 80 from the target.
    const float l = std::sqrt(d2);
    return engine::Vec3{target.x + d.x / l * visibleRange, 0.f, target.z + d.y / l * visibleRange};
}

void MarkForMiniMap::Start() {
    MiniMap* map = MiniMap::Instance();
    miniMap_ = map;
    if (!map) return;
    // A map size of 120 gives a range of 107, so the icon yields to the arrow 13 units before the
    // view's edge.
    visibleRange_ = map->MiniMapOrthographicSize - MarkVisibleOffset;
    iconY_ = SortLayer + map->WorldSpacePosition.y + 1.f;
    DrawIcon();
}

engine::GameObject* MarkForMiniMap::MakeSprite(const char* name, const std::shared_ptr<engine::Texture>& texture,
                                               float scale, float xRotation) {
    MiniMap* map = miniMap_.Get();
    engine::GameObject* parent = map ? map->WorldSpace.Get() : nullptr;
    engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    engine::Vec3 p = transform().Position();
    go->transform().SetPosition({p.x, iconY_, p.z});
    go->transform().SetRotation(engine::math::Euler(xRotation, 0.f, 0.f));
    go->transform().SetLocalScale(engine::Vec3(scale));
    go->SetLayer(MMLayer);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    // The texture's width, kept at 1 or more, makes the image one unit across, so the local scale
    // becomes its size.
    if (texture) sprite->SetTexture(texture, {}, static_cast<float>(std::max(1, texture->Width())));
    sprite->color = Color;
    return go;
}

void MarkForMiniMap::DrawIcon() {
    if (drawedIcon_) return;
    drawedIcon_ = MakeSprite("MapIcon", IconImage, IconScale, 90.f);
    drawing_ = true;
}

void MarkForMiniMap::SetAlpha(float alpha) {
    for (engine::GameObject* go : {drawedIcon_.Get(), drawedArrow_.Get()})
        if (go)
            if (auto* sprite = go->GetComponent<engine::SpriteRenderer>()) {
                // Colour is written back whole before the alpha, so a tint put on the sprite from
                // elsewhere is lost when the icon is shown or hidden.
                sprite->color = Color;
                sprite->color.a = alpha;
            }
}

void MarkForMiniMap::ShowIcon() {
    drawing_ = true;
    SetAlpha(1.f);
}

void MarkForMiniMap::HideIcon() {
    drawing_ = false;
    SetAlpha(0.f);
}

void MarkForMiniMap::RotateIcon(const engine::Vec3& euler) {
    if (!drawedIcon_) DrawIcon();
    if (engine::GameObject* icon = drawedIcon_.Get())
        icon->transform().SetLocalRotation(engine::math::Euler(0.f, 180.f, euler.y));
}

void MarkForMiniMap::OnEnable() {
    if (drawedIcon_) ShowIcon();
}

void MarkForMiniMap::OnDisable() {
    HideIcon();
    if (engine::GameObject* arrow = drawedArrow_.Get()) arrow->SetActive(false);
}

void MarkForMiniMap::OnDestroy() {
    // Both sprites hang under the map's object rather than this one, so they have to be destroyed
    // by hand.
    for (engine::GameObject* go : {drawedIcon_.Get(), drawedArrow_.Get()})
        if (go) engine::World::Get().Destroy(go);
}

void MarkForMiniMap::LateUpdate() {
    MiniMap* map = miniMap_.Get();
    engine::GameObject* icon = drawedIcon_.Get();
    if (!map || !icon || !drawing_) return;
    const engine::Vec3 p = transform().Position();
    icon->transform().SetPosition({p.x, iconY_, p.z});
    float scale = IconScale;
    // With IconScale 20 and a camera size of 400, the full map's icon gets 20 + 400 / 8 = 70.
    if (map->IsFullScreen)
        if (engine::Camera* cam = map->MiniMapCamera.Get()) scale += cam->orthographicSize / ScaleCounterReduction;
    icon->transform().SetLocalScale(engine::Vec3(scale));

    // The edge check: an arrow toward a mark beyond the small view's range.
    if (!ArrowImage) return;
    engine::GameObject* target = map->Target.Get();
    std::optional<engine::Vec3> at;
    if (target)
        at = ArrowPlace(p, target->transform().Position(), visibleRange_, map->IsFullScreen, FullMapArrow,
                        NotFullMapVisibleRange);
    if (at && !drawedArrow_) drawedArrow_ = MakeSprite("ArrowIcon", ArrowImage, ArrowScale, -90.f);
    engine::GameObject* arrow = drawedArrow_.Get();
    if (arrow && arrow->ActiveSelf() != at.has_value()) arrow->SetActive(at.has_value());
    if (icon->ActiveSelf() == at.has_value()) icon->SetActive(!at.has_value());
    if (!at || !arrow) return;
    arrow->transform().SetPosition({at->x, iconY_, at->z});
    if (RotateArrow) {
        // The bearing from the arrow outward to the mark, in degrees from +z: a mark straight
        // along +x gives atan2(1, 0), which is 90.
        const float yaw = std::atan2(p.x - at->x, p.z - at->z) * 57.29578f;
        arrow->transform().SetRotation(engine::math::Euler(90.f, yaw, 0.f));
    }
}

}  // namespace Game::MiniMap
