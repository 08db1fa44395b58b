/*
 * Builds the ragdolls that stand in for a body after particular kinds of damage, and tells the die
 * manager which kind gets which. Each of the four templates is a mannequin ragdoll with the same
 * four hidden effects hung on its chest and handed to one EffectDifferentiator; the templates
 * differ in colours and in the parting effect the balloon and bubble ones carry. The registering
 * functions only store builders, so a body and its effects are made when a builder runs. Damage
 * table and registration meet through the shared template names, and the summary line reads
 * EffectDifferentiator's counts.
 */
#include "content/people/SpecialRagdolls.h"

#include "combat/EffectDifferentiator.h"
#include "combat/EmitWhileEnabled.h"
#include "combat/RagdollPartingEffect.h"
#include "content/Mannequin.h"
#include "content/hero/HeroRagdoll.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"

#include <cmath>
#include <memory>

namespace content::people {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using Game::Character::DamageType;
using P = engine::PrimitiveType;

// Position, turn in degrees and size are all local to the parent, so a part moves and tumbles with
// whatever it hangs on.
GameObject* Part(GameObject& parent, P type, const Vec3& at, const Vec3& size, const std::shared_ptr<engine::Material>& m,
                 const Vec3& euler = Vec3{0.f}) {
    GameObject* go = engine::CreatePrimitive(type, "Part", &parent.transform(), m);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(size);
    return go;
}

// Each effect hangs from the chest, so it lies and tumbles with the body.
GameObject* Effect(engine::Transform& chest, const char* name) {
    GameObject* go = GameObject::Create(name, &chest);
    // Hidden from the start: every special ragdoll carries all four effects, and without this they
    // would all show at once.
    go->SetActive(false);
    return go;
}

// Flames licking up from the chest, glowing embers on it.
void Fire(GameObject& e) {
    auto* flames = GameObject::Create("Flames", &e.transform())->AddComponent<engine::ParticleSystem>();
    flames->loop = true;
    flames->duration = 5.f;
    flames->startColor = Color(1.f, 0.55f, 0.1f, 0.9f);
    flames->startSpeed = 1.2f;
    flames->startLifetime = 0.6f;
    flames->startSize = 0.25f;
    // At 40 a second, each living 0.6 seconds, about 24 flames are alive at a time.
    flames->emissionRate = 40.f;
    flames->coneAngle = 25.f;
    auto ember = engine::Material::Create(Color(0.9f, 0.3f, 0.05f));
    ember->emission = Color(0.9f, 0.35f, 0.05f);
    for (float x : {-0.1f, 0.08f}) Part(e, P::Box, {x, 0.15f, 0.12f}, {0.1f, 0.12f, 0.03f}, ember);
}

// Strands of web round the chest and the arms.
void Web(GameObject& e) {
    auto silk = engine::Material::Create(Color(0.95f, 0.95f, 0.92f));
    // Four bands a tenth apart, at heights 0.02, 0.12, 0.22 and 0.32, tilted by turns -12 and 12
    // degrees so that they look wound rather than stacked.
    for (int i = 0; i < 4; ++i)
        Part(e, P::Box, {0.f, 0.02f + 0.1f * i, 0.f}, {0.5f, 0.015f, 0.3f}, silk, {0.f, 0.f, i % 2 ? 12.f : -12.f});
    // Here y is a roll in degrees, not a height: the two strips cross as an X in front of the
    // chest.
    for (float y : {-45.f, 45.f}) Part(e, P::Box, {0.f, 0.15f, 0.13f}, {0.015f, 0.55f, 0.015f}, silk, {0.f, 0.f, y});
}

const Color kBalloonColours[] = {Color(0.9f, 0.15f, 0.2f), Color(0.2f, 0.5f, 0.95f), Color(0.95f, 0.85f, 0.15f)};
// Shared by the whole balloons and the popped ones, so each spray starts at the same x as its
// balloon: -0.25, 0 and 0.25.
constexpr float kBalloonSpacing = 0.25f;
constexpr float kBalloonHeight = 1.3f;
// Also the home position of the burst, which keeps the droplets centred on the bubble if this is
// moved.
const Vec3 kBubbleCentre{0.f, -0.1f, 0.f};

// Three balloons on their strings above the chest.
void Balloons(GameObject& e) {
    auto string = engine::Material::Create(Color(0.9f, 0.9f, 0.9f));
    for (int i = 0; i < 3; ++i) {
        const float x = kBalloonSpacing * static_cast<float>(i - 1);
        // The string is centred at half the balloon's x and leans outward to meet it: for x = 0.25
        // the roll is -10 degrees, which puts its foot near x = 0.05 and its top near 0.2.
        Part(e, P::Box, {x * 0.5f, 0.75f, 0.f}, {0.01f, 0.9f, 0.01f}, string, {0.f, 0.f, -x * 40.f});
        Part(e, P::Sphere, {x, kBalloonHeight, 0.f}, {0.35f, 0.42f, 0.35f}, engine::Material::Create(kBalloonColours[i]));
    }
}

// A clear bubble the body floats in.
void Bubble(GameObject& e) {
    auto glass = engine::Material::Create(Color(0.6f, 0.85f, 1.f, 0.3f));
    glass->blend = engine::BlendMode::Transparent;
    // Both faces are drawn, so the inner side of the wall shows through the clear front as well.
    glass->doubleSided = true;
    Part(e, P::Sphere, kBubbleCentre, Vec3{1.9f}, glass);
}

// A one-off spray of bits in every direction, played each time its effect is shown.
void Spray(GameObject& parent, const Vec3& at, const Color& colour, int count, float speed, float size) {
    GameObject* go = GameObject::Create("Spray", &parent.transform());
    go->transform().SetLocalPosition(at);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Starting is left to EmitWhileEnabled; played on awake, the spray would not be tied to the
    // effect being shown.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.1f;
    // The rate is worked out from the duration, which must be set first: 30 bits over 0.1 seconds
    // is 300 a second, for a tenth of a second.
    ps->emissionRate = static_cast<float>(count) / ps->duration;
    ps->startLifetime = 0.8f;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->endSizeFactor = 0.6f;
    ps->coneAngle = 180.f;
    ps->gravity = 5.f;
    ps->startColor = colour;
    ps->endColor = colour.WithAlpha(0.f);
    go->AddComponent<Game::Particles::EmitWhileEnabled>();
}

// Set loose where the ragdoll was put away, hung meanwhile (hidden) on the effect it ends.
Game::Weapons::RagdollPartingEffect* Parting(GameObject& effect, const char* name, const Vec3& at) {
    GameObject* go = GameObject::Create(name, &effect.transform());
    go->transform().SetLocalPosition(at);
    go->SetActive(false);
    auto* parting = go->AddComponent<Game::Weapons::RagdollPartingEffect>();
    // Home and HomePosition repeat the parent and local position given above; change them
    // together, or the record no longer matches where the piece hangs.
    parting->Home = &effect;
    parting->HomePosition = at;
    using engine::Layers;
    namespace L = engine::PhysicsLayer;
    // Only these four layers count as ground here; characters and other moving things on layers of
    // their own are left out.
    parting->GroundMask = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                          Layers::Bit(L::ComplexStaticObject);
    return parting;
}

// The balloons popped over the body: a spray of rubber from each, their limp skins and strings
// drifting down beside it.
GameObject* PoppedBalloons(GameObject& balloons) {
    auto* parting = Parting(balloons, "PoppedBalloons", Vec3{0.f});
    GameObject& go = parting->gameObject();
    auto string = engine::Material::Create(Color(0.9f, 0.9f, 0.9f));
    for (int i = 0; i < 3; ++i) {
        const float x = kBalloonSpacing * static_cast<float>(i - 1);
        Spray(go, {x, 0.7f, 0.f}, kBalloonColours[i], 30, 3.f, 0.09f);
        auto rubber = engine::Material::Create(kBalloonColours[i]);
        // The skins lie on a diagonal, at x and z of (-0.5, -0.3), (0, 0) and (0.5, 0.3), each
        // turned 35 degrees further, so they don't land in a neat row.
        GameObject* skin = Part(go, P::Sphere, {x * 2.f, 0.6f, 0.3f * static_cast<float>(i - 1)}, {0.24f, 0.04f, 0.18f},
                                rubber, {0.f, 35.f * static_cast<float>(i), 0.f});
        // Skins and tails are listed as pieces; the sprays are not.
        parting->Pieces.emplace_back(skin);
        GameObject* tail = Part(go, P::Box, {x * 2.f + 0.15f, 0.5f, 0.3f * static_cast<float>(i - 1) + 0.1f},
                                {0.4f, 0.008f, 0.008f}, string, {0.f, 60.f * static_cast<float>(i) - 30.f, 0.f});
        parting->Pieces.emplace_back(tail);
    }
    return &go;
}

// The bubble burst: a spray of droplets and a wet patch where it touched the ground, drying off.
GameObject* BurstBubble(GameObject& bubble) {
    auto* parting = Parting(bubble, "BurstBubble", kBubbleCentre);
    GameObject& go = parting->gameObject();
    Spray(go, Vec3{0.f}, Color(0.7f, 0.9f, 1.f, 0.8f), 60, 2.5f, 0.06f);
    auto wet = engine::Material::Create(Color(0.35f, 0.5f, 0.6f, 0.45f));
    wet->blend = engine::BlendMode::Transparent;
    // The patch and the five drops share this one material, so a single entry fades them all
    // together.
    parting->Fading.push_back(wet);
    // Heights here are measured from the bubble's centre, itself 0.1 under the chest, so the patch
    // starts 0.7 below the chest.
    GameObject* patch = Part(go, P::Cylinder, {0.f, -0.6f, 0.f}, {1.5f, 0.004f, 1.2f}, wet);
    parting->Pieces.emplace_back(patch);
    for (int i = 0; i < 5; ++i) {
        // A fifth of a full turn in radians, 72 degrees: the drops ring the patch on an oval, the
        // first at (0.9, 0), the second near (0.28, 0.71).
        const float a = 1.2566f * static_cast<float>(i);
        GameObject* drop = Part(go, P::Sphere, {0.9f * std::cos(a), -0.5f, 0.75f * std::sin(a)},
                                {0.07f, 0.012f, 0.06f}, wet);
        parting->Pieces.emplace_back(drop);
    }
    return &go;
}

// Chooses the parting effect alone; the four chest effects are built whichever value is given.
enum class Parts { None, Balloons, Bubble };

void BuildSpecialRagdoll(GameObject& root, const MannequinColors& colors, Parts parts) {
    hero::BuildMannequinRagdoll(root, colors);
    engine::Transform* chest = hero::MannequinBone(root, engine::HumanBodyBones::Chest);
    // Without a chest bone the effects hang from the root, so the pointer used below is never
    // null.
    if (!chest) chest = &root.transform();
    auto* look = root.AddComponent<Game::Weapons::EffectDifferentiator>();
    GameObject* fire = Effect(*chest, "FireEffect");
    Fire(*fire);
    GameObject* web = Effect(*chest, "NetEffect");
    Web(*web);
    GameObject* balloons = Effect(*chest, "BallonEffect");
    Balloons(*balloons);
    GameObject* bubble = Effect(*chest, "BubbleEffect");
    Bubble(*bubble);
    look->effects = {fire, web, balloons, bubble};
    // Both start positions are read while the effects are still where they were created, before
    // anything in play can shift them.
    look->BallonStartPos = balloons->transform().LocalPosition();
    look->BubbleStartPos = bubble->transform().LocalPosition();
    // The parting effect is made a child of the effect it ends, so that effect must exist by now.
    // With Parts::None the list is left untouched.
    if (parts == Parts::Balloons) look->DisableEffects = {PoppedBalloons(*balloons)};
    if (parts == Parts::Bubble) look->DisableEffects = {BurstBubble(*bubble)};
}

MannequinColors BurntColors() {
    return {Color(0.18f, 0.14f, 0.12f), Color(0.05f, 0.05f, 0.05f), Color(0.12f, 0.1f, 0.09f),
            Color(0.1f, 0.09f, 0.08f), Color(0.06f, 0.06f, 0.06f)};
}

}  // namespace

