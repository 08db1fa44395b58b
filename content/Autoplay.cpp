#include "content/Autoplay.h"

#include "core/SectorManager.h"
#include "engine/app/RunOptions.h"
#include "engine/app/Runner.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace content {

namespace {
// A source of its own, so a person's keys and the script never overwrite each other.
const int kAutoplaySource = 0;
engine::Input::Source Source() { return reinterpret_cast<engine::Input::Source>(&kAutoplaySource); }
}  // namespace

std::string ViewSummary() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    engine::Vec3 p = cam->transform().Position();
    SectorManager* grid = SectorManager::TryInstance();
    return fmt::format("view: ({:.0f}, {:.0f}, {:.0f}), sector {}", p.x, p.y, p.z, grid ? grid->ViewerSector() : -1);
}

void AutoplayFrame(const engine::RunOptions& options) {
    if (!options.autoplay) return;
    using engine::Input;
    // Cycles of 12 s: cruise ahead, sprint a stretch, then a slow turn, so the view keeps crossing
    // sectors of the city.
    double t = std::fmod(engine::Time::RealtimeSinceStartup(), 12.0);
    Input::SetAxis("Vertical", 1.f, Source());
    Input::SetButton("Sprint", t >= 4.0 && t < 7.0, Source());
    Input::SetAxis("Horizontal_R", t >= 9.0 ? 0.25f : 0.f, Source());
    // Above the tallest towers (the free view passes through walls), looking down on the streets.
    constexpr float kHeight = 170.f, kLookDown = -0.45f;
    float level = 0.f, height = kHeight;
    if (engine::Camera* cam = engine::Camera::main()) {
        level = std::clamp((kLookDown - cam->transform().Forward().y) * 3.f, -1.f, 1.f);
        height = cam->transform().Position().y;
    }
    Input::SetAxis("Vertical_R", level, Source());
    Input::SetButton("Jump", height < kHeight - 5.f, Source());
    Input::SetButton("Crouch", height > kHeight + 5.f, Source());
}

}  // namespace content
