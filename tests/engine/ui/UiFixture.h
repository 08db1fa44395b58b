/*
 * Resets the global world and screen size around each test, so nothing that one test builds or
 * resizes reaches the next. Tests hang boxes under root and update the canvases before relying on
 * positions. Injected pointer events are followed by Process or a frame before their effects are
 * read, and Tap includes that step.
 */
#pragma once
// A screen-space canvas at 1280x720 with helpers to build boxes and drive pointers.
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetSize(1280, 720);
        GameObject* go = GameObject::Create("Canvas");
        canvas = go->AddComponent<Canvas>();
        scaler = go->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280, 720};
        // A value of 1 matches by height: 720 / 720 gives a scale of 1, so canvas units equal
        // pixels.
        scaler->matchWidthOrHeight = 1.f;
        root = &canvas->rectTransform();
        // Gives root its size before a test adds children to it.
        Canvas::ForceUpdateCanvases();
    }
    void TearDown() override {
        World::Reset();
        Screen::SetSize(1280, 720);
    }

    // A box anchored at `anchor` of its parent with its pivot at the centre.
    static RectTransform* Box(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        RectTransform* rt = RectTransform::Create(name, parent);
        // With both anchors on one point the parent's size adds nothing, so the size delta is the
        // box's actual size.
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    template <typename T = Image>
    static T* Add(RectTransform* rt) {
        return rt->gameObject().AddComponent<T>();
    }

    static EventSystem& Events() { return EventSystem::Current(); }
    static void Down(int id, Vec2 p) { Events().InjectPointer(id, p, EventSystem::Phase::Began); }
    static void Move(int id, Vec2 p) { Events().InjectPointer(id, p, EventSystem::Phase::Moved); }
    static void Up(int id, Vec2 p) { Events().InjectPointer(id, p, EventSystem::Phase::Ended); }
    static void Tap(int id, Vec2 p) {
        // Press and release are both injected before a single Process call.
        Down(id, p);
        Up(id, p);
        Events().Process();
    }
    static void Frame(double dt = 1.0 / 60) { World::Get().Frame(dt); }

    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform* root = nullptr;
};

}  // namespace uitest