void RegisterSpecialRagdolls() {
    engine::Templates::Register(kBurntRagdoll,
                                [](GameObject& root) { BuildSpecialRagdoll(root, BurntColors(), Parts::None); });
    engine::Templates::Register(kPowerRagdoll,
                                [](GameObject& root) { BuildSpecialRagdoll(root, CivilianColors(), Parts::None); });
    engine::Templates::Register(kBalloonRagdoll,
                                [](GameObject& root) { BuildSpecialRagdoll(root, CivilianColors(), Parts::Balloons); });
    engine::Templates::Register(kBubbleRagdoll,
                                [](GameObject& root) { BuildSpecialRagdoll(root, CivilianColors(), Parts::Bubble); });
}

// Six kinds of damage share four templates: Energy and Explosion both burn, Net and Flank both use
// the power ragdoll. Every name used here needs its template registered above.
std::vector<Game::Character::PlayerDieManager::RagdolChanger> SpecialRagdollChangers() {
    return {{DamageType::Energy, kBurntRagdoll}, {DamageType::Explosion, kBurntRagdoll},
            {DamageType::Net, kPowerRagdoll},    {DamageType::Ballon, kBalloonRagdoll},
            {DamageType::Bubble, kBubbleRagdoll}, {DamageType::Flank, kPowerRagdoll}};
}

// Counted by RagdollType, not by template, so webbed and taken down stay apart although both come
// from the power ragdoll.
std::string SpecialRagdollsSummaryLine() {
    using Game::Weapons::EffectDifferentiator;
    return "special ragdolls: " + std::to_string(EffectDifferentiator::Shown(RagdollType::Fire)) + " burnt, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::Net)) + " webbed, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::ballon)) + " balloons, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::Bubble)) + " bubbles, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::Flank)) + " taken down";
}

}  // namespace content::people
