/*
 * Builds three screens in code: the consent screen, the main menu and the device test. Each public
 * function starts with a backdrop camera, goes on to a canvas, and fills it with panels, buttons
 * and the components behind them. Those parts are joined by pointer fields and click actions set
 * here, so an object has to exist before something else is bound to it. Scene changes go through
 * loader objects that hold their target: consent leads to the menu, the menu to the game or the
 * device test, and the test to the menu or the game.
 */
#include "content/shell/ShellScenes.h"

#include "app/AsyncSceneLoader.h"
#include "app/Constants.h"
#include "app/LoadSceneController.h"
#include "app/MainMenuSwitcher.h"
#include "app/MenuPreSetter.h"
#include "app/PerformanceDetecting.h"
#include "app/PerformanceDetectingManager.h"
#include "app/PerformanceTest.h"
#include "app/PrivacyPolicy.h"
#include "app/QualityButton.h"
#include "app/QualitySlider.h"
#include "vehicles/TrafficSlider.h"
#include "app/SceneSwitch_Gannetry.h"
#include "app/WaitingPanelController.h"
#include "content/UiWidgets.h"
#include "content/shell/ShellTemplates.h"
#include "content/shell/ShellUi.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Templates.h"
#include "engine/ui/LayoutGroup.h"
#include "hud/AchievmentPanel.h"
#include "hud/BackButton.h"
#include "hud/LevelSelectManager.h"
#include "hud/LightMapsManager.h"
#include "hud/CreditsManager.h"
#include "hud/FollowUs.h"
#include "hud/MenuPanelManager.h"
#include "hud/SoundManager.h"
#include "hud/UIMenu.h"

#include <cmath>
#include <string>

