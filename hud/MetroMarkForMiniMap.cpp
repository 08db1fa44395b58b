/*
 * Adds the choice of a station to the plain mark: taps, tints and a blinking size. DrawIcon hangs
 * a MarkButton on the icon, EnableTaps later gives it a collider, and a tap then reaches
 * MarckOnClick, which changes the manager's destination or starts the ride. The metro panel sets
 * the sprite, colours and BlinkScale from outside, and LateUpdate applies the scale after the base
 * class has placed the icon.
 */
#include "hud/MetroMarkForMiniMap.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MetroPanel.h"

#include <algorithm>

namespace Game::MiniMap {

namespace {
engine::SpriteRenderer* Sprite(engine::GameObject* icon) {
    return icon ? icon->GetComponent<engine::SpriteRenderer>() : nullptr;
}
}  // namespace

void MetroMarkForMiniMap::DrawIcon() {
    // Noted before the base call, which fills drawedIcon_; a repeated DrawIcon must not add a
    // second button.
    const bool first = !drawedIcon_;
    MarkForMiniMap::DrawIcon();
    if (engine::GameObject* icon = drawedIcon_.Get(); first && icon) icon->AddComponent<MarkButton>()->Init(this);
}

void MetroMarkForMiniMap::EnableTaps() {
    engine::GameObject* icon = drawedIcon_.Get();
    if (!icon || icon->GetComponent<engine::BoxCollider>()) return;
    // The sprite is one unit across; taps anywhere on twice its size find the station.
    icon->AddComponent<engine::BoxCollider>(engine::Vec3{ColliderScaleRate, ColliderScaleRate, 0.01f});
}

void MetroMarkForMiniMap::LateUpdate() {
    MarkForMiniMap::LateUpdate();
    // Relies on the base having just written a fresh scale, so the factor does not build up from
    // frame to frame: 20 with a blink of 1.5 gives 30 each time.
    if (engine::GameObject* icon = drawedIcon_.Get(); icon && drawing_ && BlinkScale != 1.f)
        icon->transform().SetLocalScale(icon->transform().LocalScale() * BlinkScale);
}

void MetroMarkForMiniMap::MarckOnClick() {
    auto* metros = Game::GlobalComponent::MetroManager::TryInstance();
    Game::GlobalComponent::Metro* station = MainMetro.Get();
    if (!metros || !metros->InMetro || !station) return;
    if (metros->TerminusMetro.Get() == station)
        metros->TakeTheSubway();
    else
        metros->SetTerminus(station);
    // After a ride without an exit cutscene the panel may already be closed, and CheckSelected
    // then does nothing.
    if (auto* panel = metros->FindPanel()) panel->CheckSelected();
}

engine::Color MetroMarkForMiniMap::IconColor() const {
    const engine::SpriteRenderer* sprite = Sprite(drawedIcon_.Get());
    return sprite ? sprite->color : Color;
}

void MetroMarkForMiniMap::SetIconColor(const engine::Color& color) {
    if (engine::SpriteRenderer* sprite = Sprite(drawedIcon_.Get())) sprite->color = color;
}

void MetroMarkForMiniMap::Select() { SetIconColor({0.f, 1.f, 0.f, 1.f}); }

void MetroMarkForMiniMap::SetCurrent() {
    // Yellow plus red, channel by channel, kept in range.
    const engine::Color yellow{1.f, 0.92f, 0.016f, 1.f}, red{1.f, 0.f, 0.f, 1.f};
    // Red and alpha reach 2 and are cut to 1, while green and blue gain nothing, so the icon ends
    // up at 1, 0.92, 0.016.
    SetIconColor({std::min(1.f, yellow.r + red.r), std::min(1.f, yellow.g + red.g), std::min(1.f, yellow.b + red.b),
                  std::min(1.f, yellow.a + red.a)});
}

void MetroMarkForMiniMap::DisableSelected() { SetIconColor(engine::Color::White()); }

void MetroMarkForMiniMap::SetNormalSprite(const std::shared_ptr<engine::Texture>&) {
    if (engine::SpriteRenderer* sprite = Sprite(drawedIcon_.Get()); sprite && IconImage)
        sprite->SetTexture(IconImage, {}, static_cast<float>(std::max(1, IconImage->Width())));
    BlinkScale = 1.f;
    DisableSelected();
}

void MetroMarkForMiniMap::SetMetroSprite(const std::shared_ptr<engine::Texture>& sprite) {
    EnableTaps();
    if (engine::SpriteRenderer* r = Sprite(drawedIcon_.Get()); r && sprite)
        r->SetTexture(sprite, {}, static_cast<float>(std::max(1, sprite->Width())));
}

}  // namespace Game::MiniMap
