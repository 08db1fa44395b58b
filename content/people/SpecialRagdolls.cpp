#include "content/people/SpecialRagdolls.h"

#include "combat/EffectDifferentiator.h"
#include "content/Mannequin.h"
#include "content/hero/HeroRagdoll.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <memory>

namespace content::people {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using Game::Character::DamageType;
using P = engine::PrimitiveType;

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
    flames->emissionRate = 40.f;
    flames->coneAngle = 25.f;
    auto ember = engine::Material::Create(Color(0.9f, 0.3f, 0.05f));
    ember->emission = Color(0.9f, 0.35f, 0.05f);
    for (float x : {-0.1f, 0.08f}) Part(e, P::Box, {x, 0.15f, 0.12f}, {0.1f, 0.12f, 0.03f}, ember);
}

// Strands of web round the chest and the arms.
void Web(GameObject& e) {
    auto silk = engine::Material::Create(Color(0.95f, 0.95f, 0.92f));
    for (int i = 0; i < 4; ++i)
        Part(e, P::Box, {0.f, 0.02f + 0.1f * i, 0.f}, {0.5f, 0.015f, 0.3f}, silk, {0.f, 0.f, i % 2 ? 12.f : -12.f});
    for (float y : {-45.f, 45.f}) Part(e, P::Box, {0.f, 0.15f, 0.13f}, {0.015f, 0.55f, 0.015f}, silk, {0.f, 0.f, y});
}

// Three balloons on their strings above the chest.
void Balloons(GameObject& e) {
    const Color colours[] = {Color(0.9f, 0.15f, 0.2f), Color(0.2f, 0.5f, 0.95f), Color(0.95f, 0.85f, 0.15f)};
    auto string = engine::Material::Create(Color(0.9f, 0.9f, 0.9f));
    for (int i = 0; i < 3; ++i) {
        const float x = -0.25f + 0.25f * i;
        Part(e, P::Box, {x * 0.5f, 0.75f, 0.f}, {0.01f, 0.9f, 0.01f}, string, {0.f, 0.f, -x * 40.f});
        Part(e, P::Sphere, {x, 1.3f, 0.f}, {0.35f, 0.42f, 0.35f}, engine::Material::Create(colours[i]));
    }
}

// A clear bubble the body floats in.
void Bubble(GameObject& e) {
    auto glass = engine::Material::Create(Color(0.6f, 0.85f, 1.f, 0.3f));
    glass->blend = engine::BlendMode::Transparent;
    glass->doubleSided = true;
    Part(e, P::Sphere, {0.f, -0.1f, 0.f}, Vec3{1.9f}, glass);
}

void BuildSpecialRagdoll(GameObject& root, const MannequinColors& colors) {
    hero::BuildMannequinRagdoll(root, colors);
    engine::Transform* chest = hero::MannequinBone(root, engine::HumanBodyBones::Chest);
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
    look->BallonStartPos = balloons->transform().LocalPosition();
    look->BubbleStartPos = bubble->transform().LocalPosition();
}

MannequinColors BurntColors() {
    return {Color(0.18f, 0.14f, 0.12f), Color(0.05f, 0.05f, 0.05f), Color(0.12f, 0.1f, 0.09f),
            Color(0.1f, 0.09f, 0.08f), Color(0.06f, 0.06f, 0.06f)};
}

}  // namespace

void RegisterSpecialRagdolls() {
    engine::Templates::Register(kBurntRagdoll, [](GameObject& root) { BuildSpecialRagdoll(root, BurntColors()); });
    engine::Templates::Register(kPowerRagdoll, [](GameObject& root) { BuildSpecialRagdoll(root, CivilianColors()); });
}

std::vector<Game::Character::PlayerDieManager::RagdolChanger> SpecialRagdollChangers() {
    return {{DamageType::Energy, kBurntRagdoll}, {DamageType::Explosion, kBurntRagdoll},
            {DamageType::Net, kPowerRagdoll},    {DamageType::Ballon, kPowerRagdoll},
            {DamageType::Bubble, kPowerRagdoll}, {DamageType::Flank, kPowerRagdoll}};
}

std::string SpecialRagdollsSummaryLine() {
    using Game::Weapons::EffectDifferentiator;
    return "special ragdolls: " + std::to_string(EffectDifferentiator::Shown(RagdollType::Fire)) + " burnt, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::Net)) + " webbed, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::ballon)) + " balloons, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::Bubble)) + " bubbles, " +
           std::to_string(EffectDifferentiator::Shown(RagdollType::Flank)) + " taken down";
}

}  // namespace content::people
