#include "content/vehicles/VehicleViews.h"

#include "content/Scenes.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/hero/LegSteering.h"
#include "content/vehicles/MechSteering.h"
#include "content/vehicles/MechTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/HelicopterController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace content::vehicles {

namespace {

using engine::Vec3;
using Game::Character::Player;
using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableVehicle;

// Parks the vehicle beside the hero once the city is there, stands him at its door, takes the
// offer, then drives or flies through the same axes a player's stick moves.
class VehicleViewDirector : public engine::Behaviour {
public:
    enum class Kind { Car, Helicopter, Mech };
    Kind kind = Kind::Car;

    void Update() override {
        Player* hero = Player::Current();
        PlayerInteractionsManager* access = PlayerInteractionsManager::Instance();
        if (!hero || !access) return;
        // The streets round the hero stream in during the first frames.
        if (++frames_ < 3) return;
        DrivableVehicle* v = vehicle_.Get();
        if (!v && !parked_) {
            parked_ = true;
            const Vec3 at = hero->transform().Position();
            v = kind == Kind::Helicopter ? ParkOnStreet(kHelicopter, at, 2.5f, 80.f)
                : kind == Kind::Mech     ? ParkOnStreet(kBigfootMech, at, 3.f, 80.f)
                                         : ParkOnStreet(CarTemplateName("Police"), at, 1.6f, 80.f);
            vehicle_ = v;
            if (!v || v->VehiclePoints.EnterFromPositions.empty()) return;
            street_ = v->transform().Forward();
            const Vec3 door = v->VehiclePoints.EnterFromPositions.front()->transform().Position();
            Vec3 out = door - v->transform().Position();
            out.y = 0.f;
            out = glm::length(out) > 1e-3f ? glm::normalize(out) : Vec3(1.f, 0.f, 0.f);
            hero::PutHeroDown(*hero, Vec3(door.x, 0.1f, door.z) + out * 0.6f, -out);
        }
        if (!v) return;
        if (!access->inVehicle()) {
            if (access->GetInOffered() && access->LastDrivableVehicle.Get() == v && !access->MovePlayerToVehicle)
                access->GetIntoVehicle();
            return;
        }
        if (kind == Kind::Mech) {
            // Stood up, it walks down the street.
            // Stood up, it turns to the street's way and walks down it.
            if (++walkFrames_ < 90) return;
            // The street's way that leads away from the view.
            const engine::Camera* cam = engine::Camera::main();
            const Vec3 ahead = cam ? cam->transform().Forward() : -v->transform().Forward();
            const Vec3 way = glm::dot(ahead, street_) >= 0.f ? street_ : -street_;
            autoplay::Axis("Horizontal", MechTurnToward(v->transform(), way));
            autoplay::Axis("Vertical", std::fabs(MechHeadingError(v->transform(), way)) < 10.f ? 1.f : 0.f);
            return;
        }
        if (kind == Kind::Car) {
            // Down the street at a town pace.
            autoplay::Axis("Vertical", v->Speed() < 45.f ? 0.8f : 0.f);
            autoplay::Axis("Horizontal", 0.f);
            return;
        }
        auto* heli = dynamic_cast<Game::Vehicle::DrivableHelicopter*>(v);
        auto* control = heli ? dynamic_cast<Game::Vehicle::HelicopterController*>(heli->controller()) : nullptr;
        if (!control) return;
        // A warm engine: the blades at flying speed at once, the rest as in the game.
        heli->SetBladesRotateSpeed(std::max(heli->CurrentBladesRotateSpeed(), control->AvaibleToFlyBladesRotateSpeed));
        const float y = v->transform().Position().y;
        autoplay::Axis("Vertical_Heli", std::clamp((kHeliViewHeight - y) / 10.f, -1.f, 1.f));
    }

private:
    engine::Weak<DrivableVehicle> vehicle_;
    int frames_ = 0;
    int walkFrames_ = 0;
    Vec3 street_{0.f, 0.f, 1.f};  // the way the vehicle was parked along
    bool parked_ = false;
};

void BuildView(engine::Scene& scene, VehicleViewDirector::Kind kind) {
    BuildGameScene(scene);
    engine::GameObject::Create("VehicleViewDirector")->AddComponent<VehicleViewDirector>()->kind = kind;
}

}  // namespace

void RegisterVehicleViewScenes() {
    using Kind = VehicleViewDirector::Kind;
    engine::SceneManager::Register(kDriveViewScene, [](engine::Scene& s) { BuildView(s, Kind::Car); });
    engine::SceneManager::Register(kHeliViewScene, [](engine::Scene& s) { BuildView(s, Kind::Helicopter); });
    engine::SceneManager::Register(kMechViewScene, [](engine::Scene& s) { BuildView(s, Kind::Mech); });
}

}  // namespace content::vehicles
