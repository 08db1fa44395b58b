// Sliders, toggles, button tints and scroll views driven by values and by pointers.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <vector>

using namespace uitest;

namespace {

// Drives widgets through their setters and through injected pointers, and records callbacks to
// check how often and in what order they fire. The fixtures and tests place each widget at known
// screen coordinates and force a canvas update, so that pointers can be aimed by number. Slider
// and scroll checks compare the result with the geometry of the track or column, while toggle and
// button checks look at state, graphics and tint.
class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 400-wide track centred on the screen (x 440..840) with a fill area and a fill.
        RectTransform* track = Box("Slider", root, {0.5f, 0.5f}, {0, 0}, {400, 20});
        Add(track);
        slider = Add<Slider>(track);
        RectTransform* area = RectTransform::Create("Fill Area", track);
        area->Stretch();
        fill = RectTransform::Create("Fill", area);
        // A zero delta adds nothing to the span the fill is given inside its area, so at value 0.5
        // it is 200 of the 400 units wide.
        fill->SetSizeDelta({0, 0});
        Add(fill);
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Canvas::ForceUpdateCanvases();
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

// The range is still 0 to 1 here. 5 is clamped to 1 and reported, and 7 is clamped to the same 1,
// so four calls leave two events.
TEST_F(SliderTest, ChangeEventsFireOncePerChangeAndNeverWithoutNotify) {
    slider->SetValue(0.3f);
    slider->SetValue(0.3f);
    slider->SetValue(5.f);  // clamped to the maximum
    slider->SetValue(7.f);  // still the maximum: no change
    EXPECT_EQ(changes, (std::vector<float>{0.3f, 1.f}));
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(changes.size(), 2u);
    // The fill follows either way.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(fill->ScreenRect().size.x, 200.f, 1e-3f);
}

TEST_F(SliderTest, RangeAndWholeNumbers) {
    // The order decides the events. Raising the maximum leaves the value 0 valid and silent, and
    // raising the minimum to 100 then moves it and fires once.
    slider->SetMaxValue(650);
    slider->SetMinValue(100);
    EXPECT_EQ(changes, (std::vector<float>{100.f}));  // the value was pulled into the range
    slider->SetWholeNumbers(true);
    // 333.6 rounds to 334, which lies 234 above the minimum in a range of 550. Half of that range
    // is 275, and 100 + 275 gives the 375 below.
    slider->SetValue(333.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 334.f);
    EXPECT_NEAR(slider->NormalizedValue(), 234.f / 550.f, 1e-6f);
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 375.f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    Down(0, {540, 360});  // a quarter along
    Events().Process();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f);
    // Both moves wait for one Process call but are handled one by one: x 740 is 300 of 400 along,
    // giving 0.75, and x 2000 is clamped to 1. With the press that makes three changes.
    Move(0, {740, 365});
    Move(0, {2000, 365});  // past the end
    Events().Process();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[1], 0.75f, 1e-5f);
    // Switched off in the middle of a drag, with the pointer still down. The move to the left end
    // would otherwise set the value to 0.
    slider->SetInteractable(false);
    Move(0, {440, 365});
    Events().Process();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
}

class ToggleTest : public UiFixture {
protected:
    Toggle* MakeToggle(const char* name, Vec2 pos, bool on) {
        RectTransform* rt = Box(name, root, {0.5f, 0.5f}, pos, {40, 40});
        Add(rt);
        auto* t = Add<Toggle>(rt);
        RectTransform* check = Box("Checkmark", rt, {0.5f, 0.5f}, {0, 0}, {20, 20});
        t->graphic = Add(check);
        // The starting state is set silently and before the listener is added, so the log holds
        // only what the test does.
        t->SetIsOnWithoutNotify(on);
        // The listener keeps the name pointer, not a copy of the text, so callers must pass a
        // string that outlives the toggle, such as a literal.
        t->onValueChanged.AddListener([this, name](bool v) { log.push_back(std::string(name) + (v ? " on" : " off")); });
        return t;
    }
    std::vector<std::string> log;
};