namespace content::shell {

namespace {

using engine::RectTransform;
using engine::Vec2;
using Game::GlobalComponent::Quality::QualityLvls;

// Shared by the consent screen and the main menu, so both open the same page.
constexpr const char* kPrivacyPolicyUrl = "https://herocity.example/privacy";

// Turns a method without arguments into a click action. The action holds only a weak reference, so
// a click after the target is gone does nothing, and the button doesn't keep the target alive.
template <typename T>
std::function<void()> Call(T* target, void (T::*method)()) {
    engine::Weak<T> ref(target);
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

// The camera that clears the screen behind a scene that is only UI.
void PlaceBackdropCamera(engine::Vec4 color) {
    // PlaceMenuBackdrop and PlacePerformanceTest look this object up by its name, so a rename here
    // has to be made there as well.
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(color);
}

// A skyline under the sky behind the menu, lit by day or at night under stars; the switcher picks
// one of the two looks each time the menu comes up.
void PlaceMenuBackdrop() {
    // The camera from PlaceBackdropCamera is reused, which is why that call has to come first. Its
    // solid colour gives way to the sky, and it is moved back and tilted up a little to take in
    // the skyline. If it isn't found, the scenery is still built.
    if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) {
        auto* camera = cam->GetComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::Skybox;
        cam->transform().SetPosition({0, 14, -70});
        cam->transform().LookAt({0, 22, 40});
    }
    engine::GameObject* root = engine::GameObject::Create("MenuBackdrop");
    auto* ground = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Ground", &root->transform(),
                                           engine::Material::Create({0.22f, 0.24f, 0.26f}));
    ground->transform().SetLocalScale({30, 1, 30});
    // Towers along the far side, in a fixed pattern so every visit shows the same city.
    auto concrete = engine::Material::Create({0.55f, 0.57f, 0.62f});
    for (int i = 0; i < 17; ++i) {
        // The 17 towers run from x = -96 to x = 96. They stand 12 apart and are 9 wide, which
        // leaves gaps of 3.
        const float x = -96.f + 12.f * i;
        // The remainder runs through 0, 2, 4, 1, 3 and repeats, so the heights are 18, 36, 54, 27
        // and 45. Neighbours differ without a random number.
        const float height = 18.f + static_cast<float>((i * 37) % 5) * 9.f;
        auto* tower = engine::CreatePrimitive(engine::PrimitiveType::Box, "Tower" + std::to_string(i),
                                              &root->transform(), concrete);
        // Half the height lifts the centred box so that its foot stands at y = 0. The depth steps
        // through 40, 48 and 56, which breaks up the row.
        tower->transform().SetLocalPosition({x, height / 2.f, 40.f + static_cast<float>((i * 13) % 3) * 8.f});
        tower->transform().SetLocalScale({9.f, height, 9.f});
    }
    engine::GameObject* sun = engine::GameObject::Create("Sun", &root->transform());
    auto* light = sun->AddComponent<engine::Light>();
    sun->transform().SetRotation(engine::math::Euler(35, -20, 0));
    // The clouds, like the stars below, hang under one parent, so the switcher can be given each
    // group as a single object.
    engine::GameObject* clouds = engine::GameObject::Create("Clouds", &root->transform());
    auto white = engine::Material::Create({0.96f, 0.97f, 1.f}, engine::ShaderKind::Unlit);
    for (int i = 0; i < 6; ++i) {
        auto* cloud = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Cloud" + std::to_string(i),
                                              &clouds->transform(), white);
        // Six clouds spread from x = -80 to x = 80, at heights of 70, 78 and 86 in turn, well
        // behind the towers.
        cloud->transform().SetLocalPosition({-80.f + 32.f * i, 70.f + static_cast<float>(i % 3) * 8.f, 120.f});
        cloud->transform().SetLocalScale({26.f, 7.f, 10.f});
    }
    engine::GameObject* stars = engine::GameObject::Create("Stars", &root->transform());
    auto starlight = engine::Material::Create({1.f, 1.f, 0.9f}, engine::ShaderKind::Unlit);
    for (int i = 0; i < 40; ++i) {
        auto* star = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Star" + std::to_string(i),
                                             &stars->transform(), starlight);
        // Multiplying and taking the remainder scatters the stars the same way on each visit. Star
        // 7 gets 371 % 340 = 31 and so x = -139, and 203 % 90 = 23 and so y = 83. The x stays
        // within -170 to 169 and the y within 60 to 149.
        star->transform().SetLocalPosition({-170.f + static_cast<float>((i * 53) % 340),
                                            60.f + static_cast<float>((i * 29) % 90), 200.f});
        star->transform().SetLocalScale(engine::Vec3(1.6f));
    }
    // Set 0 is the night look, set 1 the day look.
    auto* lightMaps = root->AddComponent<LightMapsManager>();
    lightMaps->Infos = {
        {{0.16f, 0.18f, 0.28f, 1}, {0.01f, 0.02f, 0.07f, 1}, {0.06f, 0.08f, 0.18f, 1}, {0.04f, 0.04f, 0.05f, 1}},
        {{0.42f, 0.44f, 0.48f, 1}, {0.23f, 0.45f, 0.80f, 1}, {0.70f, 0.80f, 0.92f, 1}, {0.35f, 0.34f, 0.32f, 1}},
    };
    // The switcher sits on the same object as the light map sets, and gets the three things that
    // differ between day and night.
    auto* switcher = root->AddComponent<MainMenuSwitcher>();
    switcher->Sun = light;
    switcher->Clouds = clouds;
    switcher->Stars = stars;
}

// The level screen: a button per level, the stars won on each, locked until the one before is won.
void BuildLevelsPanel(RectTransform* panel, MenuPanelManager* manager, engine::Animator* mainPanel,
                      engine::Animator* loading) {
    Caption("Title", panel, {0.5f, 1}, {0, -40}, {600, 60}, "LEVELS", 40);
    RectTransform* grid = RectTransform::Create("LevelSelectManager", panel);
    grid->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    grid->SetAnchoredPosition({0, 30});
    // Room for ten levels in two rows of five: 5 * 110 + 4 * 24 = 646 wide and 2 * 110 + 24 = 244
    // high. The cell size, spacing, column count and LevelsCount below repeat these numbers, so
    // they have to change together.
    grid->SetSizeDelta({5 * 110 + 4 * 24, 2 * 110 + 24});
    auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {110, 110};
    layout->spacing = {24, 24};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 5;
    grid->gameObject().SetActive(false);  // set up before it wakes
    auto* levels = grid->gameObject().AddComponent<LevelSelectManager>();
    levels->MenuPanelManager = manager;
    levels->LoadingPanel = loading;
    levels->LevelButtonPrefab = engine::Templates::Get(kLevelButtonTemplate);
    levels->LevelsCount = 10;
    grid->gameObject().SetActive(true);
    BackButtonTo(panel, manager, mainPanel);
}

