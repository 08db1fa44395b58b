#include "content/vehicles/VehicleViews.h"

#include "content/Scenes.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/hero/LegSteering.h"
#include "content/vehicles/VehicleTemplates.h"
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
    bool helicopter = false;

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
            v = helicopter ? ParkOnStreet(kHelicopter, at, 2.5f, 80.f)
                           : ParkOnStreet(CarTemplateName("Police"), at, 1.6f, 80.f);
            vehicle_ = v;
            if (!v || v->VehiclePoints.EnterFromPositions.empty()) return;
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
        if (!helicopter) {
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
    bool parked_ = false;
};

void BuildView(engine::Scene& scene, bool helicopter) {
    BuildGameScene(scene);
    engine::GameObject::Create("VehicleViewDirector")->AddComponent<VehicleViewDirector>()->helicopter = helicopter;
}

}  // namespace

void RegisterVehicleViewScenes() {
    engine::SceneManager::Register(kDriveViewScene, [](engine::Scene& s) { BuildView(s, false); });
    engine::SceneManager::Register(kHeliViewScene, [](engine::Scene& s) { BuildView(s, true); });
}

}  // namespace content::vehicles
