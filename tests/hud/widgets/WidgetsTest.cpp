// The on-screen widgets driven by injected touches: the stick's axes, the dead zone, the camera
// pad, the wheel's turn and return, the pair of axis buttons, and panels that drop their widgets'
// axes when they close.
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "hud/AxisTouchButton.h"
#include "hud/ControlButtonManager.h"
#include "hud/JoyPad.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"
#include "hud/VehicleControlPanels.h"
#include "hud/Wheel.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;
using Phase = engine::EventSystem::Phase;

class WidgetsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        UiFixture::TearDown();
    }
    static void Frame() { engine::World::Get().Frame(1.0 / 60); }
    static void Touch(int id, Vec2 at, Phase phase) {
        Events().InjectPointer(id, at, phase);
        Frame();
    }
    // A 300 x 300 stick area centred at (200, 200) on screen.
    Joystick* MakeStick() {
        RectTransform* area = Box("Stick", root, {0, 0}, {200, 200}, {300, 300});
        Add(area);
        RectTransform* base = Box("Base", area, {0.5f, 0.5f}, {0, 0}, {180, 180});
        RectTransform* thumb = Box("Thumb", area, {0.5f, 0.5f}, {0, 0}, {80, 80});
        auto* stick = area->gameObject().AddComponent<Joystick>();
        stick->Base = base;
        stick->Thumb = thumb;
        Frame();
        return stick;
    }
};

TEST_F(WidgetsTest, TheStickPublishesItsAxesFromATouchAndDropsThemWhenDisabled) {
    Joystick* stick = MakeStick();
    EXPECT_TRUE(engine::Input::AxisExists("Horizontal"));
    Touch(3, {200, 200}, Phase::Began);  // the floating stick comes to the finger
    Touch(3, {350, 200}, Phase::Moved);  // 150 px right with a range of 100
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0.f);
    EXPECT_NEAR(glm::length(stick->Thumb->AnchoredPosition() - stick->Base->AnchoredPosition()), 100.f, 1e-3f);

    Touch(3, {300, 300}, Phase::Moved);  // 45 degrees at 100 px each way: (1, 1), not a unit vector
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.f);
    Touch(3, {250, 170}, Phase::Moved);
    EXPECT_NEAR(engine::Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(engine::Input::GetAxis("Vertical"), -0.3f, 1e-4f);

    stick->SetEnabled(false);  // a panel closing while the stick is held
    EXPECT_FALSE(engine::Input::AxisExists("Horizontal"));
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.f);
    Touch(3, {250, 170}, Phase::Ended);
}

TEST_F(WidgetsTest, ReleasingTheStickPublishesZeroAndACurveKeepsTheSign) {
    Joystick* stick = MakeStick();
    stick->InputModefaer = [](float v) { return v * v; };
    Touch(1, {200, 200}, Phase::Began);
    Touch(1, {150, 200}, Phase::Moved);
    EXPECT_NEAR(engine::Input::GetAxis("Horizontal"), -0.25f, 1e-5f);
    Touch(1, {150, 200}, Phase::Ended);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(stick->Thumb->AnchoredPosition(), Vec2(0, 0));
}

TEST_F(WidgetsTest, TheDeadZoneSwallowsSmallOffsetsAndStillReachesTheRange) {
    const struct {
        float value, range, limit, expected;
    } table[] = {{15, 100, 0.2f, 0.f},   {60, 100, 0.2f, 50.f}, {-60, 100, 0.2f, -50.f}, {100, 100, 0.2f, 100.f},
                 {50, 100, 1.f, 0.f},    {50, 0, 0.2f, 0.f},    {50, 100, -0.1f, 0.f},   {40, 100, 0.f, 40.f}};
    for (const auto& c : table)
        EXPECT_NEAR(JoyPad::ClampTwoSided(c.value, c.range, c.limit), c.expected, 1e-4f)
            << c.value << " " << c.range << " " << c.limit;
}

