/*
 * Builds the player's garage as scene objects and plays one vehicle exchange in it for the
 * scripted player. PlaceGarage raises the carport, makes one item per garage template, then a
 * respawner, a trigger sensor and a manager that ties the two together. The item ids follow the
 * order of GarageTemplates(), and AddGarageLeg() counts on the same order to step from the current
 * vehicle to the next. The leg and GarageSummary() reach the garage through
 * GarageManager::Instance() and cope with its absence.
 */
#include "content/vehicles/GaragePlacement.h"

#include "content/autoplay/AutoplayRoute.h"
#include "content/vehicles/VehicleModels.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/ControlableObjectRespawner.h"
#include "core/StashManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "missions/GameItemVehicle.h"
#include "missions/ItemsManager.h"
#include "vehicles/GarageManager.h"
#include "vehicles/GarageSensor.h"

#include <fmt/format.h>

#include <vector>

namespace content::vehicles {

namespace {

using engine::GameObject;
using engine::Vec3;

// Carport of one bay: posts at the bay's corners, a roof over it, open front and back.
constexpr float kBayWidth = 2.6f, kBayDepth = 5.2f, kRoofHeight = 2.7f;

// Centre and size are in the root's space, so the parts turn with the garage's yaw.
void Part(GameObject& root, const char* name, const Vec3& centre, const Vec3& size, const engine::Color& color) {
    auto* part = engine::CreatePrimitive(engine::PrimitiveType::Box, name, &root.transform(),
                                         engine::Material::Create(color));
    part->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
    part->transform().SetLocalPosition(centre);
    part->transform().SetLocalScale(size);
    // The local scale already carries the size, so the collider is a unit cube; passing `size`
    // here would apply it twice.
    part->AddComponent<engine::BoxCollider>(Vec3{1.f});
}

// The order here numbers the vehicle items, so reordering the models shifts their ids.
std::vector<std::string> GarageTemplates() {
    std::vector<std::string> out;
    for (const CarModel& m : CarModels()) out.push_back(CarTemplateName(m.name));
    for (const TwoWheelerModel& m : TwoWheelerModels()) out.push_back(TwoWheelerTemplateName(m.name));
    return out;
}

}  // namespace

GameObject* PlaceGarage(const Vec3& bay, float yaw, const std::string& defaultTemplate) {
    auto* root = GameObject::Create("Garage");
    root->transform().SetPositionAndRotation(bay, engine::math::Euler(0.f, yaw, 0.f));
    const engine::Color post{0.42f, 0.42f, 0.45f}, roof{0.62f, 0.2f, 0.16f};
    // The posts stay inside the bay: hx = 1.3 - 0.08 = 1.22, and with a post 0.14 wide the outer
    // face is at 1.29.
    const float hx = kBayWidth * 0.5f - 0.08f, hz = kBayDepth * 0.5f - 0.1f;
    for (float x : {-hx, hx})
        for (float z : {-hz, hz}) Part(*root, "Post", {x, kRoofHeight * 0.5f, z}, {0.14f, kRoofHeight, 0.14f}, post);
    // Centred at 2.7 + 0.06 = 2.76 and 0.12 thick, so its underside rests on the post tops at 2.7.
    // It overhangs the bay by 0.15 on each side.
    Part(*root, "Roof", {0.f, kRoofHeight + 0.06f, 0.f}, {kBayWidth + 0.3f, 0.12f, kBayDepth + 0.3f}, roof);

    // The vehicle items the garage can keep, in the catalogue.
    GameObject* items = nullptr;
    // Without a catalogue the items are still made, but with no parent.
    if (auto* catalogue = Game::Items::ItemsManager::Instance()) items = &catalogue->gameObject();
    const std::vector<std::string> names = GarageTemplates();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = GameObject::Create("Vehicle " + names[i], items ? &items->transform() : nullptr)
                         ->AddComponent<Game::Items::GameItemVehicle>();
        // Base plus index in GarageTemplates(): the third template gets 802.
        item->ID = kVehicleItemBase + static_cast<int>(i);
        item->VehiclePrefab = engine::Templates::Get(names[i]);
    }

