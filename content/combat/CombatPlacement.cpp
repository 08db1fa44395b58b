#include "content/combat/CombatPlacement.h"

#include "combat/AmmoManager.h"
#include "combat/BloodHitEffect.h"
#include "combat/GunSFX.h"
#include "combat/SparksHitEffect.h"
#include "combat/TraceSFX.h"
#include "combat/WeaponManager.h"
#include "content/combat/DamageDummy.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "missions/GameItemAmmo.h"

#include <string>

namespace content::combat {

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::Weapons::AmmoTypes;

engine::ParticleSystem* Burst(GameObject& parent, const std::string& name, const engine::Color& color, float speed,
                              float size, int count, float cone) {
    auto* ps = GameObject::Create(name, &parent.transform())->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.05f;
    ps->emissionRate = static_cast<float>(count) / 0.05f;
    ps->startLifetime = 0.25f;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->coneAngle = cone;
    ps->startColor = color;
    ps->gravity = 4.f;
    return ps;
}

// What needs the scene's other managers awake: the reserves (one per ammunition item) and the
// particles of the hit effects.
class CombatSetup : public engine::Behaviour {
public:
    void Start() override {
        if (AmmoManager* ammo = AmmoManager::Instance()) {
            struct Row {
                int id;
                AmmoTypes type;
                int stack;
            };
            for (const Row r : {Row{301, AmmoTypes::mm9, 60}, Row{302, AmmoTypes::NATO556mm, 90},
                                Row{303, AmmoTypes::cal12, 24}, Row{304, AmmoTypes::Rocket, 6}}) {
                auto* item = gameObject().AddComponent<Game::Items::GameItemAmmo>();
                item->ID = r.id;
                item->AmmoType = r.type;
                item->ShopVariables.PerStackAmount = r.stack;
                ammo->CreateContainer(item);
            }
        }
        using namespace Game::Character::Extras;
        if (BloodHitEffect* blood = BloodHitEffect::Instance())
            Burst(blood->gameObject(), "Blood", {0.6f, 0.02f, 0.02f}, 3.f, 0.12f, 14, 60.f);
        if (SparksHitEffect* sparks = SparksHitEffect::Instance()) {
            sparks->countEmit = 12;
            Burst(sparks->gameObject(), "Sparks", {1.f, 0.85f, 0.4f}, 6.f, 0.06f, 12, 70.f);
        }
    }
};

void PlaceWeaponEffects() {
    GameObject* root = GameObject::Create("WeaponManager");
    auto* flash = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "MuzzleFlash", &root->transform(),
                                          engine::Material::Create({1.f, 0.85f, 0.35f}, engine::ShaderKind::Unlit));
    flash->transform().SetLocalScale(Vec3(0.22f));
    auto gunSfx = [&](const char* name, const engine::Color& c) {
        GameObject* go = GameObject::Create(name, &root->transform());
        Burst(*go, "Sparks", c, 9.f, 0.07f, 10, 12.f);
        return go->AddComponent<Game::Weapons::GunSFX>();
    };
    auto* gun = gunSfx("GunShotSfx", {1.f, 0.8f, 0.3f});
    auto* laser = gunSfx("LaserShotSfx", {1.f, 0.2f, 0.2f});
    auto* alt = gunSfx("AlternativeLaserShotSfx", {0.3f, 0.6f, 1.f});
    auto* manager = root->AddComponent<Game::Weapons::WeaponManager>();
    manager->FlashLight = flash;
    manager->GunShotSfx = gun;
    manager->LaserShotSfx = laser;
    manager->AlternativeLaserShotSfx = alt;
    flash->SetActive(false);

    GameObject* trace = GameObject::Create("TraceSFX");
    auto* line = GameObject::Create("Streak", &trace->transform())->AddComponent<engine::LineRenderer>();
    line->startWidth = 0.035f;
    line->endWidth = 0.012f;
    line->startColor = engine::Color(1.f, 0.9f, 0.5f);
    line->endColor = engine::Color(1.f, 0.7f, 0.3f, 0.4f);
    line->SetSharedMaterial(engine::Material::Create({1.f, 0.9f, 0.5f}, engine::ShaderKind::Unlit, "Trace"));
    trace->AddComponent<Game::Weapons::TraceSFX>();
}

}  // namespace

void PlaceDamageDummies(const Vec3& at, float yaw, float distance) {
    const engine::Quat facing = engine::math::Euler(0.f, yaw, 0.f);
    const Vec3 forward = facing * Vec3(0, 0, 1), right = facing * Vec3(1, 0, 0);
    for (int i = 0; i < kDummyCount; ++i) {
        GameObject* go = GameObject::Create(kDummyName + std::to_string(i));
        go->SetLayer(engine::PhysicsLayer::Character);
        const float side = (static_cast<float>(i) - (kDummyCount - 1) * 0.5f) * 2.5f;
        go->transform().SetPositionAndRotation(at + forward * distance + right * side,
                                               engine::math::Euler(0.f, yaw + 180.f, 0.f));
        go->AddComponent<engine::BoxCollider>(Vec3{0.7f, 1.8f, 0.5f}, Vec3{0, 0.9f, 0});
        auto body = engine::Material::Create({0.95f, 0.55f, 0.1f});
        auto* torso = engine::CreatePrimitive(engine::PrimitiveType::Capsule, "Torso", &go->transform(), body);
        torso->transform().SetLocalPosition({0, 1.15f, 0});
        torso->transform().SetLocalScale({0.6f, 0.4f, 0.4f});
        auto* head = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Head", &go->transform(), body);
        head->transform().SetLocalPosition({0, 1.7f, 0});
        head->transform().SetLocalScale(Vec3(0.3f));
        auto* post = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Post", &go->transform(),
                                             engine::Material::Create({0.35f, 0.25f, 0.15f}));
        post->transform().SetLocalPosition({0, 0.4f, 0});
        post->transform().SetLocalScale({0.12f, 0.4f, 0.12f});
        auto* dummy = go->AddComponent<DamageDummy>();
        dummy->BodyMaterial = body;
        dummy->ExperienceForAKill = 0.f;
        dummy->HitEffect = Game::Character::HitEffectType::Sparks;
        dummy->Health.Max = 150.f;
        dummy->SetNPCShootVectorOffset({0, 1.1f, 0});
    }
}

void PlaceCombat(engine::Scene&, GameObject* hero) {
    PlaceWeaponEffects();
    GameObject::Create("CombatSetup")->AddComponent<CombatSetup>();
    if (hero) PlaceDamageDummies(hero->transform().Position(), hero->transform().EulerAngles().y, 9.f);
}

}  // namespace content::combat