// The achievements with the progress stored in the profile, without a running game.
void BuildAchievementsPanel(RectTransform* panel, MenuPanelManager* manager, engine::Animator* mainPanel) {
    Caption("Title", panel, {0.5f, 1}, {0, -40}, {600, 60}, "ACHIEVEMENTS", 40);
    RectTransform* holder = AchievementList(panel);
    auto* list = panel->gameObject().AddComponent<Game::GameAchievements::AchievmentsViewController>();
    list->itemPrefab = engine::Templates::Get(kAchievementItemTemplate);
    list->achievHolder = &holder->gameObject();
    // The mission hub template is optional. It is asked for only when registered, and otherwise
    // the field keeps its default.
    if (engine::Templates::Has(kMissionHubTemplate)) list->MissionHubTemplate = engine::Templates::Get(kMissionHubTemplate);
    BackButtonTo(panel, manager, mainPanel);
}

// Lays out the settings from the top edge down: quality, view distance, the two volumes and
// traffic. Each control is tied to its own component or manager, and the panel has no common apply
// button. The Credits button is added later by PlaceMainMenu.
void BuildSettingsPanel(RectTransform* panel, MenuPanelManager* manager, engine::Animator* mainPanel) {
    Caption("Title", panel, {0.5f, 1}, {0, -40}, {600, 60}, "SETTINGS", 40);

    Caption("QualityLabel", panel, {0.5f, 1}, {0, -130}, {600, 40}, "Quality", 26);
    const std::pair<QualityLvls, const char*> levels[] = {
        {QualityLvls::Low, "Low"}, {QualityLvls::Mid, "Mid"}, {QualityLvls::High, "High"}, {QualityLvls::Ultra, "Ultra"}};
    for (int i = 0; i < 4; ++i) {
        // The four buttons are centred at x = -270, -90, 90 and 270. At 160 wide they leave gaps
        // of 20 and stay symmetric about the middle.
        const Vec2 pos{-270.f + 180.f * i, -180.f};
        auto* button = ActionButton(std::string(levels[i].second) + "QualityButton", panel, {0.5f, 1}, pos,
                                    {160, 52}, kQuietColor, levels[i].second, nullptr);
        RectTransform& brt = RectTransform::Of(button->gameObject());
        // Two strips on the lower edge of the button show its state, a thick accent one for on and
        // a thin grey one for off. Neither takes touches, so a tap on a strip still reaches the
        // button.
        RectTransform* on = ui::Box("On", &brt, {0.5f, 0}, {0, 0}, {160, 6}, kAccentColor);
        on->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        RectTransform* off = ui::Box("Off", &brt, {0.5f, 0}, {0, 0}, {160, 2}, {0.5f, 0.5f, 0.5f, 1});
        off->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        auto* quality = button->gameObject().AddComponent<Game::GlobalComponent::Quality::QualityButton>();
        quality->QualityLvl = levels[i].first;
        quality->ApplyNow = true;
        quality->OnStateObject = &on->gameObject();
        quality->OffStateObject = &off->gameObject();
        // The button was made with a null action because the component that handles the click can
        // only be added once the button exists.
        button->onClick.AddListener(Call(quality, &Game::GlobalComponent::Quality::QualityButton::SetQualityLvl));
    }

    Caption("ClipLabel", panel, {0.5f, 1}, {-260, -270}, {300, 40}, "View distance", 24);
    RectTransform* clipRoot = RectTransform::Create("FarClipPlane", panel);
    clipRoot->SetAnchors({0.5f, 1}, {0.5f, 1});
    clipRoot->SetAnchoredPosition({110, -270});
    clipRoot->SetSizeDelta({420, 28});
    engine::Slider* clip = SettingSlider("Slider", clipRoot, {0.5f, 0.5f}, {0, 0}, {420, 28});
    auto* clipSetting = clipRoot->gameObject().AddComponent<Game::GlobalComponent::Quality::QualitySlider>();
    // Call accepts only methods without arguments, so this listener keeps a weak reference of its
    // own. Once the component is gone, moving the slider does nothing.
    engine::Weak<Game::GlobalComponent::Quality::QualitySlider> clipRef(clipSetting);
    clip->onValueChanged.AddListener([clipRef](float v) {
        if (clipRef) clipRef->ChangeValue(v);
    });

    using Game::Managers::SoundManager;
    const std::pair<const char*, SoundManager::SoundType> volumes[] = {{"Sound", SoundManager::SoundType::Sound},
                                                                       {"Music", SoundManager::SoundType::Music}};
    for (int i = 0; i < 2; ++i) {
        // The rows of the two volumes lie at -340 and -400, in step with the 60 to 70 units
        // between the other slider rows.
        const float y = -340.f - 60.f * i;
        Caption(std::string(volumes[i].first) + "Label", panel, {0.5f, 1}, {-260, y}, {300, 40}, volumes[i].first,
                24);
        engine::Slider* volume = SettingSlider(std::string(volumes[i].first) + "Volume", panel, {0.5f, 1},
                                               {110, y}, {420, 28});
        // Copied out of the local table, because the listener outlives this function and must not
        // refer back to it.
        const SoundManager::SoundType type = volumes[i].second;
        // The stored volume is set silently and before the listener is added, so building the
        // panel doesn't write the value back to the sound manager.
        volume->SetValueWithoutNotify(SoundManager::instance()->GetValueByType(type));
        volume->onValueChanged.AddListener([type](float v) { SoundManager::instance()->SetValueByType(v, type); });
    }

    // Traffic density: the car and pedestrian caps together.
    Caption("TrafficLabel", panel, {0.5f, 1}, {-260, -460}, {300, 40}, "Traffic", 24);
    RectTransform* trafficRoot = RectTransform::Create("TrafficDensity", panel);
    trafficRoot->SetAnchors({0.5f, 1}, {0.5f, 1});
    trafficRoot->SetAnchoredPosition({110, -460});
    trafficRoot->SetSizeDelta({420, 28});
    // The slider is made before the component is added, so it is already a child of the row by
    // then. TrafficSlider gets no pointer to it from here.
    SettingSlider("Slider", trafficRoot, {0.5f, 0.5f}, {0, 0}, {420, 28});
    trafficRoot->gameObject().AddComponent<Game::Traffic::TrafficSlider>();

    BackButtonTo(panel, manager, mainPanel);
}

