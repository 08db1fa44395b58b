// The scripted player's way through the app shell: it accepts the privacy policy, waits out the
// performance test, looks at the settings, the level screen and the achievements, plays, picks a
// weapon from the weapon choice, pauses the game, looks at the achievements and goes back to the
// menu, and quits there. Every press is a pointer on the button's place on screen, through the UI's own
// event path. Run without --scene only: a run that names its scene stays in it.
#include "content/shell/ShellScenes.h"
#include "content/shell/ShellTemplates.h"
#include "content/shell/MetroPlacement.h"

#include "content/Scenes.h"
#include "content/autoplay/AutoplayRoute.h"
#include "engine/app/Runner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud/InGameLogManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace content::shell {

namespace {

constexpr int kPointer = 71;

struct ShellRun {
    std::vector<std::string> scenes;  // in the order they came up
    int pauses = 0;
    int feedShown = 0;
    int weaponChoices = 0;
    bool playedOnce = false;
};
ShellRun& Run() {
    static ShellRun run;
    return run;
}

bool InScene(const char* name) { return engine::SceneManager::ActiveScene().Name() == name; }
bool WholeApp() { return engine::Runner::Options().scene.empty(); }

// The active, interactable button of that name.
engine::Button* FindButton(const std::string& name) {
    for (engine::Button* b : engine::World::Get().FindObjectsOfType<engine::Button>())
        if (b->gameObject().Name() == name && b->IsInteractable()) return b;
    return nullptr;
}

// A tap in the middle of the button: down and up at one place.
bool Tap(const std::string& name) {
    engine::Button* b = FindButton(name);
    if (!b) return false;
    const engine::Vec2 at = engine::RectTransform::Of(b->gameObject()).ScreenRect().Center();
    auto& events = engine::EventSystem::Current();
    events.InjectPointer(kPointer, at, engine::EventSystem::Phase::Began);
    events.InjectPointer(kPointer, at, engine::EventSystem::Phase::Ended);
    return true;
}

// A leg as a list of timed taps: each waits its time after the previous one and for its button.
struct Step {
    double wait;
    std::string button;
};
class Script {
public:
    explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {}
    void Reset() {
        next_ = 0;
        last_ = 0;
    }
    // True once every tap has been made.
    bool Advance(double t) {
        if (next_ >= steps_.size()) return true;
        if (t - last_ < steps_[next_].wait) return false;
        if (!Tap(steps_[next_].button)) return false;
        ++next_;
        last_ = t;
        return next_ >= steps_.size();
    }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    double last_ = 0;
};

void AddGateLeg() {
    using namespace content::autoplay;
    Leg leg;
    leg.name = "shell: privacy gate";
    leg.order = kLegShell;
    leg.maxSeconds = 30;
    leg.available = [] { return InScene(kGateScene); };
    // Accepts once the gate has shown a moment; the scene switch then leaves for the menu.
    leg.step = [](double t) {
        if (t > 1.0) Tap("AcceptButton");
        return false;
    };
    AddLeg(std::move(leg));
}

void AddPerformanceLeg() {
    using namespace content::autoplay;
    Leg leg;
    leg.name = "shell: performance test";
    leg.order = kLegShell + 1;
    leg.maxSeconds = 60;
    leg.available = [] { return InScene(kPerformanceScene); };
    // A weak result asks whether to play anyway.
    leg.step = [](double) {
        Tap("PlayAnywayButton");
        return false;
    };
    AddLeg(std::move(leg));
}

void AddMenuLeg() {
    using namespace content::autoplay;
    static Script firstVisit({{0.6, "SettingsButton"}, {0.5, "HighQualityButton"}, {0.5, "LowQualityButton"},
                              {0.5, "BackButton"}, {0.5, "LevelsButton"}, {0.5, "BackButton"},
                              {0.5, "AchievementsButton"}, {0.5, "BackButton"}, {0.5, "PlayButton"}});
    static Script lastVisit({{1.5, "QuitButton"}, {1.0, "YesButton"}});
    Leg leg;
    leg.name = "shell: menu";
    leg.order = kLegShell + 2;
    leg.maxSeconds = 60;
    leg.available = [] { return InScene(kMenuScene); };
    leg.begin = [] {
        firstVisit.Reset();
        lastVisit.Reset();
    };
    leg.step = [](double t) {
        if (!Run().playedOnce) {
            if (firstVisit.Advance(t)) Run().playedOnce = true;
            return false;  // the game scene takes over
        }
        lastVisit.Advance(t);
        return false;  // the app quits
    };
    AddLeg(std::move(leg));
}

void AddPauseLeg() {
    using namespace content::autoplay;
    static Script script({{2.0, "PauseButton"}, {1.0, "AchievementsButton"}, {1.0, "BackButton"},
                          {1.0, "ExitButton"}, {1.0, "YesButton"}});
    Leg leg;
    leg.name = "shell: pause and back to the menu";
    leg.order = 900;
    leg.maxSeconds = 30;
    // Only when the run is not bounded: a bounded run reports the game's own lines at its end,
    // so it stays in the game once it got there.
    leg.available = [] { return WholeApp() && !engine::Runner::Options().Bounded() && InScene(kGameScene); };
    leg.begin = [] { script.Reset(); };
    leg.step = [](double t) {
        script.Advance(t);
        return false;  // the menu takes over
    };
    AddLeg(std::move(leg));
}

// The weapon choice over the HUD: the pistol's slot, which closes the panel and resumes the game.
void AddWeaponChoiceLeg() {
    using namespace content::autoplay;
    static Script script({{0.3, "WeaponsButton"}, {0.5, "WeaponSlot2"}});
    Leg leg;
    leg.name = "shell: weapon choice";
    leg.order = kLegCombat - 10;
    leg.maxSeconds = 5;
    leg.available = [] { return InScene(kGameScene) && FindButton("WeaponsButton"); };
    leg.begin = [] { script.Reset(); };
    leg.step = [](double t) {
        if (!script.Advance(t)) return false;
        ++Run().weaponChoices;
        return true;
    };
    AddLeg(std::move(leg));
}

std::string Summary() {
    const ShellRun& run = Run();
    if (run.scenes.empty()) return {};
    std::string path;
    for (const std::string& s : run.scenes) path += (path.empty() ? "" : " > ") + s;
    int shown = run.feedShown;
    if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance()) shown += feed->ShownCount();
    return fmt::format("shell: {}; pauses {}; feed lines shown {}; weapons chosen {}", path, run.pauses, shown,
                       run.weaponChoices);
}

}  // namespace

void RegisterShell() {
    RegisterShellTemplates();
    AddGateLeg();
    AddPerformanceLeg();
    AddMenuLeg();
    AddPauseLeg();
    AddWeaponChoiceLeg();
    engine::Runner::AddSummaryLine(Summary);
    RegisterMetro();
}

// Called by the scene builders, so the run's path is known without listeners that a world reset
// would drop.
void NoteSceneBuilt(const std::string& name) {
    Run().scenes.push_back(name);
}

void NotePause() { ++Run().pauses; }

void NoteFeedLeaving(int shown) { Run().feedShown += shown; }

}  // namespace content::shell
