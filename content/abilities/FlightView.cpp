#include "content/abilities/FlightView.h"

#include "content/Scenes.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>

namespace content::abilities {

using Game::Character::Player;
using engine::Vec3;

void PitchView(float goalDegrees) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const Vec3 f = cam->transform().Forward();
    const float pitch = std::asin(std::clamp(f.y, -1.f, 1.f));
    const float goal = goalDegrees * 3.14159265f / 180.f;
    autoplay::Axis("Vertical_R", std::clamp((goal - pitch) * 0.03f, -0.2f, 0.2f));
}

namespace {

// Where the flight starts: over the middle of a long street near the city's centre that runs
// along the view, so the camera behind the hero looks down the street.
struct FlightStart {
    Vec3 position{0.f};
    Vec3 heading{0.f, 0.f, 1.f};
};

FlightStart ChooseStreet(const Vec3& viewForward) {
    FlightStart best;
    const auto* map = engine::World::Get().FindObjectOfType<city::CityMap>();
    if (!map) return best;
    Vec3 along{viewForward.x, 0.f, viewForward.z};
    along = engine::math::SqrMagnitude(along) > 1e-6f ? engine::math::Normalized(along) : Vec3{0.f, 0.f, 1.f};
    float bestScore = -1.f;
    for (const city::RoadSegment& road : map->Layout().roads) {
        if (road.bridge) continue;
        const engine::Vec2 d = road.strip.Direction();
        const float aligned = std::fabs(d.x * along.x + d.y * along.z);
        const engine::Vec2 c = road.strip.Center();
        const float score = aligned * road.strip.Length() / (1.f + glm::length(c) / 150.f);
        if (aligned < 0.9f || score <= bestScore) continue;
        bestScore = score;
        const float sign = d.x * along.x + d.y * along.z >= 0.f ? 1.f : -1.f;
        best.heading = Vec3{d.x, 0.f, d.y} * sign;
        // A third of the way in, so the street runs on ahead under the flight.
        const engine::Vec2 from = sign > 0.f ? road.strip.a : road.strip.b;
        const engine::Vec2 at = from + (c - from) * 0.66f;
        best.position = Vec3{at.x, 0.f, at.y};
    }
    return best;
}

// Puts the hero up there, takes off with the fly button, then flies on down the street with the
// view tipped down toward it.
class FlightViewDirector : public engine::Behaviour {
public:
    void Update() override {
        Player* p = Player::Current();
        if (!p) return;
        ++frames_;
        if (!placed_) {
            engine::Camera* cam = engine::Camera::main();
            const FlightStart s = ChooseStreet(cam ? cam->transform().Forward() : p->transform().Forward());
            p->PlaceAt(s.position + Vec3{0.f, kFlightViewHeight, 0.f}, engine::math::LookRotation(s.heading));
            startHeight_ = s.position.y + kFlightViewHeight;
            placed_ = true;
            takeOff_ = frames_;
        }
        autoplay::Button("Fly", frames_ - takeOff_ < 3 && !p->IsFlying());
        const auto* c = p->Controller();
        const bool flying = c && c->IsSuperFlying();
        // On down the street while high enough; lower, it drifts to a hover, so a slow frame rate
        // does not take the picture closer to the roofs.
        const bool high = p->transform().Position().y > startHeight_ - kDescentAllowed;
        autoplay::Axis("Vertical", flying && high ? 1.f : 0.f);
        PitchView(flying ? -18.f : 0.f);
    }

private:
    static constexpr float kDescentAllowed = 5.f;
    int frames_ = 0, takeOff_ = 0;
    float startHeight_ = 0.f;
    bool placed_ = false;
};

void BuildFlightView(engine::Scene& scene) {
    BuildGameScene(scene);
    engine::GameObject::Create("FlightViewDirector")->AddComponent<FlightViewDirector>();
}

}  // namespace

void RegisterFlightViewScene() { engine::SceneManager::Register(kFlightViewScene, BuildFlightView); }

}  // namespace content::abilities