TEST_F(WidgetsTest, TheCameraPadPublishesTheDragAsAFractionOfTheScreenAndZeroAtRest) {
    engine::Screen::SetSize(1920, 1080);
    engine::Canvas::ForceUpdateCanvases();
    RectTransform* area = Box("Pad", root, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    Add(area);
    auto* pad = area->gameObject().AddComponent<TouchPad>();
    pad->HorizontalAxisName = "Mouse X";
    pad->VerticalAxisName = "Mouse Y";
    Frame();
    Touch(2, {900, 500}, Phase::Began);
    Touch(2, {996, 500}, Phase::Moved);
    Frame();  // the pad reads its pointer in the frame after the UI moved it
    EXPECT_NEAR(engine::Input::GetAxis("Mouse X"), 0.05f, 1e-5f);
    Frame();  // the finger rests
    EXPECT_EQ(engine::Input::GetAxis("Mouse X"), 0.f);
    Touch(2, {996, 500}, Phase::Ended);
    EXPECT_FALSE(pad->Dragging());
}

TEST_F(WidgetsTest, TheWheelStopsAtItsLimitIgnoresItsCentreAndEasesBack) {
    RectTransform* area = Box("Wheel", root, {0, 0}, {300, 300}, {300, 300});
    Add(area);
    auto* wheel = area->gameObject().AddComponent<Wheel>();
    Frame();
    // Clockwise turns in steps of 45 degrees around the centre (300, 300).
    const Vec2 around[] = {{300, 400}, {370.7f, 370.7f}, {400, 300}, {370.7f, 229.3f},
                           {300, 200}, {229.3f, 229.3f}, {200, 300}, {229.3f, 370.7f}};
    Touch(4, around[0], Phase::Began);
    for (int i = 1; i <= 16; ++i) Touch(4, around[i % 8], Phase::Moved);  // two turns: 720 degrees
    EXPECT_FLOAT_EQ(wheel->Angle(), 540.f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.f);
    Touch(4, {300, 300}, Phase::Moved);  // the very centre: no direction, no change
    EXPECT_FLOAT_EQ(wheel->Angle(), 540.f);
    EXPECT_FALSE(std::isnan(engine::Input::GetAxis("Horizontal")));
    Touch(4, {300, 300}, Phase::Ended);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_LT(wheel->Angle(), 540.f * 0.6f);
    EXPECT_GT(wheel->Angle(), 0.f);
}

TEST_F(WidgetsTest, AHeldAxisButtonReachesItsValueAndReturnsToZeroAfterRelease) {
    RectTransform* left = Box("Left", root, {0, 0}, {100, 100}, {80, 80});
    RectTransform* right = Box("Right", root, {0, 0}, {300, 100}, {80, 80});
    Add(left);
    Add(right);
    auto* l = left->gameObject().AddComponent<AxisTouchButton>();
    l->axisValue = -1.f;
    auto* r = right->gameObject().AddComponent<AxisTouchButton>();
    Frame();
    EXPECT_EQ(l->PairedWith(), r);
    Touch(5, {300, 100}, Phase::Began);
    for (int i = 0; i < 30; ++i) Frame();  // half a second at 3 per second
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.f);
    Touch(5, {300, 100}, Phase::Ended);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.f);  // no residue
}

TEST_F(WidgetsTest, AClosedBikePanelCancelsItsPendingGetOutButton) {
    RectTransform* panelRt = Box("Bike", root, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* panel = panelRt->gameObject().AddComponent<Game::GlobalComponent::BikeControlPanel>();
    engine::GameObject* button = engine::GameObject::Create("GetOut", &panelRt->transform());
    panel->GetOutButton = button;
    panel->GetInAnimationLength = 1.f;
    auto* pedals = panelRt->gameObject().AddComponent<ControlButtonManager>();
    panel->ButtonManager = pedals;
    Frame();
    panel->OnOpen();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(button->ActiveSelf());  // not before the get-in animation is over
    panel->OnClose();
    EXPECT_FALSE(engine::Input::AxisExists("Vertical"));
    panel->OnOpen();  // a quick way out and back in
    for (int i = 0; i < 45; ++i) Frame();
    EXPECT_FALSE(button->ActiveSelf());  // the first opening's call was cancelled
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(button->ActiveSelf());
}

}  // namespace