// The credits roll up the panel while it is open.
void BuildCreditsPanel(RectTransform* panel, MenuPanelManager* manager, engine::Animator* settings) {
    // Two empty transforms mark the ends of the roll. The lines go from 260 below the middle of
    // the panel to 260 above it, a path of 520 units.
    RectTransform* start = RectTransform::Create("Start", panel);
    start->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    start->SetAnchoredPosition({0, -260});
    RectTransform* end = RectTransform::Create("End", panel);
    end->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    end->SetAnchoredPosition({0, 260});
    auto* credits = panel->gameObject().AddComponent<Game::GlobalComponent::CreditsManager>();
    // An entry with a single space is a gap between two groups of lines.
    credits->CreditsLines = {"HERO CITY", " ", "Game design and programming", "The Hero City team", " ",
                             "Made with our own engine", "on free libraries", " ", "Thank you for playing!"};
    credits->TextSample = engine::Templates::Get(kCreditsLineTemplate);
    credits->CreditsPanel = &panel->gameObject();
    credits->StartTextPosition = start;
    credits->EndTextPosition = end;
    // The credits are opened from the settings, so the way back leads there and not to the main
    // panel.
    BackButtonTo(panel, manager, settings);
}

}  // namespace

// Asks for consent before the menu. The gate component comes first because both buttons call its
// methods. Its panel and scene switch are filled in at the end, when those objects exist.
void PlacePrivacyGate(engine::Scene&) {
    PlaceBackdropCamera({0.08f, 0.09f, 0.12f, 1});
    engine::Canvas* canvas = ui::CreateCanvas("PrivacyGate", 10);
    RectTransform* root = &canvas->rectTransform();
    Caption("Title", root, {0.5f, 1}, {0, -80}, {800, 80}, "HERO CITY", 56);

    auto* gate = canvas->gameObject().AddComponent<PrivacyPolicy>();
    gate->PrivacyPolicyUrl = kPrivacyPolicyUrl;

    RectTransform* panel = ui::Box("PrivacyPolicyPanel", root, {0.5f, 0.5f}, {0, -20}, {760, 340}, kPanelColor);
    Caption("Message", panel, {0.5f, 1}, {0, -30}, {700, 150},
            "Hero City keeps your progress and settings on this device. Please read and accept the "
            "privacy policy to continue.",
            24);
    ActionButton("PrivacyPolicyButton", panel, {0.5f, 0}, {-150, 40}, {260, 60}, kQuietColor, "Privacy policy",
                 Call(gate, &PrivacyPolicy::PP));
    ActionButton("AcceptButton", panel, {0.5f, 0}, {150, 40}, {260, 60}, kButtonColor, "Accept",
                 Call(gate, &PrivacyPolicy::PrivacyPolicyAccepted));

    // The switch to the menu is prepared with its delay and target but left inactive, so it waits
    // until something activates it. The gate gets the object for that purpose.
    engine::GameObject* switchScene = engine::GameObject::Create("SceneSwitch");
    auto* sw = switchScene->AddComponent<SceneSwitch_Gannetry>();
    sw->TimeDelay = 1;
    sw->SceneName = Constants::SceneName(Constants::Scenes::Menu);
    switchScene->SetActive(false);

    gate->ppPanel = &panel->gameObject();
    gate->switchScene = switchScene;
}