    // The respawner stands on the bay and is stashed with its sector, so the garage vehicle comes
    // back whenever the garage comes into view.
    auto* spawn = GameObject::Create("GarageRespawner");
    spawn->transform().SetPositionAndRotation(bay, root->transform().Rotation());
    // Switched on once its template is set: the first switch-on makes the vehicle.
    spawn->SetActive(false);
    auto* respawner = spawn->AddComponent<ControlableObjectRespawner>();
    respawner->ObjectPrefab = engine::Templates::Get(defaultTemplate);
    respawner->RespawnTime = 30.f;
    spawn->SetActive(true);
    if (StashManager* stash = StashManager::Instance()) stash->ObjectsToManage.emplace_back(spawn);

    auto* volume = GameObject::Create("GarageSensor", &root->transform());
    volume->SetLayer(engine::PhysicsLayer::Default);
    volume->transform().SetLocalPosition({0.f, 1.f, 0.f});
    // 2.3 wide, 2 high and 5 deep, reaching down to the ground since its centre is 1 up. Its sides
    // at 1.15 meet the inner faces of the posts (1.22 - 0.07).
    volume->AddComponent<engine::BoxCollider>(Vec3(kBayWidth - 0.3f, 2.f, kBayDepth - 0.2f))->SetIsTrigger(true);
    auto* sensor = volume->AddComponent<Game::Vehicle::GarageSensor>();
    sensor->GarageRespawner = respawner;

    auto* manager = GameObject::Create("GarageManager")->AddComponent<GarageManager>();
    manager->MainRespawner = respawner;
    manager->GarageSensor = sensor;
    return root;
}

// Returns an empty string when the manager, its respawner or its sensor is absent; the word
// "empty" in the line means a respawner without a template.
std::string GarageSummary() {
    GarageManager* garage = GarageManager::Instance();
    auto* respawner = garage ? garage->MainRespawner.Get() : nullptr;
    auto* sensor = garage ? garage->GarageSensor.Get() : nullptr;
    if (!respawner || !sensor) return {};
    engine::GameObject* templ = respawner->ObjectPrefab.Get();
    return fmt::format("garage: {}, {} exchanged", templ ? templ->Name() : "empty", sensor->Exchanges());
}

void AddGarageLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "garage";
    leg.order = kLegVehicles + 50;
    leg.maxSeconds = 4.0;
    // Looked up when called, so the leg can be added before the garage is built.
    leg.available = [] { return GarageManager::Instance() != nullptr; };
    // Chooses the next vehicle item for the garage, as the shop does.
    leg.begin = [] {
        GarageManager* garage = GarageManager::Instance();
        auto* catalogue = Game::Items::ItemsManager::Instance();
        auto* respawner = garage ? garage->MainRespawner.Get() : nullptr;
        if (!catalogue || !respawner) return;
        catalogue->Init();
        const size_t count = GarageTemplates().size();
        for (size_t i = 0; i < count; ++i) {
            auto* item = dynamic_cast<Game::Items::GameItemVehicle*>(
                catalogue->GetItem(kVehicleItemBase + static_cast<int>(i)));
            // The current vehicle is recognised by its template pointer; PlaceGarage fills both
            // sides of this comparison from Templates::Get().
            if (!item || item->VehiclePrefab.Get() != respawner->ObjectPrefab.Get()) continue;
            // The next id wraps round: with 5 templates, index 4 gives (4 + 1) % 5 = 0, so item
            // 800 follows 804.
            garage->SetVehicle(dynamic_cast<Game::Items::GameItemVehicle*>(
                catalogue->GetItem(kVehicleItemBase + static_cast<int>((i + 1) % count))));
            return;
        }
        // Reached when no item matches the respawner's template: start from the first item.
        garage->SetVehicle(dynamic_cast<Game::Items::GameItemVehicle*>(catalogue->GetItem(kVehicleItemBase)));
    };
    // Ends once the sensor has no spawn request pending, or after 3 s, ahead of the leg's own
    // limit of 4 s.
    leg.step = [](double t) {
        GarageManager* garage = GarageManager::Instance();
        auto* sensor = garage ? garage->GarageSensor.Get() : nullptr;
        return !sensor || !sensor->SpawnRequest() || t > 3.0;
    };
    AddLeg(std::move(leg));
}

}  // namespace content::vehicles
