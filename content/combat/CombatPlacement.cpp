/*
 * Builds the combat side of the scene in two steps and keeps a row of damage dummies in front of
 * one shared training spot. PlaceCombat runs first: it creates the effect objects and a
 * CombatSetup, arms the hero and writes the hero's position and heading into TrainingGround.
 * CombatSetup::Start then does what needs the other managers, and tries to shift the spot off
 * roads and buildings before it places the dummies. ClearTrainingGround can repeat that search
 * later with physics queries and moves the same dummies. Without a hero, the effects and dummies
 * are still made, but no weapons.
 */
#include "content/combat/CombatPlacement.h"

#include "combat/AmmoManager.h"
#include "combat/BloodHitEffect.h"
#include "combat/GunSFX.h"
#include "combat/SparksHitEffect.h"
#include "combat/TraceSFX.h"
#include "combat/WeaponManager.h"
#include "combat/WeaponController.h"
#include "content/UiWidgets.h"
#include "content/combat/CombatAnimation.h"
#include "content/combat/CombatLeg.h"
#include "content/combat/CombatTemplates.h"
#include "content/combat/DamageDummy.h"
#include "content/city/CityMap.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/PointSoundManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "missions/GameItemAmmo.h"

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

namespace content::combat {

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::Weapons::AmmoTypes;

// Adds a child whose particle system waits to be played and then releases about `count` particles:
// the rate is count divided by the 0.05 duration, so 14 becomes 280 a second for a twentieth of a
// second. Change the duration and the divisor together, or the count drifts.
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
float DummySide(int i) { return (static_cast<float>(i) - (kDummyCount - 1) * 0.5f) * 2.f; }

// DummySide gives -3, -1, 1 and 3 for the four dummies, so the row is centred on the heading.
// PlaceDamageDummies computes the same points with its own vectors; the two must agree, or the
// searches test ground where no dummy will stand.
Vec3 DummyPlace(const Vec3& from, float yaw, int i) {
    return from + engine::math::Euler(0.f, yaw, 0.f) * Vec3(DummySide(i), 0.f, kDummyDistance);
}

// Null when the world has no city map, and callers then skip the road and building tests. The
// pointer leads into the map component, so it is fetched for each search and not stored.
const content::city::CityLayout* CityLayout() {
    const auto* map = engine::World::Get().FindObjectOfType<content::city::CityMap>(true);
    return map ? &map->Layout() : nullptr;
}

// The hero and the dummies stand off the carriageways (no car waits behind a dummy) and out of
// the buildings.
bool OffTheRoad(const content::city::CityLayout& city, const Vec3& from, float yaw) {
    auto onRoad = [&city](const Vec3& p, float margin) {
        const engine::Vec2 g{p.x, p.z};
        for (const auto& r : city.roads)
            if (r.strip.Widened(margin).Contains(g)) return true;
        for (const auto& j : city.junctions)
            if (j.area.Expanded(margin).Contains(g)) return true;
        return false;
    };
    auto inBuilding = [&city](const Vec3& p, float margin) {
        for (const auto& b : city.buildings)
            if (b.footprint.Expanded(margin).Contains({p.x, p.z})) return true;
        return false;
    };
    // Only the standing points are tested, the hero with 0.5 to spare and each dummy with 0.6; the
    // ground between them may cross a road.
    if (onRoad(from, 0.5f) || inBuilding(from, 0.5f)) return false;
    for (int i = 0; i < kDummyCount; ++i) {
        const Vec3 d = DummyPlace(from, yaw, i);
        if (onRoad(d, 0.6f) || inBuilding(d, 0.6f)) return false;
    }
    return true;
}

// The first place near `spot`, nearest first, then by heading from the spot's own, that `fits`.
bool FindTrainingPlace(TrainingSpot& spot, const std::function<bool(const Vec3&, float)>& fits) {
    // One-metre steps cut to a disc of radius 8 leave 197 offsets; with eight headings each,
    // `fits` runs up to 1576 times, so costly tests in it add up.
    std::vector<engine::Vec2> offsets;
    for (int x = -8; x <= 8; ++x)
        for (int z = -8; z <= 8; ++z)
            if (x * x + z * z <= 64) offsets.emplace_back(static_cast<float>(x), static_cast<float>(z));
    // The zero offset sorts first, so a spot that already fits stays put. The stable sort keeps
    // equal distances in grid order, which makes the outcome repeatable.
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](const engine::Vec2& a, const engine::Vec2& b) { return glm::dot(a, a) < glm::dot(b, b); });
    for (const engine::Vec2& o : offsets)
        for (int k = 0; k < 8; ++k) {
            // All eight headings are tried before the next offset, so a turn on the spot wins over
            // a step aside. From a yaw of 30 the order is 30, 75, 120 and so on up to 345. The
            // spot is written only on success, so a failed search leaves it as it was.
            const float yaw = spot.yaw + 45.f * static_cast<float>(k);
            const Vec3 from = spot.position + Vec3(o.x, 0.f, o.y);
            if (!fits(from, yaw)) continue;
            spot.position = from;
            spot.yaw = yaw;
            return true;
        }
    return false;
}

