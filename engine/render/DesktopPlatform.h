#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, its events fed to the
// input module (and the desktop bindings published), frames presented, screenshots read back;
// the audio device opened beside it. Install from the executable:
//   engine::Runner::SetPlatformFactory(engine::MakeDesktopPlatform);
#include "engine/app/Platform.h"

#include <memory>

namespace engine {

std::unique_ptr<Platform> MakeDesktopPlatform(const RunOptions& options);

}  // namespace engine
