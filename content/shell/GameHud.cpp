/*
 * Builds the whole in-game screen from code and wires its parts together. PlaceGameHud makes one
 * canvas for the read-outs and controls of play and a second, higher one for the full-screen
 * panels, with a single MenuPanelManager handed to the panels that switch between each other. The
 * builders above it each add one piece under a given parent and hand the pieces to the component
 * that drives them, some of which are looked up in the world rather than made here. Button
 * handlers hold weak references, so a press does nothing once its target is gone.
 */
#include "content/shell/ShellScenes.h"

#include "content/UiWidgets.h"
#include "content/shell/ShellTemplates.h"
#include "content/shell/HudControls.h"
#include "content/shell/HudMap.h"
#include "content/shell/MetroPlacement.h"
#include "content/shell/MarkSearches.h"
#include "content/shell/ShellUi.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSynth.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "app/Constants.h"
#include "app/LoadSceneController.h"
#include "core/DisableWithTime.h"
#include "combat/UIWeaponHelper.h"
#include "combat/WeaponManager.h"
#include "hud/AchievmentPanel.h"
#include "hud/BackButton.h"
#include "hud/ChooseWeaponPanel.h"
#include "hud/CurrentRelationsView.h"
#include "hud/DangerIndicator.h"
#include "hud/InGameLogManager.h"
#include "hud/MenuPanelManager.h"
#include "hud/PlayerInfoDisplayBase.h"
#include "hud/PointSoundManager.h"
#include "hud/QuestViewer.h"
#include "hud/UIMarkManager.h"
#include "hud/UIDescriptor.h"
#include "hud/UIGame.h"
#include "hud/WinnerStarsController.h"