// PlaceCombat fills heroWeapons and the training spot after adding this component, so Start has to
// run later than AddComponent.
class CombatSetup : public engine::Behaviour {
public:
    engine::Weak<Game::Weapons::WeaponController> heroWeapons;

    void Start() override {
        if (AmmoManager* ammo = AmmoManager::Instance()) {
            struct Row {
                int id;
                AmmoTypes type;
                int stack;
            };
            for (const Row r : {Row{301, AmmoTypes::mm9, 60}, Row{302, AmmoTypes::NATO556mm, 90},
                                Row{303, AmmoTypes::cal12, 24}, Row{304, AmmoTypes::Rocket, 6}}) {
                // The item sits on this object as a component, and its type and stack size are set
                // before CreateContainer receives it.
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
        // The positional sound object of hits and blasts, unless the scene gave one.
        if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance()) {
            if (!sounds->pointSound) sounds->pointSound = engine::Templates::Get(kPointSound3D);
            if (!sounds->SamplePointSound3D) sounds->SamplePointSound3D = engine::Templates::Get(kPointSound3D);
        }
        // A reference, so the search moves the shared spot itself. Its result goes unused: with no
        // city, or no fitting place, the dummies are placed from the spot as it stood.
        TrainingSpot& spot = TrainingGround();
        spot.placed = true;
        if (const content::city::CityLayout* city = CityLayout())
            FindTrainingPlace(spot, [city](const Vec3& from, float yaw) { return OffTheRoad(*city, from, yaw); });
        PlaceDamageDummies(spot.position, spot.yaw, kDummyDistance);
        // The hero's weapons come from the pool once the pool is awake.
        if (Game::Weapons::WeaponController* wc = heroWeapons.Get()) {
            for (int i = 0; i < static_cast<int>(wc->WeaponSet.Slots.size()); ++i) wc->UpdateWeaponSlotPlaceholder(i);
            wc->Initialization();
        }
    }
};

engine::Transform* FindBone(engine::Transform& root, const std::string& name) {
    if (root.gameObject().Name() == name) return &root;
    for (engine::Transform* ch : root.Children())
        if (engine::Transform* t = FindBone(*ch, name)) return t;
    return nullptr;
}

// The ammunition text of the current firearm, bottom right.
engine::Text* PlaceAmmoText() {
    engine::Canvas* canvas = ui::CreateCanvas("WeaponHud", 11);
    auto* root = canvas->gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* box = ui::Box("AmmoBox", root, {1.f, 0.f}, {-24.f, 24.f}, {170.f, 44.f}, {0.05f, 0.06f, 0.09f, 0.7f});
    engine::Text* text = ui::Label("AmmoText", box, "", 26);
    // The box starts hidden and the caller receives only the text inside it, so showing the
    // readout means switching on the text's parent.
    box->gameObject().SetActive(false);
    return text;
}

// The hero's weapon slots, the weapons in its right hand, the arms' attack layer of its animator.
Game::Weapons::WeaponController* ArmHero(GameObject& hero) {
    using namespace Game::Weapons;
    auto* wc = hero.AddComponent<WeaponController>();
    wc->IsPlayerController = true;
    wc->AudioSource = hero.GetComponent<engine::AudioSource>();
    engine::Text* ammo = PlaceAmmoText();
    wc->AmmoText = ammo;
    // Null when no bone has that name; the hold then hangs on the hero's root, so the weapons
    // still have a parent.
    engine::Transform* hand = FindBone(hero.transform(), std::string(engine::HumanBoneName(engine::HumanBodyBones::RightHand)));
    // Along the fingers, so an arm raised to aim points the barrel ahead.
    GameObject* hold = GameObject::Create("WeaponHold", hand ? hand : &hero.transform());
    hold->transform().SetLocalPositionAndRotation({0.f, -0.06f, 0.02f}, engine::math::Euler(90.f, 0.f, 0.f));
    struct Slot {
        WeaponSlotTypes type;
        const char* weapon;
    };
    // List order is slot index order. All six slots share the one hold as placeholder, and the
    // pistol is the hero's own template, the one with kill combos.
    for (const Slot s : {Slot{WeaponSlotTypes::None, kFists}, Slot{WeaponSlotTypes::Melee, kBat},
                         Slot{WeaponSlotTypes::Additional, kHeroPistol}, Slot{WeaponSlotTypes::Main, kShotgun},
                         Slot{WeaponSlotTypes::Heavy, kLauncher}, Slot{WeaponSlotTypes::Universal, kRifle}}) {
        WeaponSlot slot;
        slot.WeaponSlotType = s.type;
        slot.WeaponPrefab = engine::Templates::Get(s.weapon);
        slot.Placeholder = hold;
        wc->WeaponSet.Slots.push_back(slot);
    }
    // The attack layer once in the shared controller, then bound again.
    if (auto* animator = hero.GetComponentInChildren<engine::Animator>(true))
        if (auto controller = animator->runtimeAnimatorController()) {
            // Without this test by name, arming a second hero with the same controller would add a
            // duplicate layer.
            const bool has = std::any_of(controller->layers.begin(), controller->layers.end(),
                                         [](const auto& l) { return l->name == "Attack"; });
            if (!has) AddAttackLayer(*controller);
            animator->SetController(controller);
        }
    return wc;
}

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

// The search starts from the present spot and not from the hero's start, so repeated calls can
// carry it more than 8 m in all, while a spot that is still clear is found first and kept.
void ClearTrainingGround() {
    TrainingSpot& spot = TrainingGround();
    // Physics queries read collider poses, so recent transform changes have to reach the physics
    // world first, or the tests see objects where they used to be.
    engine::Physics::SyncTransforms();
    // The dummies' box colliders are on the Character layer; leaving it out stops the row already
    // standing there from blocking its own place.
    const uint32_t solid = engine::Layers::kDefaultRaycast & ~engine::Layers::Bit(engine::PhysicsLayer::Character);
    // At 1.3 up, the hero's sphere of radius 1 spans 0.3 to 2.3 above the spot, so flat ground
    // does not count as an obstacle.
    const Vec3 up(0.f, 1.3f, 0.f);
    const content::city::CityLayout* city = CityLayout();
    auto clear = [&](const Vec3& from, float yaw) {
        if (city && !OffTheRoad(*city, from, yaw)) return false;
        // Room for the arms and the muzzle around the hero.
        if (!engine::Physics::OverlapSphere(from + up, 1.0f, solid, engine::QueryTriggerInteraction::Ignore).empty())
            return false;
        for (int i = 0; i < kDummyCount; ++i) {
            // The path to the dummy is about 9.06 long for the inner two and 9.49 for the outer
            // two. It cannot be zero, since the row is 9 ahead, so the direction can be
            // normalized.
            const Vec3 a = from + up, b = DummyPlace(from, yaw, i) + up;
            // As wide as the arms' reach, so no lamp post stands before a muzzle held to one side.
            if (engine::Physics::SphereCast(a, 0.6f, glm::normalize(b - a), nullptr, glm::length(b - a), solid,
                                            engine::QueryTriggerInteraction::Ignore))
                return false;
            if (!engine::Physics::OverlapSphere(b, 0.7f, solid, engine::QueryTriggerInteraction::Ignore).empty()) return false;
        }
        return true;
    };
    TrainingSpot found = spot;
    if (!FindTrainingPlace(found, clear)) return;
    spot = {found.position, found.yaw, true};
    PlaceDamageDummies(spot.position, spot.yaw, kDummyDistance);
}

// Works by name, so it may be called again: a dummy that is found is only moved and keeps its
// components, a missing one is built. With `at` at the origin, yaw 90 and distance 9, forward is
// +x and right is -z, so dummy 0 stands at (9, 0, 3) and dummy 3 at (9, 0, -3). Adding 180 to the
// yaw turns them to face back.
void PlaceDamageDummies(const Vec3& at, float yaw, float distance) {
    const engine::Quat facing = engine::math::Euler(0.f, yaw, 0.f);
    const Vec3 forward = facing * Vec3(0, 0, 1), right = facing * Vec3(1, 0, 0);
    for (int i = 0; i < kDummyCount; ++i) {
        const std::string name = kDummyName + std::to_string(i);
        if (GameObject* placed = GameObject::Find(name)) {
            placed->transform().SetPositionAndRotation(at + forward * distance + right * DummySide(i),
                                                       engine::math::Euler(0.f, yaw + 180.f, 0.f));
            continue;
        }
        GameObject* go = GameObject::Create(name);
        go->SetLayer(engine::PhysicsLayer::Character);
        const float side = DummySide(i);
        go->transform().SetPositionAndRotation(at + forward * distance + right * side,
                                               engine::math::Euler(0.f, yaw + 180.f, 0.f));
        go->AddComponent<engine::BoxCollider>(Vec3{0.7f, 1.8f, 0.5f}, Vec3{0, 0.9f, 0});
        // Made inside the loop, one for each dummy; torso and head share it and DamageDummy gets
        // the same one, so a change through BodyMaterial shows on both.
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

// The setup object is created even without a hero, and the spot then keeps its earlier value, at
// first the origin with yaw 0. The `placed` flag goes back to false here and turns true in Start,
// just before the dummies are set out.
void PlaceCombat(engine::Scene&, GameObject* hero) {
    PlaceWeaponEffects();
    auto* setup = GameObject::Create("CombatSetup")->AddComponent<CombatSetup>();
    if (!hero) return;
    setup->heroWeapons = ArmHero(*hero);
    TrainingSpot& spot = TrainingGround();
    spot = {hero->transform().Position(), hero->transform().EulerAngles().y, false};
}

// One spot for the whole program, made at the first call. It outlives a scene, so PlaceCombat
// overwrites it for each new hero.
TrainingSpot& TrainingGround() {
    static TrainingSpot spot;
    return spot;
}

}  // namespace content::combat
