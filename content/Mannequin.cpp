/*
 * Assembles a humanoid out of primitive shapes on a hierarchy of bones and registers four coloured
 * variants as templates. A template's builder asks its colour function for a scheme and hands it
 * to BuildMannequin, which makes the materials, grows the bones from the hips outward, hangs
 * shapes on them and last adds the Animator. Bone positions are local to the parent, so moving one
 * bone shifts the branch below it, shapes included.
 */
#include "content/Mannequin.h"

#include "content/MannequinController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <string>

namespace content {

using engine::Color;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Transform;
using engine::Vec3;

// The values fill MannequinColors by position: skin, hair, shirt, trousers, shoes. The other
// schemes follow the same order, so a new field in the middle would shift their colours.
MannequinColors HeroColors() {
    return {Color(0.93f, 0.74f, 0.60f), Color(0.12f, 0.08f, 0.05f), Color(0.85f, 0.08f, 0.10f),
            Color(0.08f, 0.16f, 0.62f), Color(0.85f, 0.08f, 0.10f)};
}
MannequinColors CivilianColors() {
    return {Color(0.80f, 0.60f, 0.45f), Color(0.35f, 0.22f, 0.10f), Color(0.20f, 0.62f, 0.30f),
            Color(0.42f, 0.42f, 0.45f), Color(0.20f, 0.15f, 0.12f)};
}
MannequinColors WorkerColors() {
    return {Color(0.55f, 0.38f, 0.26f), Color(0.05f, 0.05f, 0.05f), Color(0.95f, 0.55f, 0.08f),
            Color(0.12f, 0.16f, 0.30f), Color(0.30f, 0.22f, 0.12f)};
}
MannequinColors OfficerColors() {
    return {Color(0.90f, 0.70f, 0.55f), Color(0.60f, 0.45f, 0.20f), Color(0.25f, 0.40f, 0.80f),
            Color(0.06f, 0.08f, 0.14f), Color(0.04f, 0.04f, 0.04f)};
}

namespace {

std::string Name(HumanBodyBones b) {
    return std::string(engine::HumanBoneName(b));
}

// Returns the new bone's transform so the caller can chain the next bone onto it.
Transform* AddBone(Transform* parent, HumanBodyBones b, const Vec3& localPosition) {
    auto* go = GameObject::Create(Name(b), parent);
    go->transform().SetLocalPosition(localPosition);
    return &go->transform();
}

// A capsule from the bone down to `length` below it (limbs hang along -Y in the rest pose).
void Limb(Transform* bone, float length, float radius, const std::shared_ptr<engine::Material>& m) {
    // The bone sits at the capsule's top end. A thigh of length 0.42 and radius 0.075 is centred
    // at -0.21 and scaled to 0.15, 0.21, 0.15; the factors suit a capsule primitive 2 high and 1
    // across.
    auto* part =
        engine::CreatePrimitive(engine::PrimitiveType::Capsule, "Body." + bone->gameObject().Name(), bone, m);
    part->transform().SetLocalPosition({0, -length * 0.5f, 0});
    part->transform().SetLocalScale({radius * 2, length * 0.5f, radius * 2});
}

// Places a primitive centred at an offset from the bone; `type` lets the same call make the
// capsule neck and the sphere head.
void Box(Transform* bone, const std::string& name, const Vec3& centre, const Vec3& size,
         const std::shared_ptr<engine::Material>& m,
         engine::PrimitiveType type = engine::PrimitiveType::Box) {
    auto* part = engine::CreatePrimitive(type, "Body." + name, bone, m);
    part->transform().SetLocalPosition(centre);
    part->transform().SetLocalScale(size);
}

}  // namespace

void BuildMannequin(GameObject& root, const MannequinColors& colors,
                    std::shared_ptr<engine::AnimatorController> controller) {
    using B = HumanBodyBones;
    auto skin = engine::Material::Create(colors.skin, engine::ShaderKind::Lit, "MannequinSkin");
    auto hair = engine::Material::Create(colors.hair, engine::ShaderKind::Lit, "MannequinHair");
    auto shirt = engine::Material::Create(colors.shirt, engine::ShaderKind::Lit, "MannequinShirt");
    auto trousers = engine::Material::Create(colors.trousers, engine::ShaderKind::Lit, "MannequinTrousers");
    auto shoes = engine::Material::Create(colors.shoes, engine::ShaderKind::Lit, "MannequinShoes");

    Transform* rig =
        &GameObject::Create(std::string(engine::kSkeletonRootName), &root.transform())->transform();
    // Offsets add up along the chain: hips at 0.95, spine 1.05, chest 1.20, upper chest 1.35, neck
    // 1.52 and head 1.61 above the root.
    Transform* hips = AddBone(rig, B::Hips, {0, 0.95f, 0});
    Transform* spine = AddBone(hips, B::Spine, {0, 0.10f, 0});
    Transform* chest = AddBone(spine, B::Chest, {0, 0.15f, 0});
    Transform* upperChest = AddBone(chest, B::UpperChest, {0, 0.15f, 0});
    Transform* neck = AddBone(upperChest, B::Neck, {0, 0.17f, 0});
    Transform* head = AddBone(neck, B::Head, {0, 0.09f, 0});
    Box(hips, "Pelvis", {0, -0.02f, 0}, {0.32f, 0.18f, 0.20f}, trousers);
    Box(spine, "Belly", {0, 0.08f, 0}, {0.29f, 0.18f, 0.18f}, shirt);
    Box(chest, "Chest", {0, 0.10f, 0}, {0.34f, 0.22f, 0.21f}, shirt);
    Box(upperChest, "Shoulders", {0, 0.08f, 0}, {0.40f, 0.14f, 0.20f}, shirt);
    Box(neck, "Neck", {0, 0.045f, 0}, {0.11f, 0.06f, 0.11f}, skin, engine::PrimitiveType::Capsule);
    Box(head, "Head", {0, 0.12f, 0.01f}, {0.21f, 0.25f, 0.23f}, skin, engine::PrimitiveType::Sphere);
    Box(head, "Hair", {0, 0.2f, -0.015f}, {0.2f, 0.09f, 0.21f}, hair);
    Box(head, "Nose", {0, 0.1f, 0.115f}, {0.04f, 0.05f, 0.04f}, skin);

    // One body serves both sides: -1 mirrors the X offsets and picks the left bones, 1 the right
    // ones.
    for (float side : {-1.f, 1.f}) {
        const bool left = side < 0;
        Transform* shoulder =
            AddBone(upperChest, left ? B::LeftShoulder : B::RightShoulder, {side * 0.06f, 0.11f, 0});
        Transform* arm =
            AddBone(shoulder, left ? B::LeftUpperArm : B::RightUpperArm, {side * 0.13f, -0.02f, 0});
        Transform* fore = AddBone(arm, left ? B::LeftLowerArm : B::RightLowerArm, {0, -0.28f, 0});
        Transform* hand = AddBone(fore, left ? B::LeftHand : B::RightHand, {0, -0.25f, 0});
        // Each limb length equals the offset of the next joint, 0.28 to the elbow and 0.25 to the
        // wrist. Change both together, or the shape and the joint come apart.
        Limb(arm, 0.28f, 0.055f, shirt);
        Limb(fore, 0.25f, 0.045f, skin);
        Box(hand, left ? "LeftPalm" : "RightPalm", {0, -0.07f, 0}, {0.05f, 0.14f, 0.09f}, skin);

        // From the hips at 0.95 the leg runs down 0.06, 0.42 and 0.41, which puts the ankle at
        // 0.06 and the toes at 0.01, so the shoe reaches the ground.
        Transform* upLeg = AddBone(hips, left ? B::LeftUpperLeg : B::RightUpperLeg, {side * 0.1f, -0.06f, 0});
        Transform* leg = AddBone(upLeg, left ? B::LeftLowerLeg : B::RightLowerLeg, {0, -0.42f, 0});
        Transform* foot = AddBone(leg, left ? B::LeftFoot : B::RightFoot, {0, -0.41f, 0});
        AddBone(foot, left ? B::LeftToes : B::RightToes, {0, -0.05f, 0.13f});
        Limb(upLeg, 0.42f, 0.075f, trousers);
        Limb(leg, 0.41f, 0.06f, trousers);
        Box(foot, left ? "LeftShoe" : "RightShoe", {0, -0.035f, 0.05f}, {0.11f, 0.07f, 0.26f}, shoes);
    }

    // Without a controller the figure gets a demonstration controller made for it alone.
    auto* animator = root.AddComponent<engine::Animator>(controller ? std::move(controller)
                                                                    : MakeMannequinDemoController());
    animator->applyRootMotion = true;
}

void RegisterMannequins() {
    struct Scheme {
        const char* name;
        MannequinColors (*colors)();
    };
    for (Scheme s : {Scheme{kMannequinHero, HeroColors}, Scheme{kMannequinCivilian, CivilianColors},
                     Scheme{kMannequinWorker, WorkerColors}, Scheme{kMannequinOfficer, OfficerColors}}) {
        // The builder may run after the loop variable is gone, so it captures a copy of the
        // function pointer.
        auto colors = s.colors;
        engine::Templates::Register(s.name, [colors](GameObject& root) { BuildMannequin(root, colors()); });
    }
}

}  // namespace content
