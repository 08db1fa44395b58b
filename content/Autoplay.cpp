#include "content/Autoplay.h"

#include "content/autoplay/AutoplayRoute.h"
#include "camera/CameraManager.h"
#include "camera/modes/FreeCameraMode.h"
#include "core/SectorManager.h"
#include "engine/app/RunOptions.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace content {

std::string ViewSummary() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    engine::Vec3 p = cam->transform().Position();
    SectorManager* grid = SectorManager::TryInstance();
    return fmt::format("view: ({:.0f}, {:.0f}, {:.0f}), sector {}", p.x, p.y, p.z, grid ? grid->ViewerSector() : -1);
}

void AddCameraFlightLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "camera flight";
    leg.order = kLegCameraFlight;
    // Gives way after a while so the legs after it get their turn; the route comes back to it.
    leg.maxSeconds = 90;
    // Only while the view flies freely: with a hero the camera follows the hero's own legs.
    leg.available = [] {
        auto* manager = Game::Character::CameraManager::Instance();
        return manager &&
               dynamic_cast<Game::Character::Modes::FreeCameraMode*>(manager->GetCurrentCameraMode()) != nullptr;
    };
    leg.step = [](double t) {
        // Cycles of 12 s: cruise ahead, sprint a stretch, then a slow turn, so the view keeps
        // crossing sectors of the city.
        double c = std::fmod(t, 12.0);
        Axis("Vertical", 1.f);
        Button("Sprint", c >= 4.0 && c < 7.0);
        Axis("Horizontal_R", c >= 9.0 ? 0.25f : 0.f);
        // Above the tallest towers (the free view passes through walls), looking down on the streets.
        constexpr float kHeight = 170.f, kLookDown = -0.45f;
        float level = 0.f, height = kHeight;
        if (engine::Camera* cam = engine::Camera::main()) {
            level = std::clamp((kLookDown - cam->transform().Forward().y) * 3.f, -1.f, 1.f);
            height = cam->transform().Position().y;
        }
        Axis("Vertical_R", level);
        Button("Jump", height < kHeight - 5.f);
        Button("Crouch", height > kHeight + 5.f);
        return false;
    };
    AddLeg(std::move(leg));
}

void AutoplayFrame(const engine::RunOptions& options) {
    if (!options.autoplay) return;
    autoplay::Frame();
}

}  // namespace content
