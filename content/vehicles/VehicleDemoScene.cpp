/*
 * Registers a small scene under a fixed name and builds it on demand. The builder lays out the
 * yard, the garage, the hero and the camera at once, then leaves a driver behaviour behind that
 * works over the following frames. That driver first takes three vehicles from the pool and later
 * asks the interactions manager to put the hero into one. The two steps are tied by flags, so each
 * happens once and the second never comes before the first.
 */
#include "content/vehicles/VehicleDemoScene.h"

#include "content/CorePlacement.h"
#include "content/RenderDemoScene.h"
#include "content/hero/HeroPlacement.h"
#include "content/vehicles/GaragePlacement.h"
#include "content/vehicles/VehicleModels.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "player/PlayerInteractionsManager.h"

namespace content::vehicles {

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::Character::PlayerInteractionsManager;

// Parks the vehicles once the scene runs and has the hero take the car as soon as it is offered.
class VehicleDemoDriver : public engine::Behaviour {
public:
    void Update() override {
        const double t = engine::Time::TimeSinceLevelLoad();
        if (!placed_ && t > 0.1) {
            placed_ = true;
            // The picks follow the order of the model lists: the first car, the first two-wheeler,
            // which has a motor, and the last, which is the bicycle. Reordering those lists
            // changes what stands in the yard.
            PoolManager* pool = PoolManager::Instance();
            pool->GetFromPool(engine::Templates::Get(CarTemplateName(CarModels().front().name)), Vec3(0.f),
                              engine::math::Euler(0.f, 0.f, 0.f));
            pool->GetFromPool(engine::Templates::Get(TwoWheelerTemplateName(TwoWheelerModels().front().name)),
                              Vec3(7.f, 0.f, 0.f), engine::math::Euler(0.f, 20.f, 0.f));
            pool->GetFromPool(engine::Templates::Get(TwoWheelerTemplateName(TwoWheelerModels().back().name)),
                              Vec3(9.f, 0.f, -1.f), engine::math::Euler(0.f, 30.f, 0.f));
        }
        // The offer is polled every frame after half a second, because it comes only when the
        // manager makes it; asked_ then stops further requests. The weak reference is read again
        // each time, so a manager that is gone simply ends the attempts.
        if (PlayerInteractionsManager* access = access_.Get(); access && placed_ && t > 0.5 && !asked_ && access->GetInOffered()) {
            asked_ = true;
            access->GetIntoVehicle();
        }
    }
    engine::Weak<PlayerInteractionsManager> access_;

private:
    bool placed_ = false, asked_ = false;
};

void BuildVehicleDemo(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    // Read as centre and full size, the slab's top lies at height zero, where the vehicles are put
    // down.
    PlaceSlab("Yard", {0.f, -0.5f, 0.f}, {60.f, 1.f, 60.f}, {0.3f, 0.3f, 0.32f});
    PlaceSlab("Wall", {0.f, 2.f, 8.f}, {30.f, 4.f, 0.5f}, {0.6f, 0.5f, 0.42f});
    auto* access = GameObject::Create("PlayerInteractionsManager")->AddComponent<PlayerInteractionsManager>();
    PlaceGarage({3.f, 0.f, 5.5f}, 0.f, TwoWheelerTemplateName(TwoWheelerModels().front().name));
    hero::BuildHero(Vec3(-3.2f, 0.05f, 0.5f), 90.f);
    PlaceViewAndSun({-5.5f, 2.4f, -4.5f}, {-0.4f, 1.0f, 0.3f});
    // The manager is handed over after the component exists; until then access_ is empty, which
    // Update tolerates.
    GameObject::Create("VehicleDemoDriver")->AddComponent<VehicleDemoDriver>()->access_ = access;
}

}  // namespace

void RegisterVehicleDemoScene() { engine::SceneManager::Register(kVehicleDemoScene, BuildVehicleDemo); }

}  // namespace content::vehicles
