/*
 * Lays out the touch controls: one panel for each way of moving, on foot, in flight or in a
 * vehicle, all under one Controls object. Small builders make the shared parts, such as sticks,
 * pads, pedals and buttons, and PlaceControlPanels combines them and passes them to each panel's
 * component. The parts do not call the hero or the vehicles; they feed named axes and virtual
 * buttons, so panels that use the same names drive the same input. The character panel is the
 * first to open, and the vehicle panels are switched off once built.
 */
#include "content/shell/HudControls.h"

#include "content/UiWidgets.h"
#include "content/shell/ShellUi.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CharacterControlPanel.h"
#include "hud/ControlButtonManager.h"
#include "hud/ControlsPanelManager.h"
#include "hud/InputButton.h"
#include "hud/JoyPad.h"
#include "hud/LookControlsSwitcher.h"
#include "hud/Joystick.h"
#include "hud/MenuPanelManager.h"
#include "hud/TouchPad.h"
#include "hud/VehicleControlPanels.h"
#include "player/CharacterPropsController.h"

#include <string>

namespace content::shell {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec4;
using Game::GlobalComponent::ControlsType;

namespace {

// All three colours are mostly see-through, so the game stays visible beneath the controls.
constexpr Vec4 kRing{1.f, 1.f, 1.f, 0.12f};
constexpr Vec4 kKnob{1.f, 1.f, 1.f, 0.35f};
constexpr Vec4 kPadButton{0.1f, 0.12f, 0.16f, 0.55f};

// Both anchors are the same point, so the size given is the real size in canvas units and does not
// stretch with the parent.
RectTransform* Area(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    // Catches the pointer without drawing anything.
    rt->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    return rt;
}

// A knob that does not catch the pointer, placed by its stick around the area's pivot.
RectTransform* Knob(const char* name, RectTransform* area, Vec2 pivot, float size, Vec4 color) {
    RectTransform* rt = ui::Box(name, area, pivot, {0, 0}, {size, size}, color);
    rt->SetPivot({0.5f, 0.5f});
    rt->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    return rt;
}

// The touch area is larger than what is drawn: 300 across, around a ring of 180 and a thumb of 80.
// A stick placed at 190 from the corner therefore starts 40 in from both edges. The knobs ignore
// the pointer, so a touch on them still reaches the area, where the Joystick sits.
Joystick* Stick(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, const char* horizontal,
                const char* vertical, Joystick::AxisOption axes = Joystick::AxisOption::Both) {
    RectTransform* area = Area(name, parent, anchor, {0.5f, 0.5f}, pos, {300, 300});
    auto* stick = area->gameObject().AddComponent<Joystick>();
    stick->Base = Knob("Base", area, {0.5f, 0.5f}, 180, kRing);
    stick->Thumb = Knob("Thumb", area, {0.5f, 0.5f}, 80, kKnob);
    stick->horizontalAxisName = horizontal;
    stick->verticalAxisName = vertical;
    stick->axesToUse = axes;
    return stick;
}

// The camera drag over the right part of the screen.
TouchPad* CameraPad(RectTransform* parent) {
    RectTransform* area = RectTransform::Create("RotatePad", parent);
    // Covers the right 55 percent of the width and the lower 80 percent of the height at any
    // screen size; the zero size delta adds nothing to that. The top fifth stays free of camera
    // drags.
    area->SetAnchors({0.45f, 0.f}, {1.f, 0.8f});
    area->SetSizeDelta({0, 0});
    area->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    auto* pad = area->gameObject().AddComponent<TouchPad>();
    pad->HorizontalAxisName = "Horizontal_R";
    pad->VerticalAxisName = "Vertical_R";
    pad->Sensitivity = 40.f;
    return pad;
}

// The aim pad at the right-hand edge; the look switcher or the panel turns it on.
JoyPad* AimPad(RectTransform* parent) {
    RectTransform* area = Area("AimJoystick", parent, {1, 0}, {1, 0}, {0, 0}, {360, 360});
    auto* pad = area->gameObject().AddComponent<JoyPad>();
    // Invisible, without knobs: it lies under the action buttons and takes over the camera while aiming.
    pad->HorizontalAxisName = "Horizontal_R";
    // The same axis names as CameraPad, so whatever reads the view need not know which of the two
    // pads is in use.
    pad->VerticalAxisName = "Vertical_R";
    pad->PadControlStyle = JoyPad::ControlStyle::Look;
    pad->Multipler = 40.f;
    // Starts disabled, so that it does not feed those shared axes alongside the camera pad.
    pad->SetEnabled(false);
    // A touch here aims and fires at once; the camera drag takes over again on release.
    area->gameObject().AddComponent<LookControlsSwitcher>();
    return pad;
}

// A round-ish action button holding a virtual button while pressed.
engine::GameObject* PadButton(const std::string& name, RectTransform* parent, Vec2 pos, const char* button,
                              const std::string& caption, float size = 96) {
    // Placed from the lower right corner, so x offsets are negative. Buttons of 96 in steps of
    // 112, at -24 and -136, leave gaps of 16.
    RectTransform* rt = ui::Box(name, parent, {1, 0}, pos, {size, size}, kPadButton);
    ui::Label("Caption", rt, caption, 20);
    rt->gameObject().AddComponent<VirtualButton>()->ButtonName = button;
    return &rt->gameObject();
}

// The aim pad is made after the camera pad it overlaps and so lies above it; the buttons a panel
// adds later lie above both. Changing this order changes which one gets a touch.
Game::GlobalComponent::HeroWidgets HeroSet(RectTransform* panel) {
    Game::GlobalComponent::HeroWidgets w;
    w.RotatePad = CameraPad(panel);
    w.MoveJoystick = Stick("MoveJoystick", panel, {0, 0}, {190, 190}, "Horizontal", "Vertical");
    w.AimJoystick = AimPad(panel);
    return w;
}

// P must be a component with a ControlsType member. The panel itself is transparent and carries an
// Animator, through which a panel manager opens it.
template <typename P>
P* AddPanel(const std::string& name, RectTransform* parent, ControlsType type) {
    engine::Animator* animator = Panel(name, parent, {0, 0, 0, 0});
    auto* panel = animator->gameObject().AddComponent<P>();
    panel->ControlsType = type;
    return panel;
}

// Gas and brake on one axis.
ControlButtonManager* Pedals(RectTransform* panel) {
    RectTransform* pedals = RectTransform::Create("Pedals", panel);
    pedals->Stretch();
    auto* manager = pedals->gameObject().AddComponent<ControlButtonManager>();
    const std::pair<const char*, float> pedal[] = {{"Gas", 1.f}, {"Brake", -1.f}};
    for (int i = 0; i < 2; ++i) {
        // Gas sits at -24 and Brake at -154; being 110 wide, they leave 20 between them.
        RectTransform* rt = ui::Box(pedal[i].first, pedals, {1, 0}, {-24.f - 130.f * i, 24}, {110, 150}, kPadButton);
        ui::Label("Caption", rt, pedal[i].first, 20);
        engine::Weak<ControlButtonManager> ref(manager);
        // Copied for each pedal, because the handler runs long after the loop and its table are
        // gone.
        const float value = pedal[i].second;
        auto* down = rt->gameObject().AddComponent<ButtonOnDown>();
        down->OnDownEvents.AddListener([ref, value] {
            if (ref) ref->SetAxis(value);
        });
        // Letting go brings the axis back to zero; without this the vehicle would keep the last
        // pedal's value.
        auto* up = rt->gameObject().AddComponent<ButtonOnUp>();
        up->OnUpEvents.AddListener([ref] {
            if (ref) ref->SetAxis(0.f);
        });
    }
    return manager;
}

// Comes switched off. A panel that keeps the returned object can show it later; the car panel,
// which does not keep it, turns it on at once.
engine::GameObject* GetOut(RectTransform* panel) {
    engine::GameObject* b = PadButton("GetOutButton", panel, {-24, 400}, "Action", "Exit", 80);
    b->SetActive(false);
    return b;
}

// Both sets belong to the Character type, and each has its own sticks and pads, since only one set
// is shown at a time.
void BuildCharacterPanel(Game::GlobalComponent::SubPanelsController* character) {
    RectTransform* characterRt = &RectTransform::Of(character->gameObject());
    const char* names[] = {"OnGroundControls", "FlyControls"};
    for (int i = 0; i < 2; ++i) {
        RectTransform* rt = RectTransform::Create(names[i], characterRt);
        rt->Stretch();
        auto* sub = rt->gameObject().AddComponent<Game::SubCharacterPanel>();
        sub->ControlsType = ControlsType::Character;
        sub->Widgets = HeroSet(rt);
        if (i == 0) {
            PadButton("Jump", rt, {-24, 24}, "Jump", "Jump");
            PadButton("Fire", rt, {-136, 24}, "Fire", "Fire");
            PadButton("Sprint", rt, {-24, 136}, "Sprint", "Run");
            // Both sets press the same Fly button: here it takes off, and in the flying set,
            // captioned Land, it ends the flight.
            PadButton("Fly", rt, {-136, 136}, "Fly", "Fly");
            // Shown by the player side near a vehicle, and for the transformation.
            PadButton("GetInButton", rt, {-24, 248}, "Action", "Enter", 80)->SetActive(false);
            // Presses the same Action button as Enter beside it; only the caption and the occasion
            // differ.
            PadButton("Transformation", rt, {-120, 248}, "Action", "Morph", 80)->SetActive(false);
            // Shown by the proximity sensor at a metro entrance and beside a ride-on prop.
            PadButton("GetInMetroButton", rt, {-24, 344}, "GetInMetro", "Metro", 80)->SetActive(false);
            // The name comes from the controller that listens for it, so the two cannot drift
            // apart.
            PadButton("GetInPropsButton", rt, {-120, 344}, CharacterPropsController::PropButtonName, "Ride", 80)
                ->SetActive(false);
        } else {
            PadButton("Fly", rt, {-24, 24}, "Fly", "Land");
            PadButton("Sprint", rt, {-136, 24}, "Sprint", "Boost");
        }
        // The order counts: index 0 is the ground set and index 1 the flying set, which the line
        // after the loop relies on.
        character->ControlPanels.emplace_back(&rt->gameObject());
    }
    character->ControlPanels[1]->SetActive(false);
}

}  // namespace

void PlaceControlPanels(RectTransform* game) {
    RectTransform* controls = RectTransform::Create("Controls", game);
    controls->Stretch();
    // A manager of its own, apart from the one on the HUD's canvas: this one switches between
    // control panels while the game panel stays open.
    auto* panels = controls->gameObject().AddComponent<MenuPanelManager>();

    auto* character =
        AddPanel<Game::GlobalComponent::SubPanelsController>("Character", controls, ControlsType::Character);
    BuildCharacterPanel(character);
    panels->FirstOpen = character->GetPanelAnimator();

    auto* car = AddPanel<Game::GlobalComponent::CarControlPanel>("Car", controls, ControlsType::Car);
    RectTransform* carRt = &RectTransform::Of(car->gameObject());
    // Steers with the horizontal axis only; gas and brake are left to the pedals.
    Stick("Steering", carRt, {0, 0}, {190, 190}, "Horizontal", "Vertical", Joystick::AxisOption::OnlyHorizontal);
    Pedals(carRt);
    GetOut(carRt)->SetActive(true);

    for (auto [name, type] : {std::pair{"Moto", ControlsType::Moto}, std::pair{"Bike", ControlsType::Bike},
                              std::pair{"Tank", ControlsType::Tank}}) {
        // A tank panel is handled here as a bike panel, so the three share one setup and the tank
        // adds its gun afterwards.
        Game::GlobalComponent::BikeControlPanel* panel =
            type == ControlsType::Tank
                ? AddPanel<Game::GlobalComponent::TankControlPanel>(name, controls, type)
                : AddPanel<Game::GlobalComponent::BikeControlPanel>(name, controls, type);
        RectTransform* rt = &RectTransform::Of(panel->gameObject());
        panel->Joysticks.emplace_back(
            Stick("Steering", rt, {0, 0}, {190, 190}, "Horizontal", "Vertical", Joystick::AxisOption::OnlyHorizontal));
        panel->ButtonManager = Pedals(rt);
        panel->GetOutButton = GetOut(rt);
        if (type == ControlsType::Tank) {
            PadButton("Fire", rt, {-24, 200}, "Fire", "Fire");
            // The cast holds because for this type the object was created as a TankControlPanel
            // above.
            auto* tank = static_cast<Game::GlobalComponent::TankControlPanel*>(panel);
            tank->ReloadIndicator = ui::Box("ReloadIndicator", rt, {1, 0}, {-24, 300}, {96, 8}, kAccentColor)
                                        ->gameObject()
                                        .GetComponent<engine::Image>();
            panel->GetInAnimationLength = 1.5f;
        }
    }

    // Aims and moves like the hero, with the full set of sticks and pads instead of steering and
    // pedals.
    auto* copter = AddPanel<Game::Vehicle::HelicopterControlPanel>("Copter", controls, ControlsType::Copter);
    RectTransform* copterRt = &RectTransform::Of(copter->gameObject());
    copter->Widgets = HeroSet(copterRt);
    PadButton("Fire", copterRt, {-24, 24}, "Fire", "Fire");
    copter->GetOutButton = GetOut(copterRt);

    auto* mech = AddPanel<Game::GlobalComponent::MechControlPanel>("Mech", controls, ControlsType::Mech);
    RectTransform* mechRt = &RectTransform::Of(mech->gameObject());
    mech->Widgets = HeroSet(mechRt);
    PadButton("Fire", mechRt, {-24, 24}, "Fire", "Fire");
    PadButton("Fire2", mechRt, {-136, 24}, "Fire2", "Rocket");
    // A thin bar 16 above the turn buttons, which end at 232, and as wide as one of them.
    mech->ReloadIndicator =
        ui::Box("ReloadIndicator", mechRt, {1, 0}, {-24, 248}, {96, 8}, kAccentColor)->gameObject().GetComponent<engine::Image>();
    mech->GetOutButton = GetOut(mechRt);
    mech->RotateRight = PadButton("RotateRight", mechRt, {-24, 136}, "TurnRight", ">");
    mech->RotateLeft = PadButton("RotateLeft", mechRt, {-136, 136}, "TurnLeft", "<");
    // The panel keeps both turn buttons, so they can be shown when needed; until then they stay
    // hidden.
    mech->RotateRight->SetActive(false);
    mech->RotateLeft->SetActive(false);
    mech->GetInAnimationLength = 2.f;

    // Switched off only after their parts are in. The list names the base class because the three
    // pointers have different types.
    for (auto* p : std::initializer_list<Game::GlobalComponent::ControlPanel*>{car, copter, mech})
        p->gameObject().SetActive(false);
    // These panels were made in a loop and not kept in variables, so they are found again by name.
    // The names must match those given in that loop, or a panel would stay visible over the
    // character's controls.
    for (const char* name : {"Moto", "Bike", "Tank"}) {
        for (auto* child : controls->gameObject().transform().Children())
            if (child->gameObject().Name() == name) child->gameObject().SetActive(false);
    }
    // Added last, when all the panels it shares this object with are in place and in their
    // starting state.
    controls->gameObject().AddComponent<Game::GlobalComponent::ControlsPanelManager>();
}

}  // namespace content::shell
