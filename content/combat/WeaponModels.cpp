/*
 * Assembles weapon models from scaled primitives parented to a given root. BuildWeaponModel picks
 * a recipe by weapon, and several weapons share one recipe; Part, Tube and Muzzle create the
 * children, and Mat supplies their materials from a cache that lives as long as the program.
 * Positions and sizes are in the root's local space.
 */
#include "content/combat/WeaponModels.h"

#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>

namespace content::combat {

namespace {

using engine::Color;
using engine::Vec3;
using W = Game::Shop::WeaponNameList;

// Returns one material per colour, created on first request. The key packs each channel into 8
// bits, so the metal colour (0.16, 0.16, 0.18) becomes 40, 40, 45, or 0x28282D. Channels must stay
// within 0 to 1 or they spill into their neighbour's bits, and alpha is not part of the key, so
// colours differing only in alpha share a material.
std::shared_ptr<engine::Material> Mat(const Color& c) {
    static std::map<uint32_t, std::shared_ptr<engine::Material>> shared;
    const uint32_t key = uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255);
    auto& m = shared[key];
    if (!m) m = engine::Material::Create(c, engine::ShaderKind::Lit, "Weapon");
    return m;
}

const Color kMetal{0.16f, 0.16f, 0.18f}, kSteel{0.45f, 0.46f, 0.5f}, kWood{0.47f, 0.29f, 0.13f},
    kOlive{0.28f, 0.36f, 0.2f}, kRed{0.8f, 0.1f, 0.1f};

// The size becomes the local scale and applies before the rotation, so it is given along the
// primitive's own axes. The angles are in degrees.
engine::GameObject* Part(engine::GameObject& root, const std::string& name, const Vec3& centre, const Vec3& size,
                         const Color& c, engine::PrimitiveType type = engine::PrimitiveType::Box,
                         const Vec3& euler = Vec3(0.f)) {
    auto* go = engine::CreatePrimitive(type, name, &root.transform(), Mat(c));
    go->transform().SetLocalPosition(centre);
    go->transform().SetLocalRotation(engine::math::Euler(euler.x, euler.y, euler.z));
    go->transform().SetLocalScale(size);
    return go;
}

// A cylinder along +Z: length and diameter.
engine::GameObject* Tube(engine::GameObject& root, const std::string& name, const Vec3& centre, float length,
                         float diameter, const Color& c) {
    // The cylinder primitive stands along Y and is two units tall at scale 1, hence half the
    // length in Y; the 90 degree pitch then lays it along Z. A 0.3 long barrel gets a Y scale of
    // 0.15.
    return Part(root, name, centre, {diameter, length * 0.5f, diameter}, c, engine::PrimitiveType::Cylinder,
                {90.f, 0.f, 0.f});
}

// An empty child without a rotation of its own, so its +Z runs along the barrel.
engine::GameObject* Muzzle(engine::GameObject& root, const Vec3& at) {
    auto* m = engine::GameObject::Create("Muzzle", &root.transform());
    m->transform().SetLocalPosition(at);
    return m;
}

}  // namespace

