#pragma once
// Presses and releases a synthetic pointer on the centre of a UI object, found by its path.
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace uitap {

inline engine::GameObject* Require(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
}

// The object's rectangle on the screen, after the canvases are laid out.
inline engine::UiRect OnScreen(engine::GameObject& go) {
    engine::Canvas::ForceUpdateCanvases();
    return engine::RectTransform::Of(go).ScreenRect();
}

// True when the object lies wholly on a screen of that size.
inline bool Inside(engine::GameObject& go, engine::Vec2 screen) {
    const engine::UiRect r = OnScreen(go);
    return r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= screen.x && r.Max().y <= screen.y;
}

inline void Tap(const std::string& path) {
    engine::GameObject* go = Require(path);
    if (!go) return;
    const engine::Vec2 at = OnScreen(*go).Center();
    auto& events = engine::EventSystem::Current();
    events.InjectPointer(0, at, engine::EventSystem::Phase::Began);
    events.InjectPointer(0, at, engine::EventSystem::Phase::Ended);
    events.Process();
}

}  // namespace uitap
