/*
 * Builds the in-game progress display: a level bar, a stamina bar and a tabbed upgrade panel
 * opened by a button. The builders create the widgets and link them to the components that fill
 * them in, so several texts start empty. The panel's rows go to UpgradeScreen and its pages to
 * UpgradeManager, which is asked to switch by panel type. PlaceProgressHud runs the builders and
 * hides the panel once it is complete. The upgrade manager must exist beforehand for the pages to
 * be registered.
 */
#include "content/ProgressHud.h"

#include "content/CurrentStaminaDisplay.h"
#include "content/LevelBar.h"
#include "content/UiWidgets.h"
#include "content/UpgradeScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/StatBar.h"
#include "player/StatIcon.h"
#include "player/StatText.h"
#include "player/UpgradeElement.h"
#include "player/UpgradeManager.h"

#include <string>
#include <vector>

namespace content {

namespace {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec4;
using Game::Character::Stats::PanelsList;
using Game::Character::Stats::StatIcon;
using Game::Character::Stats::StatIconList;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::UpgradeElement;
using Game::Character::Stats::UpgradeManager;

constexpr Vec4 kPanelColor{0.05f, 0.06f, 0.09f, 0.88f};
constexpr Vec4 kTrackColor{0.12f, 0.12f, 0.14f, 0.85f};
constexpr Vec4 kButtonColor{0.2f, 0.45f, 0.85f, 1.f};
constexpr Vec4 kExperienceColor{1.f, 0.8f, 0.15f, 1.f};
constexpr Vec4 kStaminaColor{0.25f, 0.8f, 0.35f, 1.f};

struct Tab {
    PanelsList type;
    const char* caption;
    std::vector<StatsList> stats;
};

const std::vector<Tab>& Tabs() {
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the order across the panel, and the first entry is the tab selected at the start.
    static const std::vector<Tab> tabs = {
        {PanelsList::Personage,
         "Hero",
         {StatsList::Health, StatsList::HealthRegeneration, StatsList::Stamina,
          StatsList::StaminaRegeneration}},
        {PanelsList::MeleeWeapon, "Melee", {StatsList::MeleeWeaponDamage, StatsList::MeleeWeaponAttackSpeed}},
        {PanelsList::RangeWeapon,
         "Ranged",
         {StatsList::ScatterBullets, StatsList::SpecialWeaponDamage, StatsList::SpecialWeaponStaminaCost}},
        {PanelsList::Fly, "Flight", {StatsList::SuperFlySpeedMult, StatsList::SuperFlySprintStaminaCost}},
        {PanelsList::Car, "Car", {StatsList::DrivingMaxSpeed, StatsList::CarAcceleration}},
        {PanelsList::Defence,
         "Defence",
         {StatsList::BulletsDefence, StatsList::EnergyDefence, StatsList::ExplosionsDefence}},
        {PanelsList::Special, "Special", {StatsList::ExplosionDamageMult, StatsList::ExplosionForceMult}},
    };
    return tabs;
}

// The names the upgrade rows show.
StatIconList StatNames() {
    // A stat listed in Tabs needs an entry here, as BuildRow looks up its name by stat.
    StatIconList list;
    auto add = [&](StatsList stat, const char* name) { list.Add({nullptr, stat, name}); };
    add(StatsList::Health, "Health");
    add(StatsList::HealthRegeneration, "Health regeneration");
    add(StatsList::Stamina, "Stamina");
    add(StatsList::StaminaRegeneration, "Stamina regeneration");
    add(StatsList::DrivingMaxSpeed, "Driving speed");
    add(StatsList::CarAcceleration, "Acceleration");
    add(StatsList::MeleeWeaponDamage, "Melee damage");
    add(StatsList::MeleeWeaponAttackSpeed, "Melee speed");
    add(StatsList::ScatterBullets, "Bullet scatter");
    add(StatsList::SpecialWeaponDamage, "Power damage");
    add(StatsList::SpecialWeaponStaminaCost, "Power stamina cost");
    add(StatsList::SuperFlySpeedMult, "Flight speed");
    add(StatsList::SuperFlySprintStaminaCost, "Flight sprint cost");
    add(StatsList::ExplosionDamageMult, "Explosion damage");
    add(StatsList::ExplosionForceMult, "Explosion force");
    add(StatsList::BulletsDefence, "Bullet defence");
    add(StatsList::EnergyDefence, "Energy defence");
    add(StatsList::ExplosionsDefence, "Explosion defence");
    return list;
}

// Level number in a badge, experience as a horizontal fill beside it (top left).
void BuildLevelBar(RectTransform* root) {
    RectTransform* frame = RectTransform::Create("LevelBar", root);
    frame->SetAnchors({0, 1}, {0, 1});
    frame->SetPivot({0, 1});
    frame->SetAnchoredPosition({24, -24});
    frame->SetSizeDelta({360, 48});
    auto* bar = frame->gameObject().AddComponent<LevelBar>();

    RectTransform* badge = ui::Box("Level", frame, {0, 0.5f}, {0, 0}, {48, 48}, kButtonColor);
    // The badge and the track are for show, so they don't catch pointer events.
    badge->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    bar->levelText = ui::Label("LevelText", badge, "1", 28);

    // The track starts at 56, the badge's 48 plus a gap of 8, and its width of 304 ends it at the
    // frame's 360.
    RectTransform* track = ui::Box("ExperienceTrack", frame, {0, 0.5f}, {56, 0}, {304, 20}, kTrackColor);
    track->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    RectTransform* fillRt = RectTransform::Create("ExperienceFill", track);
    fillRt->Stretch();
    auto* fill = fillRt->gameObject().AddComponent<engine::Image>();
    fill->color = kExperienceColor;
    // The rectangle keeps the track's full size; the fill amount, which LevelBar changes, decides
    // how much of it is drawn.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    fill->SetFillAmount(0.f);
    bar->experienceFill = fill;
}

// The stamina of the current body: a bar with its value written over it.
void BuildStaminaBar(RectTransform* root) {
    // The 84 down from the top is the level bar's 24 and 48 plus a gap of 12.
    engine::Slider* slider = ui::DisplayBar("StaminaBar", root, {0, 1}, {24, -84}, {360, 24}, kStaminaColor);
    engine::GameObject& go = slider->gameObject();
    auto* bar = go.AddComponent<Game::Character::StatBar>();
    bar->DoBlink = false;  // no blink animation is authored for the HUD
    RectTransform* valueRt = RectTransform::Create("StaminaValue", &RectTransform::Of(go));
    valueRt->Stretch();
    ui::Label("Text", valueRt, "", 18);
    auto* text = valueRt->gameObject().AddComponent<Game::Character::StatText>();
    auto* shown = go.AddComponent<CurrentStaminaDisplay>();
    shown->bar = bar;
    shown->text = text;
}

// One stat: name, bought level (0 to 5), value and the buy button.
void BuildRow(RectTransform* page, UpgradeScreen& screen, const Tab& tab, StatsList stat, int index,
              const StatIconList& names) {
    const std::string statName(EnumName(stat));
    // Rows are 56 high in steps of 64: the fourth starts at 192 down and ends at 248. The page is
    // 340 high, so a sixth row, ending at 376, would overflow it.
    RectTransform* row = ui::Box(statName + "Row", page, {0, 1}, {0, -index * 64.f}, {860, 56}, kTrackColor);
    row->gameObject().GetComponent<engine::Image>()->raycastTarget = false;

    RectTransform* nameRt = RectTransform::Create("Name", row);
    // Anchored to the row's lower and upper edges with a height delta of 0, so the label is as
    // tall as the row.
    nameRt->SetAnchors({0, 0}, {0, 1});
    nameRt->SetPivot({0, 0.5f});
    nameRt->SetAnchoredPosition({16, 0});
    nameRt->SetSizeDelta({300, 0});
    ui::Label("Text", nameRt, names.GetDefinition(stat).ShowedName(), 22, engine::TextAnchor::MiddleLeft);

    engine::Slider* level = ui::DisplayBar("Level", row, {0, 0.5f}, {330, 0}, {300, 16}, kExperienceColor);
    // Whole steps up to the level limit, so the bar shows bought levels and no fraction between
    // them.
    level->SetMaxValue(static_cast<float>(UpgradeManager::MaxStatLevel));
    level->SetWholeNumbers(true);

    RectTransform* valueRt = RectTransform::Create("Value", row);
    valueRt->SetAnchors({0, 0}, {0, 1});
    valueRt->SetPivot({0, 0.5f});
    // The columns leave gaps: the level bar ends at 630, this one runs from 650 to 770 and the
    // button from 804 to 852.
    valueRt->SetAnchoredPosition({650, 0});
    valueRt->SetSizeDelta({120, 0});
    engine::Text* value = ui::Label("Text", valueRt, "", 22);

    engine::Button* buy = ui::LabelledButton("Buy", row, {1, 0.5f}, {-8, 0}, {48, 48}, kButtonColor, "+");
    // The stat's purchase data sits on the button itself, and the click passes it to the screen,
    // so one Press method serves each row.
    auto* element = buy->gameObject().AddComponent<UpgradeElement>();
    element->panel = tab.type;
    element->stat = stat;
    element->ButtonImage = buy->gameObject().GetComponent<engine::Image>();
    element->progressBar = level;
    // The handler holds weak references and does nothing if the screen or the element has gone.
    engine::Weak<UpgradeScreen> screenRef(&screen);
    engine::Weak<UpgradeElement> elementRef(element);
    buy->onClick.AddListener([screenRef, elementRef] {
        if (screenRef && elementRef) screenRef->Press(*elementRef);
    });
    screen.rows.push_back({element, value});
}

// Tabs across the top, one page of rows per tab, the points and the refusal message.
engine::GameObject* BuildUpgradeScreen(RectTransform* root) {
    RectTransform* panel = ui::Box("UpgradePanel", root, {0.5f, 0.5f}, {0, 0}, {920, 560}, kPanelColor);
    auto* screen = panel->gameObject().AddComponent<UpgradeScreen>();

    RectTransform* pointsRt = ui::Box("Points", panel, {0.5f, 1}, {0, -12}, {600, 40}, {0, 0, 0, 0});
    screen->points = ui::Label("Text", pointsRt, "", 26);

    // May be null; the widgets are still built then, but no page is registered and the initial
    // switch is skipped.
    UpgradeManager* manager = UpgradeManager::Instance();
    const StatIconList names = StatNames();
    const auto& tabs = Tabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const Tab& tab = tabs[i];
        // Seven tabs of 116 in steps of 124 fill the width: the last starts at 774 and ends at
        // 890, leaving 30 on the right as on the left. An eighth would run past the panel's 920.
        const Vec2 tabPos{30.f + static_cast<float>(i) * 124.f, -60.f};
        engine::Button* button = ui::LabelledButton(std::string(tab.caption) + "Tab", panel, {0, 1}, tabPos,
                                                    {116, 44}, kTrackColor, tab.caption);
        RectTransform* selected = ui::Box("Selected", &RectTransform::Of(button->gameObject()), {0.5f, 0},
                                          {0, 0}, {116, 4}, kExperienceColor);
        selected->gameObject().GetComponent<engine::Image>()->raycastTarget = false;

        RectTransform* page = RectTransform::Create(std::string(tab.caption) + "Page", panel);
        page->SetAnchors({0, 1}, {0, 1});
        page->SetPivot({0, 1});
        // The tabs end 104 down from the top, so the pages start 16 below them; they share this
        // one place.
        page->SetAnchoredPosition({30, -120});
        page->SetSizeDelta({860, 340});
        for (size_t r = 0; r < tab.stats.size(); ++r)
            BuildRow(page, *screen, tab, tab.stats[r], static_cast<int>(r), names);

        const PanelsList type = tab.type;
        // Looks the manager up at the click, so the handler holds no pointer that could go stale.
        button->onClick.AddListener([type] {
            if (UpgradeManager* m = UpgradeManager::Instance()) m->SwitchBackground(type);
        });
        if (manager) {
            // Two entries carry the same type, the page and the strip under its tab, so one switch
            // by type covers both.
            manager->Panels.push_back({std::string(tab.caption), type, &page->gameObject(), nullptr});
            manager->Panels.push_back(
                {std::string(tab.caption) + " tab", type, &selected->gameObject(), nullptr});
        }
    }
    // Runs after the loop, when the panels are registered, so the switch can reach them.
    if (manager) manager->SwitchBackground(tabs.front().type);

    RectTransform* messageRt = ui::Box("Message", panel, {0.5f, 0}, {0, 16}, {880, 40}, {0, 0, 0, 0});
    engine::Text* message = ui::Label("Text", messageRt, "", 22);
    message->color = {1.f, 0.45f, 0.4f, 1.f};
    screen->message = message;
    return &panel->gameObject();
}

}  // namespace

void PlaceProgressHud(engine::Scene&) {
    engine::Canvas* canvas = ui::CreateCanvas("ProgressHud", 10);
    RectTransform* root = &canvas->rectTransform();
    BuildLevelBar(root);
    BuildStaminaBar(root);
    engine::GameObject* screen = BuildUpgradeScreen(root);
    engine::Weak<engine::GameObject> screenRef(screen);
    engine::Button* open =
        ui::LabelledButton("UpgradesButton", root, {0, 1}, {24, -120}, {200, 52}, kButtonColor, "Upgrades");
    // Flips the panel's own active flag, so the same button opens and closes it.
    open->onClick.AddListener([screenRef] {
        if (engine::GameObject* s = screenRef.Get()) s->SetActive(!s->ActiveSelf());
    });
    screen->SetActive(false);
}

}  // namespace content
