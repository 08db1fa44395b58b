/*
 * Adds an autoplay leg that brings the main camera down to street height by feeding input axes and
 * buttons, not by setting its transform.
 */
#include "content/traffic/TrafficLeg.h"

#include "content/autoplay/AutoplayRoute.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>

namespace content::traffic {

void AddTrafficLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "traffic";
    leg.order = kLegTraffic;
    leg.maxSeconds = 75.0;
    leg.available = [] {
        return Game::Traffic::TrafficManager::TryInstance() && !engine::GameObject::FindWithTag("Player");
    };
    leg.step = [](double t) {
        constexpr float kEye = 6.f;
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return true;
        const float height = cam->transform().Position().y;
        // Level the view a little below the horizon, then drift slowly at eye height.
        const float level = std::clamp((-0.12f - cam->transform().Forward().y) * 3.f, -1.f, 1.f);
        Axis("Vertical_R", level);
        // Neither button is held between 5 and 7, so the view settles instead of bobbing. Forward
        // drift starts below 9, before the descent ends, and stays at zero above that.
        Button("Crouch", height > kEye + 1.f);
        Button("Jump", height < kEye - 1.f);
        Axis("Vertical", height < kEye + 3.f ? 0.15f : 0.f);
        return t >= 70.0;
    };
    AddLeg(std::move(leg));
}

}  // namespace content::traffic
