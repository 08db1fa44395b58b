/*
 * Shows a stat as a scaled bar with a rounded percentage, turned to match the camera's rotation.
 * Each update first decides whether the bar's children are visible, and a hidden bar skips the
 * remaining work.
 */
#include "hud/WorldStatBar.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <cmath>

void WorldStatBar::Awake() {
    CharacterStatDisplay::Awake();
    if (!TextMesh) TextMesh = gameObject().GetComponentInChildren<engine::Text>(true);
}

void WorldStatBar::SetChildren(bool active) {
    // isSetActive_ remembers the last state, so repeated updates leave the children alone.
    if (isSetActive_ == active) return;
    isSetActive_ = active;
    for (engine::Transform* child : transform().Children()) child->gameObject().SetActive(active);
}

void WorldStatBar::UpdateDisplayValue() {
    // The negated test also hides the bar for a NaN, and passing it implies max is above zero for
    // the division.
    if (!(current > 0.f && current < max)) {
        SetChildren(false);
        return;
    }
    SetChildren(true);
    percentage = current / max;
    if (engine::GameObject* fill = SpriteFrontTrf.Get()) {
        engine::Vec3 s = fill->transform().LocalScale();
        fill->transform().SetLocalScale({percentage, s.y, s.z});
    }
    if (engine::Text* text = TextMesh.Get())
        text->text = std::to_string(static_cast<int>(std::lround(percentage * 100.f))) + ofHundredString;
    engine::GameObject* cam = CamTrf.Get();
    if (!cam)
        if (engine::Camera* main = engine::Camera::main()) cam = &main->gameObject();
    if (cam) transform().SetRotation(cam->transform().Rotation());
}
