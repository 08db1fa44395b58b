// The loot of the people: money, the three sizes of health pack and the ammunition of each kind
// a killed character drops, small spinning shapes lying in the street until the hero touches them.
#include "content/people/PeopleContent.h"
#include "engine/math/Rotation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "missions/BulletsPickup.h"
#include "missions/HealthPickup.h"
#include "missions/MoneyPickup.h"
#include "missions/PickUpManager.h"

#include <memory>
#include <string>

namespace content::people {

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::PickUps::PickUpManager;

constexpr const char* kMoneyPickup = "MoneyPickup";
constexpr const char* kHealthPacks[] = {"HealthPackSmall", "HealthPackMedium", "HealthPackLarge"};
using Game::Weapons::AmmoTypes;
// Every kind a weapon can be loaded with: a gunman drops the kind his gun takes.
constexpr AmmoTypes kAmmoKinds[] = {AmmoTypes::mm9,          AmmoTypes::Magnum357, AmmoTypes::NATO556mm,
                                    AmmoTypes::mm762,        AmmoTypes::cal12,     AmmoTypes::Rocket,
                                    AmmoTypes::HomingRocket, AmmoTypes::Grenade,   AmmoTypes::Battery,
                                    AmmoTypes::HVBattery};

std::string AmmoTemplateName(AmmoTypes kind) {
    return "BulletsPickup" + std::string(Game::Weapons::AmmoTypeName(kind));
}

// The spinning part, half a metre above the ground, and the trigger the hero touches.
GameObject* Spinner(GameObject& root) {
    auto* trigger = root.AddComponent<engine::SphereCollider>(0.7f, Vec3{0.f, 0.6f, 0.f});
    trigger->SetIsTrigger(true);
    auto* spin = GameObject::Create("Spin", &root.transform());
    spin->transform().SetLocalPosition({0.f, 0.5f, 0.f});
    return spin;
}

void Money(GameObject& root) {
    GameObject* spin = Spinner(root);
    auto* note = engine::CreatePrimitive(engine::PrimitiveType::Box, "Note", &spin->transform(),
                                         engine::Material::Create({0.25f, 0.7f, 0.3f}));
    note->transform().SetLocalScale({0.4f, 0.05f, 0.22f});
    note->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, 60.f));
    root.AddComponent<Game::PickUps::MoneyPickup>()->RotateCenter = spin;
}

void HealthPack(GameObject& root, PickUpManager::HealthPackType size) {
    GameObject* spin = Spinner(root);
    const float scale = 0.25f + 0.08f * static_cast<float>(size);
    auto* box = engine::CreatePrimitive(engine::PrimitiveType::Box, "Box", &spin->transform(),
                                        engine::Material::Create({0.95f, 0.95f, 0.95f}));
    box->transform().SetLocalScale(Vec3{scale});
    for (const Vec3& bar : {Vec3{0.6f, 0.2f, 1.02f}, Vec3{0.2f, 0.6f, 1.02f}}) {
        auto* cross = engine::CreatePrimitive(engine::PrimitiveType::Box, "Cross", &box->transform(),
                                              engine::Material::Create({0.85f, 0.1f, 0.1f}));
        cross->transform().SetLocalScale(bar);
    }
    auto* pack = root.AddComponent<Game::PickUps::HealthPickup>();
    pack->HealthPackType = size;
    pack->RotateCenter = spin;
}

// A brass box of cartridges with a dark band.
void Bullets(GameObject& root, AmmoTypes kind) {
    GameObject* spin = Spinner(root);
    auto* box = engine::CreatePrimitive(engine::PrimitiveType::Box, "Box", &spin->transform(),
                                        engine::Material::Create({0.8f, 0.62f, 0.2f}));
    box->transform().SetLocalScale({0.34f, 0.22f, 0.22f});
    auto* band = engine::CreatePrimitive(engine::PrimitiveType::Box, "Band", &box->transform(),
                                         engine::Material::Create({0.2f, 0.2f, 0.18f}));
    band->transform().SetLocalScale({0.3f, 1.04f, 1.04f});
    auto* ammo = root.AddComponent<Game::PickUps::BulletsPickup>();
    ammo->BulletType = kind;
    ammo->RotateCenter = spin;
}

}  // namespace

void RegisterPeoplePickups() {
    engine::Templates::Register(kMoneyPickup, Money);
    for (int i = 0; i < 3; ++i)
        engine::Templates::Register(kHealthPacks[i], [i](GameObject& root) {
            HealthPack(root, static_cast<PickUpManager::HealthPackType>(i));
        });
    for (const AmmoTypes kind : kAmmoKinds)
        engine::Templates::Register(AmmoTemplateName(kind), [kind](GameObject& root) { Bullets(root, kind); });
}

void PlacePeoplePickups() {
    // Placed with the core managers; it sorts its templates when the scene wakes.
    auto* pickups = engine::World::Get().FindObjectOfType<PickUpManager>(true);
    if (!pickups) return;
    pickups->Pickups.emplace_back(engine::Templates::Get(kMoneyPickup));
    for (const char* name : kHealthPacks) pickups->Pickups.emplace_back(engine::Templates::Get(name));
    for (const AmmoTypes kind : kAmmoKinds) pickups->Pickups.emplace_back(engine::Templates::Get(AmmoTemplateName(kind)));
}

}  // namespace content::people