namespace content::shell {

namespace {

using engine::RectTransform;
using engine::Vec2;

// The chimes of a completed achievement and a collected item, where the scene's table lacks them.
void RewardSounds() {
    using Game::GlobalComponent::TypeOfSound;
    // The sound manager belongs to the world, not to this screen; where there is none, the chimes
    // are left out.
    auto* sounds = engine::World::Get().FindObjectOfType<Game::GlobalComponent::PointSoundManager>(true);
    if (!sounds) return;
    sounds->AddClipIfMissing(TypeOfSound::GetAchievment, "GetAchievment", engine::AudioSynth::UiClick(), 0.9f);
    sounds->AddClipIfMissing(TypeOfSound::GetCollectionItem, "GetCollectionItem", engine::AudioSynth::UiClick(), 0.8f);
}

// Money and gems top centre.
void BuildWallet(RectTransform* hud) {
    using Game::Character::PlayerInfoType;
    const std::pair<PlayerInfoType, const char*> values[] = {{PlayerInfoType::Money, "$ "},
                                                             {PlayerInfoType::Gems, "Gems "}};
    for (int i = 0; i < 2; ++i) {
        // The boxes sit at -110 and 110 around the middle; 220 apart and 200 wide, they leave a
        // gap of 20.
        RectTransform* box = ui::Box(i == 0 ? "Money" : "Gems", hud, {0.5f, 1}, {-110.f + 220.f * i, -16},
                                     {200, 40}, {0, 0, 0, 0.45f});
        // Lets presses through to whatever lies under the box, as with the other read-outs below.
        box->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        auto* display = box->gameObject().AddComponent<Game::UI::PlayerIntInfoDisplay>();
        display->InfoType = values[i].first;
        display->BeforeText = values[i].second;
        display->TextLink = ui::Label("Text", box, "", 24);
    }
}

// The wanted stars under the wallet, the danger banner across the top.
void BuildAlerts(RectTransform* hud) {
    RectTransform* wanted = RectTransform::Create("Wanted", hud);
    wanted->SetAnchors({0.5f, 1}, {0.5f, 1});
    wanted->SetPivot({0.5f, 1});
    wanted->SetAnchoredPosition({0, -64});
    wanted->SetSizeDelta({220, 14});
    auto* view = wanted->gameObject().AddComponent<Game::UI::CurrentRelationsView>();
    view->RelationSubSlider = ui::DisplayBar("Partial", wanted, {0.5f, 1}, {0, 0}, {220, 14}, {0.9f, 0.3f, 0.3f, 0.6f});
    // Has the same place and size as the Partial bar and is made after it, so the two overlap.
    view->RelationSlider = ui::DisplayBar("Stars", wanted, {0.5f, 1}, {0, 0}, {220, 14}, {1.f, 0.2f, 0.2f, 1.f});
    // Clears the bar's own image, so that the Partial bar beneath is not hidden by it.
    view->RelationSlider->gameObject().GetComponent<engine::Image>()->color.w = 0.f;

    RectTransform* banner = ui::Box("DangerPanel", hud, {0.5f, 1}, {0, -96}, {520, 48}, {0.8f, 0.1f, 0.1f, 1.f});
    banner->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    // The indicator sits on the HUD rather than on the banner: the banner starts switched off, and
    // a component on an inactive object would not be updated to bring it up.
    auto* danger = hud->gameObject().AddComponent<Game::UI::DangerIndicator>();
    danger->Panel = &banner->gameObject();
    danger->Text = ui::Label("Text", banner, "", 26);
    banner->gameObject().SetActive(false);
}

// Lines come up right of the middle, left of the action buttons and under the mini-map, and rise
// as they age.
void BuildFeed(RectTransform* hud) {
    auto* feed = engine::World::Get().FindObjectOfType<Game::GlobalComponent::InGameLogManager>(true);
    // Without a log manager there is nobody to show lines, so no panel is made for them either.
    if (!feed) return;
    RectTransform* panel = RectTransform::Create("InGameLogPanel", hud);
    panel->Stretch();
    RectTransform* start = RectTransform::Create("StartTextPosition", panel);
    // Both anchors are the middle of the right edge and the pivot is the label's own right end, so
    // the text ends 300 units in from the edge and extends 420 to the left.
    start->SetAnchors({1, 0.5f}, {1, 0.5f});
    start->SetPivot({1, 0.5f});
    start->SetAnchoredPosition({-300, -40});
    start->SetSizeDelta({420, 36});

    feed->TextSample = engine::Templates::Get(kFeedLineTemplate);
    feed->InGameLogPanel = &panel->gameObject();
    feed->StartTextPosition = start;
    feed->StartedShowTime = 0.4f;
    // The same length as FeedLine's default LifeTime, at which the fade reaches zero; keep the two
    // in step.
    feed->MessageLifeTime = 3.f;
}

// The screen marks over the HUD: the quest target's mark (off until a quest tracks a point) and the
// template of the marks the search tasks place.
void BuildScreenMarks(RectTransform* hud) {
    using namespace Game::GlobalComponent;
    RectTransform* layer = RectTransform::Create("Marks", hud);
    layer->Stretch();
    auto* marks = layer->gameObject().AddComponent<UIMarkManager>();
    marks->m_MarkParent = layer;
    marks->m_UIMarkSimplePrefab = engine::Templates::Get(kScreenMarkTemplate);
    // With no main camera yet, m_Camera is left as it was instead of being overwritten with null.
    if (engine::Camera* main = engine::Camera::main()) marks->m_Camera = main;
    // Each entry fills its fields by position, so the order of values must follow the order of the
    // struct's members.
    marks->m_MarksData.m_Details = {
        {"Target", nullptr, {1.f, 0.85f, 0.2f, 1.f}, engine::Vec3(1.f), {0.f, 2.f}, 3.f},
        {"Vehicle", nullptr, {0.3f, 0.8f, 1.f, 1.f}, engine::Vec3(0.8f), {0.f, 1.5f}, 4.f},
        {"Enemy", nullptr, {1.f, 0.3f, 0.3f, 1.f}, engine::Vec3(0.8f), {0.f, 2.2f}, 0.f},
        {"PickUp", nullptr, {0.4f, 1.f, 0.5f, 1.f}, engine::Vec3(0.6f), {0.f, 1.f}, 2.f},
    };

    // Anchored to the layer's lower left corner with the pivot in the middle, so the anchored
    // position is the centre of the mark measured from that corner.
    RectTransform* view = ui::Box("StaticMark", layer, {0, 0}, {0, 0}, {28, 28}, {1, 1, 1, 1});
    view->SetPivot({0.5f, 0.5f});
    view->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    auto* mark = view->gameObject().AddComponent<UIMarkView>();
    mark->m_Image = view->gameObject().GetComponent<engine::Image>();
    // The group covers the picture and the distance label beneath it together, so both can fade as
    // one.
    mark->m_CanvasGroup = view->gameObject().AddComponent<engine::CanvasGroup>();
    RectTransform* label = RectTransform::Create("Distance", view);
    // Hangs below the mark: the label's top edge is tied to the middle of the mark's bottom edge.
    label->SetAnchors({0.5f, 0}, {0.5f, 0});
    label->SetPivot({0.5f, 1});
    label->SetSizeDelta({120, 26});
    mark->m_DistanceLabel = ui::Label("Text", label, "", 20);
    marks->m_StaticMark.mark = mark;
    view->gameObject().SetActive(false);
}

// The popup of a completed achievement, top middle for a few seconds.
void BuildAchievementPopup(RectTransform* hud, Game::UI::UIGame* game) {
    RectTransform* popup = ui::Box("AchievementPopup", hud, {0.5f, 1}, {0, -150}, {520, 76}, kPanelColor);
    popup->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    RectTransform* picture = ui::Box("Picture", popup, {0, 0.5f}, {12, 0}, {56, 56}, {1, 1, 1, 1});
    picture->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    Caption("Header", popup, {0.5f, 1}, {30, -6}, {420, 28}, "Achievement unlocked", 20);
    RectTransform* name = RectTransform::Create("AchevmentNameText", popup);
    name->SetAnchors({0.5f, 0}, {0.5f, 0});
    name->SetPivot({0.5f, 0});
    name->SetAnchoredPosition({30, 6});
    name->SetSizeDelta({420, 36});
    // Placed directly on the named object and given no words here; only the header above has a
    // fixed text.
    auto* text = name->gameObject().AddComponent<engine::Text>();
    text->fontSize = 28;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = kAccentColor;
    text->raycastTarget = false;
    // The popup is switched off right after this, so the three seconds belong to a later showing,
    // not to the build.
    popup->gameObject().AddComponent<DisableWithTime>()->time = 3.f;
    popup->gameObject().SetActive(false);
    // UIGame receives the popup while it is inactive and needs this link to reach it.
    game->achievmentUI = &popup->gameObject();
}

// The tooltip the power-up items open beside themselves.
void BuildTooltip(RectTransform* hud) {
    RectTransform* tip = RectTransform::Create("UIDescriptor", hud);
    tip->SetSizeDelta({320, 90});
    // The descriptor stays on the outer object, which remains active, while only the Container
    // inside is switched off. Put on the Container, it would go inactive together with what it has
    // to show.
    auto* descriptor = tip->gameObject().AddComponent<Game::UI::UIDescriptor>();
    RectTransform* body = ui::Box("Container", tip, {0.5f, 0.5f}, {0, 0}, {320, 90}, kPanelColor);
    body->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    descriptor->Container = &body->gameObject();
    descriptor->DescriptionText = ui::Label("Text", body, "", 20);
    body->gameObject().SetActive(false);
}

// Where the quest read-outs go, below the health and the upgrades on the left.
void BuildQuestViewer(RectTransform* hud) {
    RectTransform* viewer = RectTransform::Create("QuestViewer", hud);
    // Anchor and pivot are both the top left corner, so the offset is read as 24 in and 190 down
    // at any screen size.
    viewer->SetAnchors({0, 1}, {0, 1});
    viewer->SetPivot({0, 1});
    viewer->SetAnchoredPosition({24, -190});
    viewer->SetSizeDelta({360, 60});
    viewer->gameObject().AddComponent<Game::UI::QuestViewer>();
}

// The weapon choice over the HUD: one button per slot of the hero's weapons, shown with the game
// paused.
Game::UI::ChooseWeaponPanel* BuildWeaponChooser(RectTransform* panels) {
    RectTransform* root = RectTransform::Create("ChooseWeaponPanel", panels);
    root->Stretch();
    // A dark sheet over the whole screen at 0.7 alpha, so the game stays visible but dimmed behind
    // the choice.
    root->gameObject().AddComponent<engine::Image>()->color = {0.02f, 0.03f, 0.05f, 0.7f};
    auto* chooser = root->gameObject().AddComponent<Game::UI::ChooseWeaponPanel>();
    Caption("Title", root, {0.5f, 0.5f}, {0, 150}, {600, 60}, "CHOOSE A WEAPON", 40);
    constexpr int kSlots = 6;
    for (int i = 0; i < kSlots; ++i) {
        // Six slots, 150 apart, centred on the screen: x runs from -375 through -75 and 75 to 375,
        // and buttons 130 wide leave gaps of 20. A different kSlots needs a new start value to
        // stay centred.
        const Vec2 pos{-375.f + 150.f * i, 20.f};
        engine::Button* button = ui::LabelledButton("WeaponSlot" + std::to_string(i), root, {0.5f, 0.5f}, pos,
                                                    {130, 130}, kQuietColor, "");
        RectTransform& brt = RectTransform::Of(button->gameObject());
        auto* helper = button->gameObject().AddComponent<Game::Weapons::UIWeaponHelper>();
        // Ties the button to a weapon slot by number, counted from 0 on the left.
        helper->RelatedSlotIndex = i;
        RectTransform* icon = ui::Box("WeaponIcon", &brt, {0.5f, 0.5f}, {0, 14}, {72, 72}, {1, 1, 1, 0.9f});
        icon->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        helper->WeaponIcon = icon->gameObject().GetComponent<engine::Image>();
        // Same place and size as the icon and made after it, so it darkens the icon while it is
        // active.
        RectTransform* mark = ui::Box("WaterMark", &brt, {0.5f, 0.5f}, {0, 14}, {72, 72}, {0, 0, 0, 0.6f});
        mark->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        helper->WaterMark = &mark->gameObject();
        // The label made with the button starts empty and fills in as the weapon's name. It is
        // moved to a strip 30 high along the bottom edge, clear of the icon; anchors at both sides
        // with no extra width make it as wide as the button. If the button has no label,
        // WeaponName simply stays unset.
        if (engine::Text* caption = button->gameObject().GetComponentInChildren<engine::Text>()) {
            RectTransform& crt = RectTransform::Of(caption->gameObject());
            crt.SetAnchors({0, 0}, {1, 0});
            crt.SetPivot({0.5f, 0});
            crt.SetAnchoredPosition({0, 6});
            crt.SetSizeDelta({0, 30});
            caption->fontSize = 20;
            helper->WeaponName = caption;
        }
        // The button keeps its listener for as long as it lives, so the listener must not hold a
        // plain pointer to the helper; the weak reference turns a late click into nothing.
        engine::Weak<Game::Weapons::UIWeaponHelper> ref(helper);
        button->onClick.AddListener([ref] {
            if (ref) ref->Click();
        });
    }
    engine::Weak<Game::UI::ChooseWeaponPanel> ref(chooser);
    ActionButton("CloseButton", root, {0.5f, 0.5f}, {0, -130}, {240, 56}, kQuietColor, "Back", [ref] {
        if (ref) ref->ClosePanel();
    })->gameObject().AddComponent<BackButton>();
    // Managers register when the build ends, so the one placed with the weapons is looked up.
    if (auto* weapons = engine::World::Get().FindObjectOfType<Game::Weapons::WeaponManager>(true))
        weapons->chooseWeaponPanel = &root->gameObject();
    // Switched off last, once the slots, the close button and the link from the weapon manager are
    // in place.
    root->gameObject().SetActive(false);
    return chooser;
}

// The achievements of the hub, listed while the panel is open (from the pause panel).
engine::Animator* BuildAchievementsPanel(RectTransform* panels, MenuPanelManager* manager, engine::Animator* pause) {
    engine::Animator* panel = Panel("AchievementsPanel", panels, {0.02f, 0.03f, 0.05f, 0.92f});
    RectTransform& rt = RectTransform::Of(panel->gameObject());
    Caption("Title", &rt, {0.5f, 1}, {0, -30}, {600, 60}, "ACHIEVEMENTS", 40);
    RectTransform* holder = AchievementList(&rt);
    auto* list = panel->gameObject().AddComponent<Game::GameAchievements::AchievmentPanel>();
    // The list gets a template and a holder, not finished rows; the rows are made from these two
    // later.
    list->itemPrefab = engine::Templates::Get(kAchievementItemTemplate);
    list->achievHolder = &holder->gameObject();
    // Back leads to the pause panel, which must therefore exist before this one is built.
    BackButtonTo(&rt, manager, pause);
    panel->gameObject().SetActive(false);
    return panel;
}

// The level mode's end: won with the stars, or lost; both lead back to the level screen.
engine::Animator* BuildLevelEndPanel(RectTransform* panels, const char* name, const char* title, bool won) {
    engine::Animator* panel = Panel(name, panels, {0.02f, 0.03f, 0.05f, 0.85f});
    RectTransform& rt = RectTransform::Of(panel->gameObject());
    Caption("Title", &rt, {0.5f, 0.5f}, {0, 150}, {700, 70}, title, 48);
    // Only the winning panel has stars; the losing one goes straight from the title to the button.
    if (won) {
        std::vector<engine::Weak<engine::GameObject>> stars;
        for (int i = 0; i < 3; ++i) {
            // Centres at -90, 0 and 90. They enter the list from left to right, so index 0 is the
            // leftmost star.
            RectTransform* star = ui::Box("Star" + std::to_string(i), &rt, {0.5f, 0.5f}, {-90.f + 90.f * i, 50},
                                          {64, 64}, kAccentColor);
            star->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
            stars.emplace_back(&star->gameObject());
        }
        panel->gameObject().AddComponent<WinnerStarsController>()->Stars = std::move(stars);
    }
    auto* toLevels = panel->gameObject().AddComponent<LoadSceneController>();
    // Both outcomes load the menu scene, and MenuState makes it the level screen rather than the
    // menu's usual first page.
    toLevels->SceneToLoad = Constants::Scenes::Menu;
    toLevels->MenuState = Constants::MenuState::Levels;
    engine::Weak<LoadSceneController> ref(toLevels);
    ActionButton("LevelsButton", &rt, {0.5f, 0.5f}, {0, -60}, {320, 60}, kButtonColor, "Levels", [ref] {
        if (ref) ref->Load();
    });
    panel->gameObject().SetActive(false);
    return panel;
}

// Fills a panel that already exists. The game and achievements panels must be built by now, since
// the Resume and Achievements buttons keep references to them.
void BuildPausePanel(RectTransform* panel, Game::UI::UIGame* hud, MenuPanelManager* manager,
                     engine::Animator* gamePanel, engine::Animator* achievements) {
    Caption("Title", panel, {0.5f, 0.5f}, {0, 160}, {600, 80}, "PAUSED", 56);
    engine::Weak<Game::UI::UIGame> hudRef(hud);
    engine::Weak<MenuPanelManager> managerRef(manager);
    engine::Weak<engine::Animator> gameRef(gamePanel);
    auto* resume = ActionButton("ResumeButton", panel, {0.5f, 0.5f}, {0, 40}, {320, 60}, kButtonColor, "Resume",
                                [hudRef, managerRef, gameRef] {
                                    // The game panel is brought back before the game itself
                                    // resumes; the two references are tested apart, so one missing
                                    // does not stop the other.
                                    if (managerRef) managerRef->OpenPanel(gameRef.Get());
                                    if (hudRef) hudRef->Resume();
                                });
    // The pause button carries the same component, so the way into the pause and the way out of it
    // each have a button for it.
    resume->gameObject().AddComponent<BackButton>();
    ActionButton("AchievementsButton", panel, {0.5f, 0.5f}, {0, -40}, {320, 60}, kQuietColor, "Achievements",
                 Opens(manager, achievements));
    ActionButton("ExitButton", panel, {0.5f, 0.5f}, {0, -120}, {320, 60}, kDangerColor, "Exit to menu", [hudRef] {
        if (hudRef) hudRef->ExitInMenu();
    });
}

}  // namespace

// The order matters in places: the pause panel is made empty, then the achievements panel that
// leads back to it, and only then the pause panel's contents, which open the achievements.
void PlaceGameHud(engine::Scene&) {
    engine::GameObject* uiRoot = engine::GameObject::Create("UI");
    auto* hud = uiRoot->AddComponent<Game::UI::UIGame>();
    engine::Canvas* canvas = ui::CreateCanvas("Canvas", 5);
    canvas->transform().SetParent(&uiRoot->transform(), false);
    RectTransform* root = &canvas->rectTransform();
    auto* manager = canvas->gameObject().AddComponent<MenuPanelManager>();
    hud->PanelManager = manager;

    // Fully transparent: this panel only groups the read-outs and controls, so the manager can
    // switch them together.
    engine::Animator* game = Panel("Game", root, {0, 0, 0, 0});
    RectTransform* gameRt = &RectTransform::Of(game->gameObject());
    // The panel manager switches these too; they sit on a canvas of their own above the others.
    engine::Canvas* panels = ui::CreateCanvas("Panels", kFullScreenPanelsOrder);
    panels->transform().SetParent(&uiRoot->transform(), false);
    RectTransform* panelsRoot = &panels->rectTransform();
    // Made early and left empty, because the achievements panel needs it as the target of its back
    // button. BuildPausePanel fills it further down.
    engine::Animator* pause = Panel("PausePanel", panelsRoot, {0.02f, 0.03f, 0.05f, 0.8f});
    hud->PausePanel = pause;
    // The game panel is the one to be open when play starts.
    manager->FirstOpen = game;

    // Laid down first, so the read-outs and buttons added afterwards lie over the wide touch areas
    // of the controls.
    PlaceControlPanels(gameRt);
    BuildWallet(gameRt);
    BuildAlerts(gameRt);
    PlaceMiniMap(gameRt);
    BuildFeed(gameRt);
    BuildScreenMarks(gameRt);
    BuildTooltip(gameRt);
    BuildQuestViewer(gameRt);
    BuildAchievementPopup(gameRt, hud);

    engine::Weak<Game::UI::UIGame> hudRef(hud);
    auto* pauseButton = ActionButton("PauseButton", gameRt, {1, 1}, {-16, -16}, {64, 64}, kQuietColor, "II", [hudRef] {
        if (!hudRef) return;
        // The pause is noted only after the panel has been asked to open, and not at all once the
        // HUD is gone.
        hudRef->OpenPausePanel();
        NotePause();
    });
    pauseButton->gameObject().AddComponent<BackButton>();

    // Built before its button, whose handler needs the chooser to refer to.
    Game::UI::ChooseWeaponPanel* chooser = BuildWeaponChooser(panelsRoot);
    engine::Weak<Game::UI::ChooseWeaponPanel> chooserRef(chooser);
    ActionButton("WeaponsButton", gameRt, {1, 1}, {-16, -90}, {64, 64}, kQuietColor, "W", [chooserRef] {
        if (chooserRef) chooserRef->OpenPanel();
    });

    engine::Animator* achievements = BuildAchievementsPanel(panelsRoot, manager, pause);
    // Both end panels start switched off and are reached through these links on UIGame, not
    // through a button.
    hud->WinPanel = BuildLevelEndPanel(panelsRoot, "WinPanel", "LEVEL COMPLETE", true);
    hud->LoosePanel = BuildLevelEndPanel(panelsRoot, "LoosePanel", "LEVEL FAILED", false);
    BuildPausePanel(&RectTransform::Of(pause->gameObject()), hud, manager, game, achievements);
    // Hidden only now that its contents are in; the manager opens it from here on.
    pause->gameObject().SetActive(false);
    PlaceMetro(panelsRoot, manager, game);
    // Gets an object of its own outside the UI, so switching panels does not touch it.
    engine::GameObject::Create("MarkSearches")->AddComponent<MarkSearches>();

    PlaceYesNoDialog();
    RewardSounds();

    // Looked up once at build time. If there is no feed the reference stays empty and leaving for
    // the menu notes nothing; otherwise the number of lines still shown at that moment is
    // reported.
    engine::Weak<Game::GlobalComponent::InGameLogManager> feedRef(
        engine::World::Get().FindObjectOfType<Game::GlobalComponent::InGameLogManager>(true));
    hud->OnExitInMenu.Add([feedRef] {
        if (feedRef) NoteFeedLeaving(feedRef->ShownCount());
    });
}

}  // namespace content::shell
