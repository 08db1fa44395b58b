#pragma once
// What a frame loop needs from the machine: a window and its events, or nothing (headless).
// The window module provides the desktop platform; headless runs use the null one.
#include "engine/app/RunOptions.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool Init(const RunOptions& options) { return true; }
    // Handles pending events; false when the user closed the game.
    virtual bool PumpEvents() { return true; }
    // Shows the drawn frame.
    virtual void Present() {}
    // Writes the last drawn frame as PNG; false when there is nothing to write.
    virtual bool Screenshot(const std::string& path) { return false; }
    virtual void Shutdown() {}
    virtual bool Headless() const { return true; }
};

using PlatformFactory = std::function<std::unique_ptr<Platform>(const RunOptions&)>;

}  // namespace engine