// Builds the menu from back to front: camera, scenery, shade, then the panels. The empty panels
// are created before the main buttons, because the open actions take pointers to them, and are
// filled afterwards. They are hidden at the very end.
void PlaceMainMenu(engine::Scene&) {
    PlaceBackdropCamera({0.1f, 0.14f, 0.22f, 1});
    engine::Canvas* canvas = ui::CreateCanvas("Menu", 10);
    RectTransform* root = &canvas->rectTransform();
    engine::GameObject& rootGo = canvas->gameObject();

    PlaceMenuBackdrop();
    // A shade over the backdrop, so the buttons read on the day look too.
    RectTransform* background = ui::Box("Background1", root, {0.5f, 0.5f}, {0, 0}, {4000, 4000},
                                        {0.04f, 0.06f, 0.1f, 0.35f});
    // The shade is far larger than the screen, so it must not take touches.
    background->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    // The title is a child of the shade, so it is shown and hidden together with Background1.
    Caption("Title", background, {0.5f, 0.5f}, {0, 262}, {800, 90}, "HERO CITY", 64);

    auto* manager = rootGo.AddComponent<MenuPanelManager>();
    manager->PrivacyPolicyUrl = kPrivacyPolicyUrl;
    auto* menu = rootGo.AddComponent<Game::UI::UIMenu>();
    menu->PanelManager = manager;
    menu->Background1 = &background->gameObject();

    // The loader of the game: asynchronous, behind the loading panel's bar.
    engine::Animator* loading = Panel("LoadingPanel", root, {0.04f, 0.05f, 0.08f, 1});
    RectTransform& loadingRt = RectTransform::Of(loading->gameObject());
    Caption("Text", &loadingRt, {0.5f, 0.5f}, {0, 60}, {600, 60}, "Loading...", 36);
    engine::Slider* bar = ui::DisplayBar("ProgressBar", &loadingRt, {0.5f, 0.5f}, {0, -10}, {640, 28}, kAccentColor);
    // This loader sits on the loading panel, which starts hidden. The controller that points to it
    // is on the canvas root, which isn't switched off here.
    auto* loader = loading->gameObject().AddComponent<AsyncSceneLoader>();
    loader->m_Slider = bar;
    loader->m_Panel = &loading->gameObject();
    auto* gameLoader = rootGo.AddComponent<LoadSceneController>();
    gameLoader->SceneToLoad = Constants::Scenes::Game;
    gameLoader->Loader = loader;
    gameLoader->Delay = 0.2f;
    menu->SceneController = gameLoader;
    menu->LoadingPanel = loading;

    engine::Animator* main = Panel("MainPanel", root, {0, 0, 0, 0});
    RectTransform& mainRt = RectTransform::Of(main->gameObject());
    const Vec2 size{320, 54};
    // Binds the manager once, so that a button below has to name only the panel it opens.
    auto opens = [manager](engine::Animator* panel) { return Opens(manager, panel); };
    engine::Animator* levels = Panel("LevelsPanel", root, kPanelColor);
    engine::Animator* achievements = Panel("AchievementsPanel", root, kPanelColor);
    engine::Animator* settings = Panel("SettingsPanel", root, kPanelColor);
    // The seven buttons go down in steps of 62, from 150 to -222. With a height of 54 that leaves
    // 8 units between them, so an eighth button would move the others or go to -284.
    ActionButton("PlayButton", &mainRt, {0.5f, 0.5f}, {0, 150}, size, kButtonColor, "Play",
                 Call(menu, &Game::UI::UIMenu::Play));
    ActionButton("LevelsButton", &mainRt, {0.5f, 0.5f}, {0, 88}, size, kQuietColor, "Levels", opens(levels));
    ActionButton("NewGameButton", &mainRt, {0.5f, 0.5f}, {0, 26}, size, kQuietColor, "New game",
                 Call(menu, &Game::UI::UIMenu::StartNewGame));
    ActionButton("AchievementsButton", &mainRt, {0.5f, 0.5f}, {0, -36}, size, kQuietColor, "Achievements",
                 opens(achievements));
    ActionButton("SettingsButton", &mainRt, {0.5f, 0.5f}, {0, -98}, size, kQuietColor, "Settings", opens(settings));
    ActionButton("PrivacyButton", &mainRt, {0.5f, 0.5f}, {0, -160}, size, kQuietColor, "Privacy policy",
                 Call(manager, &MenuPanelManager::PrivacyPolicy));
    auto* quit = ActionButton("QuitButton", &mainRt, {0.5f, 0.5f}, {0, -222}, size, kDangerColor, "Quit",
                              Call(menu, &Game::UI::UIMenu::CloseApplication));
    quit->gameObject().AddComponent<BackButton>();
    // The panels are filled only now, because their contents need the main panel for the way back,
    // and the levels also need the loading panel.
    BuildLevelsPanel(&RectTransform::Of(levels->gameObject()), manager, main, loading);
    BuildAchievementsPanel(&RectTransform::Of(achievements->gameObject()), manager, main);
    menu->AchievemetsPanels = &achievements->gameObject();

    // The social pages' one-time bonus, bottom left.
    auto* follow = main->gameObject().AddComponent<Game::FollowUs::FollowUs>();
    follow->FirstPageUrl = "https://social-one.example/herocity";
    follow->SecondPageUrl = "https://social-two.example/herocity";
    // The caption starts empty, and FollowUs gets the pointer through which its text can be set.
    follow->bonusText = Caption("FollowUsText", &mainRt, {0, 0}, {24, 90}, {420, 36}, "", 22);
    ActionButton("FollowFirstButton", &mainRt, {0, 0}, {24, 24}, {200, 56}, kQuietColor, "Page one",
                 Call(follow, &Game::FollowUs::FollowUs::openVkPage));
    ActionButton("FollowSecondButton", &mainRt, {0, 0}, {236, 24}, {200, 56}, kQuietColor, "Page two",
                 Call(follow, &Game::FollowUs::FollowUs::openFBPage));
    BuildSettingsPanel(&RectTransform::Of(settings->gameObject()), manager, main);
    engine::Animator* credits = Panel("CreditsPanel", root, kPanelColor);
    BuildCreditsPanel(&RectTransform::Of(credits->gameObject()), manager, settings);
    // This button isn't part of BuildSettingsPanel because it needs the credits panel, and that
    // panel in turn needs the settings panel for its way back. Both exist by this point.
    ActionButton("CreditsButton", &RectTransform::Of(settings->gameObject()), {0.5f, 0}, {0, 110}, {240, 56},
                 kQuietColor, "Credits", opens(credits));
    credits->gameObject().SetActive(false);
    menu->SettingsPanels = &settings->gameObject();

    // The panels are hidden only after they have been filled and wired, as the credits were just
    // above. The main panel stays active and is the one the manager opens first.
    for (engine::Animator* p : {loading, settings, levels, achievements}) p->gameObject().SetActive(false);
    manager->FirstOpen = main;

    auto* presetter = rootGo.AddComponent<MenuPreSetter>();
    presetter->PanelManager = manager;
    presetter->LevelsPanel = levels;

    // First run: the performance test picks the quality level before the menu shows.
    engine::GameObject* firstRun = engine::GameObject::Create("PerformanceDetectingManager");
    auto* detecting = firstRun->AddComponent<Game::GlobalComponent::PerformanceDetectingManager>();
    detecting->PanelManager = manager;
    // The loader shares its object with the detecting manager, which gets no pointer to it from
    // here. It has no AsyncSceneLoader either, so the bar of the loading panel isn't tied to this
    // change of scene.
    auto* testLoader = firstRun->AddComponent<LoadSceneController>();
    testLoader->SceneToLoad = Constants::Scenes::PerformanceDetecting;
    testLoader->Delay = 0.5f;

    PlaceYesNoDialog();
}

