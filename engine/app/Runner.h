#pragma once
// Runs the frame loop: the first scene, then frames until the user quits or the bounded run ends,
// then a short summary.
#include "engine/app/Platform.h"
#include "engine/app/RunOptions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct RunSummary {
    int64_t frames = 0;
    int64_t physicsSteps = 0;
    double gameTime = 0;
    double realTime = 0;
    std::string scene;
};

class Runner {
public:
    // The desktop platform (window, input, audio); without one every run is headless.
    static void SetPlatformFactory(PlatformFactory factory);
    // Extra lines for the end-of-run summary (draw calls, entity counts, ...).
    static void AddSummaryLine(std::function<std::string()> line);
    // Called once per frame before the world advances (the scripted player uses it).
    static void AddFrameHook(std::function<void(const RunOptions&)> hook);
    // Writes the frame being drawn as PNG once the world has advanced, each pixel repeated
    // `superSize` times across and down (below 1 counts as 1). A headless run draws nothing and
    // logs that no picture was written.
    static void RequestScreenshot(const std::string& path, int superSize = 1);

    // Loads `firstScene` (or options.scene) and runs. Returns the process exit code.
    static int Run(const RunOptions& options, const std::string& firstScene, RunSummary* summary = nullptr);
    static std::string FormatSummary(const RunSummary& s);
    static const RunOptions& Options();
};

}  // namespace engine
