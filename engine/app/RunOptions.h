#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RunOptions {
    bool headless = false;
    uint64_t seed = 12345;
    bool seedGiven = false;
    std::string scene;          // empty: the first scene the game chooses
    double seconds = -1;        // bounded run in real (frame) seconds
    int64_t frames = -1;        // bounded run in frames
    bool autoplay = false;      // scripted player for demonstrations and soak runs
    std::string screenshot;     // PNG written after the last frame
    std::string dataDir;        // persistent data folder
    double frameStep = 1.0 / 60.0;  // headless frame step
    bool wallClock = false;     // headless: advance by measured time (benchmarks)
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool help = false;

    bool Bounded() const { return seconds >= 0 || frames >= 0; }
    // Frames of the bounded run (none when unbounded).
    std::optional<int64_t> FrameBudget() const;
};

// Parses argv; returns an error text for bad input.
std::optional<std::string> ParseRunOptions(const std::vector<std::string>& args, RunOptions& out);
std::string RunOptionsUsage();

}  // namespace engine