TEST_F(ToggleTest, ClicksFlipAndNotifyButSetWithoutNotifyIsSilent) {
    Toggle* t = MakeToggle("Sound", {0, 0}, false);
    Canvas::ForceUpdateCanvases();
    Tap(0, {640, 360});
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->graphic->Enabled());
    t->SetIsOn(true);  // no change, no event
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->graphic->Enabled());
    Tap(0, {640, 360});
    // Both entries come from the taps. The silent switch to off in between is what lets the second
    // tap turn the toggle on again.
    EXPECT_EQ(log, (std::vector<std::string>{"Sound on", "Sound on"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
    GameObject* holder = GameObject::Create("Group");
    auto* group = holder->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-100, 0}, true);
    Toggle* b = MakeToggle("B", {100, 0}, false);
    // At most one toggle is on when the two join, so joining has no conflict to settle and the log
    // stays empty until the tap.
    a->SetGroup(group);
    b->SetGroup(group);
    Canvas::ForceUpdateCanvases();

    Tap(0, {740, 360});  // B
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    // The toggle that loses its place reports before the one that was tapped.
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    log.clear();
    Tap(0, {740, 360});  // the last one on cannot be switched off
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(log.empty());
    // The group rule holds for silent changes as well: B goes off, and neither toggle reports.
    a->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->IsOn());
    EXPECT_TRUE(log.empty());
    // With this set, the last toggle may go off and leave the group with none on.
    group->allowSwitchOff = true;
    a->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiFixture, ButtonTintFollowsHoverPressAndDisabledStates) {
    RectTransform* rt = Box("Button", root, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image* image = Add(rt);
    auto* button = Add<Button>(rt);
    Canvas::ForceUpdateCanvases();
    // The mouse id is used because the test needs a pointer that hovers before any press.
    const int mouse = PointerEventData::kMouseId;
    EXPECT_EQ(image->Tint(), button->colors.normalColor);
    Move(mouse, {640, 360});
    Events().Process();
    // Exact comparison right after Process expects the tint to switch at once, with no fade over
    // later frames.
    EXPECT_EQ(image->Tint(), button->colors.highlightedColor);
    Down(mouse, {640, 360});
    Events().Process();
    EXPECT_EQ(image->Tint(), button->colors.pressedColor);
    Up(mouse, {640, 360});
    Events().Process();
    // The pointer is still over the button after the release, so the tint returns to highlighted
    // and not to normal.
    EXPECT_EQ(image->Tint(), button->colors.highlightedColor);
    // Disabling must recolour the image by itself, without another Process call.
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), button->colors.disabledColor);
}

class ScrollTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 200x200 viewport centred on the screen (y 260..460) over a 200x600 column.
        RectTransform* viewRt = Box("Scroll View", root, {0.5f, 0.5f}, {0, 0}, {200, 200});
        Add(viewRt);
        scroll = Add<ScrollRect>(viewRt);
        content = RectTransform::Create("Content", viewRt);
        // Anchors and pivot sit on the top edge, so the position's y is 0 at the top and grows as
        // the content moves up. The end is at 600 - 200 = 400.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        scroll->content = content;
        scroll->horizontal = false;
        Canvas::ForceUpdateCanvases();
    }
    // Content top edge relative to the viewport's top.
    float Scrolled() const { return content->AnchoredPosition().y; }
    // Drags from the screen centre in four equal steps; a positive dy moves the content up,
    // towards its end. Everything is processed at once, so no frame time passes during the
    // gesture.
    void DragBy(float dy) {
        Down(0, {640, 360});
        for (int i = 1; i <= 4; ++i) Move(0, {640, 360 + dy * i / 4});
        Up(0, {640, 360 + dy});
        Events().Process();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, ClampedContentStopsAtItsEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the position after a drag is due to the drag alone.
    scroll->inertia = false;
    DragBy(150);
    EXPECT_NEAR(Scrolled(), 150.f, 1e-3f);
    // 150 + 1000 would be 1150 and stops at 400. The next drag of -2000 from there stops at 0.
    DragBy(1000);  // far past the bottom of the content
    EXPECT_NEAR(Scrolled(), 400.f, 1e-3f);
    DragBy(-2000);
    EXPECT_NEAR(Scrolled(), 0.f, 1e-3f);
    EXPECT_EQ(content->AnchoredPosition().x, 0.f);  // the locked axis never moves
    // Half of the 400 units of travel is 200.
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(Scrolled(), 200.f, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-5f);
}

TEST_F(ScrollTest, ElasticContentOvershootsThenReturnsAndInertiaCarriesOn) {
    DragBy(-100);  // pulled down past the top: follows less than the finger
    EXPECT_LT(Scrolled(), 0.f);
    EXPECT_GT(Scrolled(), -100.f);
    // 120 frames of 1/60 make two seconds for the content to spring back.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(Scrolled(), 0.f, 1.f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Down(0, {640, 300});
    // Moves and frames alternate so that the drag takes time: 20 units per frame give the release
    // a speed, which DragBy could not.
    for (int i = 1; i <= 5; ++i) {
        Move(0, {640, 300.f + 20.f * i});
        Frame();
    }
    Up(0, {640, 400});
    Frame();
    const float released = Scrolled();
    EXPECT_GT(scroll->Velocity().y, 0.f);
    // Half a second with no pointer down. The content must keep moving in the drag's direction,
    // yet not pass its end at 400.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(Scrolled(), released);
    EXPECT_LE(Scrolled(), 400.f + 1e-3f);
}

}  // namespace
