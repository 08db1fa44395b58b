/*
 * Carries a run from its options to an exit code. Run settles the data folder, opens the store,
 * seeds the random numbers, brings up a platform and loads the scene; its loop then pumps events,
 * calls the hooks, advances the world, takes requested pictures and presents. Hooks, summary
 * lines, the factory and pending pictures are kept in file-level variables, so a factory must be
 * set before Run starts. After the loop the order matters too: quit hooks, save, summary, world,
 * platform.
 */
#include "engine/app/Runner.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>
#include <thread>
#include <vector>

namespace engine {

namespace {
PlatformFactory g_factory;
std::vector<std::function<std::string()>> g_summaryLines;
std::vector<std::function<void(const RunOptions&)>> g_frameHooks;
RunOptions g_options;
// A volatile sig_atomic_t is a type a signal handler may write; the frame loop polls it between
// frames.
volatile std::sig_atomic_t g_stopSignal = 0;
struct ScreenshotRequest {
    std::string path;
    int superSize = 1;
};
std::vector<ScreenshotRequest> g_screenshots;

// Each pixel becomes a square of `factor` pixels.
Bitmap Enlarged(const Bitmap& img, int factor) {
    Bitmap out;
    out.width = img.width * factor;
    out.height = img.height * factor;
    // Four bytes per pixel. Widening to size_t first keeps the product from overflowing int for
    // large pictures.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Integer division finds the source pixel: with factor 3, output columns 0 to 2 read
            // column 0 and column 3 reads column 1.
            const uint8_t* from = img.At(x / factor, y / factor);
            std::copy(from, from + 4, out.At(x, y));
        }
    return out;
}

void TakeScreenshots(Platform& platform) {
    std::vector<ScreenshotRequest> pending;
    // Taking the whole list first means a request added meanwhile waits for the next batch instead
    // of growing the vector being walked.
    pending.swap(g_screenshots);
    for (const ScreenshotRequest& r : pending) {
        bool ok = platform.Screenshot(r.path);
        if (ok && r.superSize > 1) {
            // The platform writes the picture at its plain size; it is then read back, enlarged
            // and written over the same path.
            auto img = Bitmap::Load(r.path);
            ok = img && Bitmap::SavePng(Enlarged(*img, r.superSize), r.path);
        }
        if (!ok) Log::Error("No screenshot could be written to {}", r.path);
    }
}

// SIGINT and SIGTERM end the run as a quit does: the last frame finishes, the quit hooks run, the
// store saves and a bounded run prints its summary. A handler already set (the window's) is kept.
void StopOnSignals() {
    // Clears a signal left from an earlier run, which would otherwise stop this one before its
    // first frame.
    g_stopSignal = 0;
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // This test also leaves an ignored signal ignored, since SIG_IGN is not SIG_DFL either.
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        // Without captures the lambda converts to a plain function pointer. It does nothing but
        // set the flag, because very little may be called from a handler.
        sa.sa_handler = [](int) { g_stopSignal = 1; };
        sa.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

// The store opens in the data folder before any scene reads it. An unusable folder is said once,
// here; the run then keeps its values in memory and saves nothing.
void OpenStore() {
    std::string dir = Files::PersistentDataPath();
    if (auto why = Files::PrepareWritableFolder(dir)) {
        Log::Error("Data folder {} cannot be used ({}): running without saving, progress of this run will be lost",
                   dir, *why);
        Prefs::OpenInMemory();
        return;
    }
    Prefs::Open(dir + "/prefs.db");  // a busy or damaged database says so itself
}
}  // namespace

void Runner::SetPlatformFactory(PlatformFactory factory) { g_factory = std::move(factory); }
void Runner::AddSummaryLine(std::function<std::string()> line) { g_summaryLines.push_back(std::move(line)); }
void Runner::AddFrameHook(std::function<void(const RunOptions&)> hook) { g_frameHooks.push_back(std::move(hook)); }
const RunOptions& Runner::Options() { return g_options; }
void Runner::RequestScreenshot(const std::string& path, int superSize) {
    g_screenshots.push_back({path, std::max(1, superSize)});
}

std::string Runner::FormatSummary(const RunSummary& s) {
    std::string out = fmt::format("scene: {}\nframes: {}\nphysics steps: {}\ngame time: {:.2f} s\n", s.scene, s.frames,
                                  s.physicsSteps, s.gameTime);
    for (auto& line : g_summaryLines) {
        // Asked at the moment of formatting, so a line shows the values at the end of the run; an
        // empty string leaves the line out.
        std::string l = line();
        if (!l.empty()) out += l + "\n";
    }
    return out;
}

int Runner::Run(const RunOptions& options, const std::string& firstScene, RunSummary* summaryOut) {
    g_options = options;
    if (!options.dataDir.empty()) {
        // A refusal returns before the store is opened, so nothing is read from or written to that
        // folder through it.
        if (auto why = Files::DataFolderRefusal(options.dataDir)) {
            std::fprintf(stderr, "herocity: --data-dir %s refused: %s\n", options.dataDir.c_str(), why->c_str());
            return 2;
        }
        Files::SetPersistentDataPath(options.dataDir);
    }
    OpenStore();
    // Seeded before the scene loads, so random choices made while building it follow the seed too.
    Random::Seed(options.seed);

    std::unique_ptr<Platform> platform;
    if (!options.headless && g_factory) platform = g_factory(options);
    // Reached when headless was asked for, when no factory is set, or when the factory returned
    // null.
    if (!platform) platform = std::make_unique<Platform>();
    if (!platform->Init(options)) {
        Log::Error("The window could not be opened; running headless");
        platform = std::make_unique<Platform>();
        platform->Init(options);
    }

    std::string scene = options.scene.empty() ? firstScene : options.scene;
    if (!SceneManager::Has(scene)) {
        std::string names;
        for (const std::string& n : SceneManager::Names()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "herocity: unknown scene '%s'; the scenes are: %s\n", scene.c_str(), names.c_str());
        return 2;
    }
    World& w = World::Get();
    SceneManager::LoadScene(scene);

    StopOnSignals();
    auto budget = options.FrameBudget();
    // With a fixed step each frame advances by options.frameStep, so game time depends on the
    // frame count and not on the speed of the machine.
    bool fixedStep = platform->Headless() && !options.wallClock;
    // Read after the scene has loaded, so loading time does not count towards the first frame's
    // dt.
    auto last = std::chrono::steady_clock::now();
    int64_t frames = 0;
    // Nothing is presented headless: frames are planned now and then, and the last one always.
    if (platform->Headless()) RenderSystem::SetHeadlessPlanInterval(RenderSystem::kHeadlessPlanInterval);
    // No budget means run until stopped; a budget of 0 runs no frame at all.
    while (!budget || frames < *budget) {
        if (g_stopSignal || !platform->PumpEvents() || World::Get().QuitRequested()) break;
        // With a budget of 10 this happens when frames is 9, just before the tenth and last frame.
        if (budget && frames + 1 == *budget) RenderSystem::SetHeadlessPlanInterval(1);
        for (auto& h : g_frameHooks) h(options);
        double dt = options.frameStep;
        if (!fixedStep) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // Two clock readings can be equal; a tiny positive step keeps time moving.
            if (dt <= 0) dt = 1e-4;
        }
        World::Get().Frame(dt);
        // After the world has advanced and before Present, so the picture shows this frame.
        if (!g_screenshots.empty()) TakeScreenshots(*platform);
        platform->Present();
        ++frames;
    }
    (void)w;
    // The interval outlives the run, so it is put back for whatever is rendered later in this
    // process.
    RenderSystem::SetHeadlessPlanInterval(1);

    int code = 0;
    if (!options.screenshot.empty()) {
        if (!platform->Screenshot(options.screenshot)) {
            Log::Error("No screenshot could be written to {} (headless runs draw nothing)", options.screenshot);
            code = 1;
        }
    }
    World::Get().ApplicationQuit();
    Prefs::Save();  // whatever the quit hooks stored

    RunSummary s;
    s.frames = Time::FrameCount();
    s.physicsSteps = Time::FixedStepCount();
    s.gameTime = Time::Now();
    s.realTime = Time::RealtimeSinceStartup();
    // The scene and time values are read before World::Reset below.
    s.scene = SceneManager::ActiveScene().Name();
    if (options.Bounded()) std::fputs(FormatSummary(s).c_str(), stdout);
    if (summaryOut) *summaryOut = s;
    World::Reset();
    platform->Shutdown();
    return code;
}

}  // namespace engine