// Builds the device test: a small lit scene to draw, a canvas with the progress and the result,
// and the tests themselves. PerformanceDetecting is the hub that holds the displays, the two
// loaders, the result panel and the list of tests.
void PlacePerformanceTest(engine::Scene&) {
    using namespace Game::GlobalComponent;
    PlaceBackdropCamera({0.06f, 0.07f, 0.1f, 1});
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) {
        // From 14 units back and 6 up, the camera looks at the middle of the ring of spawn points
        // laid out below.
        cam->transform().SetPosition({0, 6, -14});
        cam->transform().LookAt({0, 1, 0});
    }

    engine::Canvas* canvas = ui::CreateCanvas("PerformanceDetecting", 10);
    RectTransform* root = &canvas->rectTransform();
    engine::GameObject& rootGo = canvas->gameObject();
    Caption("Title", root, {0.5f, 1}, {0, -60}, {900, 60}, "Checking your device...", 36);
    auto* detecting = rootGo.AddComponent<PerformanceDetecting>();
    detecting->ProgressBar = ui::DisplayBar("ProgressBar", root, {0.5f, 0}, {0, 90}, {640, 24}, kAccentColor);
    detecting->ProgressText = Caption("ProgressText", root, {0.5f, 0}, {0, 130}, {300, 36}, "0%", 26);
    detecting->Test = Caption("Memory", root, {0, 0}, {16, 16}, {300, 30}, "", 18);

    auto* menuLoader = rootGo.AddComponent<LoadSceneController>();
    menuLoader->SceneToLoad = Constants::Scenes::Menu;
    menuLoader->Delay = 0.5f;
    detecting->MainMenuLoader = menuLoader;
    // The loader for the game has an object of its own, apart from the menu loader on the canvas
    // root, so a component lookup on either object finds just one LoadSceneController.
    engine::GameObject* bonus = engine::GameObject::Create("BonusGameLoader");
    auto* bonusLoader = bonus->AddComponent<LoadSceneController>();
    bonusLoader->SceneToLoad = Constants::Scenes::Game;
    detecting->BonusGameLoader = bonusLoader;

    RectTransform* result = ui::Box("ResultPanel", root, {0.5f, 0.5f}, {0, 0}, {720, 300}, kPanelColor);
    Caption("Message", result, {0.5f, 1}, {0, -30}, {660, 120},
            "This device may be too slow for the city. The game runs at its lowest quality.", 24);
    ActionButton("PlayAnywayButton", result, {0.5f, 0}, {-150, 40}, {260, 60}, kButtonColor, "Play anyway",
                 Call(detecting, &PerformanceDetecting::PlayAnyway));
    ActionButton("BonusGameButton", result, {0.5f, 0}, {150, 40}, {260, 60}, kQuietColor, "Straight to the city",
                 Call(detecting, &PerformanceDetecting::PlayBonusGame));
    // The result is hidden once its buttons are bound, and handed over to be shown when it is
    // needed.
    result->gameObject().SetActive(false);
    detecting->ResultPanel = &result->gameObject();

    // The load the frame-rate test measures: a ring of lit boxes the copies are dropped around.
    auto* tests = engine::GameObject::Create("Tests");
    auto* fps = tests->AddComponent<FpsTest>();
    fps->DetectingTime = 3.f;
    auto* cpu = tests->AddComponent<CPUTest>();
    cpu->DetectingTime = 2.f;
    auto* spawn = tests->AddComponent<InstantiateTest>();
    spawn->IsNotReturnResults = true;
    spawn->DetectingTime = 3.f;
    spawn->InstantiateObjectsCount = 60;
    spawn->MaxObjectOnScene = 30;
    spawn->InstantiateObjects.emplace_back(engine::Templates::Get(kLoadBoxTemplate));
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* point = engine::GameObject::Create("Point" + std::to_string(i));
        // 1.047 is about a third of pi, or 60 degrees, so six points close a circle of radius 5.
        // Point 0 lies at (5, 1, 0) and point 1 at about (2.5, 1, 4.33).
        const float a = static_cast<float>(i) * 1.047f;
        point->transform().SetPosition({5.f * std::cos(a), 1.f, 5.f * std::sin(a)});
        spawn->InstantiatePoints.emplace_back(point);
    }
    // Only tests listed in a group are handed to PerformanceDetecting, so a new test has to be
    // added here as well as to the object. The group is added last, when the tests have their
    // settings and spawn points.
    detecting->TestGroups.push_back({"Device", {fps, cpu, spawn}});
}

}  // namespace content::shell