// Only adds children: a second call on the same root leaves the earlier parts in place. A null
// result means a melee weapon or one without a recipe, for which nothing is built.
engine::GameObject* BuildWeaponModel(engine::GameObject& root, W weapon) {
    switch (weapon) {
        case W::Glock:
        case W::Magnum:
        case W::DesertEagle:
            Part(root, "Grip", {0, -0.05f, -0.01f}, {0.035f, 0.11f, 0.045f}, kMetal);
            Part(root, "Slide", {0, 0.03f, 0.05f}, {0.04f, 0.045f, 0.19f}, kMetal);
            return Muzzle(root, {0, 0.03f, 0.16f});
        case W::Ak74:
        case W::M4A1:
        case W::PKM:
        case W::Uzi:
            Part(root, "Grip", {0, -0.06f, -0.02f}, {0.035f, 0.1f, 0.045f}, kMetal);
            Part(root, "Body", {0, 0.02f, 0.12f}, {0.05f, 0.08f, 0.42f}, kMetal);
            Tube(root, "Barrel", {0, 0.04f, 0.47f}, 0.3f, 0.025f, kSteel);
            Part(root, "Magazine", {0, -0.09f, 0.17f}, {0.035f, 0.14f, 0.06f}, kMetal, engine::PrimitiveType::Box,
                 {-15.f, 0, 0});
            Part(root, "Stock", {0, -0.01f, -0.2f}, {0.045f, 0.09f, 0.24f}, kWood);
            // Just past the barrel, which ends at 0.47 + 0.3 / 2 = 0.62. Move the muzzle along
            // when a barrel's centre or length changes.
            return Muzzle(root, {0, 0.04f, 0.63f});
        case W::Shotgun:
        case W::ShortShotgun:
        case W::SPAS:
            Part(root, "Grip", {0, -0.06f, -0.02f}, {0.035f, 0.1f, 0.045f}, kWood);
            Part(root, "Receiver", {0, 0.02f, 0.1f}, {0.05f, 0.07f, 0.26f}, kMetal);
            Tube(root, "Barrel", {0, 0.045f, 0.45f}, 0.5f, 0.035f, kSteel);
            Tube(root, "Pump", {0, 0.0f, 0.38f}, 0.2f, 0.05f, kWood);
            Part(root, "Stock", {0, -0.02f, -0.2f}, {0.045f, 0.1f, 0.26f}, kWood);
            return Muzzle(root, {0, 0.045f, 0.71f});
        case W::Launcher:
        case W::RPG:
            Part(root, "Grip", {0, -0.06f, 0.0f}, {0.035f, 0.1f, 0.045f}, kMetal);
            Tube(root, "Tube", {0, 0.08f, 0.15f}, 1.0f, 0.13f, kOlive);
            Tube(root, "Warhead", {0, 0.08f, 0.68f}, 0.08f, 0.16f, kOlive);
            Part(root, "Sight", {0.07f, 0.14f, 0.1f}, {0.02f, 0.05f, 0.05f}, kMetal);
            return Muzzle(root, {0, 0.08f, 0.75f});
        case W::Minigun:
            Part(root, "Grip", {0, -0.06f, 0.0f}, {0.035f, 0.1f, 0.045f}, kMetal);
            Part(root, "Housing", {0, 0.05f, 0.15f}, {0.14f, 0.14f, 0.3f}, kMetal);
            for (int i = 0; i < 6; ++i) {
                // Six barrels, 60 degrees apart, on a circle of radius 0.04 around the housing's
                // axis at height 0.05. Neighbouring centres are also 0.04 apart, so barrels 0.025
                // thick leave a gap of 0.015.
                const float a = i * 60.f * 3.14159265f / 180.f;
                Tube(root, "Barrel" + std::to_string(i), {0.04f * std::cos(a), 0.05f + 0.04f * std::sin(a), 0.55f},
                     0.55f, 0.025f, kSteel);
            }
            return Muzzle(root, {0, 0.05f, 0.84f});
        case W::Bat:
        case W::Baton:
        case W::Crowbar:
        case W::GolfClub:
            // Cylinders made through Part directly, so the Y size is half the length: the handle
            // runs from -0.02 to 0.26 and the barrel from 0.23 to 0.87, overlapping slightly to
            // leave no gap.
            Part(root, "Handle", {0, 0, 0.12f}, {0.035f, 0.14f, 0.035f}, kMetal, engine::PrimitiveType::Cylinder,
                 {90.f, 0, 0});
            Part(root, "Barrel", {0, 0, 0.55f}, {0.07f, 0.32f, 0.07f}, kWood, engine::PrimitiveType::Cylinder,
                 {90.f, 0, 0});
            return nullptr;
        case W::Knife:
        case W::SmallKnife:
        case W::Axe:
            // Boxes take full lengths: the handle ends at 0.1, where the blade begins.
            Part(root, "Handle", {0, 0, 0.05f}, {0.025f, 0.025f, 0.1f}, kWood);
            Part(root, "Blade", {0, 0, 0.2f}, {0.01f, 0.04f, 0.2f}, kSteel);
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace content::combat
