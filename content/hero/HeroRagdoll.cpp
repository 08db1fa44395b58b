#include "content/hero/HeroRagdoll.h"

#include "content/Mannequin.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/JointSet.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace content::hero {

engine::Transform* MannequinBone(engine::GameObject& root, engine::HumanBodyBones b) {
    std::vector<engine::Transform*> open{&root.transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().Name() == engine::HumanBoneName(b)) return t;
        for (engine::Transform* c : t->Children()) open.push_back(c);
    }
    return nullptr;
}

namespace {

using engine::HumanBodyBones;
using engine::Vec3;
using B = HumanBodyBones;

engine::Rigidbody* Body(engine::Transform* bone, float mass) {
    auto* rb = bone->gameObject().AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(0.1f);
    rb->SetAngularDrag(2.f);
    // A limb whipping round at the end of its joint turns far faster than a body's default cap;
    // capped, it would lag its own joint and tear off the bone it hangs from.
    rb->SetMaxAngularVelocity(50.f);
    return rb;
}

void Limb(engine::Transform* bone, float radius, float length, float mass) {
    bone->gameObject().AddComponent<engine::CapsuleCollider>(radius, length, Vec3{0.f, -length * 0.5f, 0.f});
    Body(bone, mass);
}

// A hinge about the bone's own X axis (the swing of the clips) at its origin, its limits measured
// from the bind pose the bones are built in (limbs hanging straight): the ragdoll starts from
// whatever pose the model was in, and limits taken from that pose would hold a limb bent the
// other way against itself. `stiffness` is the torque (N m) that a turning joint meets, a fifth
// to a third of what the limb below weighs about it when held out level: a lying body stops on
// it instead of its limbs creeping and swinging on for seconds, and it still falls limp.
void Hinge(engine::Transform* bone, engine::Transform* parentBone, float min, float max, float stiffness) {
    auto* j = bone->gameObject().AddComponent<engine::HingeJoint>();
    j->SetConnectedBody(parentBone->gameObject().GetComponent<engine::Rigidbody>());
    j->SetRestRotation(glm::inverse(parentBone->Rotation()) * bone->Rotation());
    j->SetAnchor(Vec3{0.f});
    j->SetAxis(Vec3{1.f, 0.f, 0.f});
    j->SetUseLimits(true);
    j->SetLimits({min, max});
    j->SetUseMotor(true);
    j->SetMotor({0.f, stiffness});
    // Twice the world's passes: a light limb jerked by a heavy body (a shin stopping the fall of
    // the hips) comes off its joint half as far as with ten. Not many more: joint rows solved on
    // long after the contacts have stopped push a lying limb back into the ground at every step,
    // and it trembles on instead of coming to rest.
    j->SetSolverIterations(20);
}

}  // namespace

void BuildMannequinRagdoll(engine::GameObject& root, const MannequinColors& colors) {
    BuildMannequin(root, colors);
    // Physics poses it from now on.
    if (auto* a = root.GetComponent<engine::Animator>()) a->SetEnabled(false);
    root.SetLayerRecursively(engine::PhysicsLayer::SmallDynamic);

    engine::Transform* hips = MannequinBone(root, B::Hips);
    engine::Transform* chest = MannequinBone(root, B::Chest);
    engine::Transform* head = MannequinBone(root, B::Head);
    // Hips and shoulders as wide as the limbs hung from them: a body lying on its side rests on
    // them, not on a thigh or an upper arm its joint would have to hold inside the ground.
    hips->gameObject().AddComponent<engine::BoxCollider>(Vec3{0.36f, 0.24f, 0.2f}, Vec3{0.f, 0.02f, 0.f});
    Body(hips, 15.f);
    chest->gameObject().AddComponent<engine::BoxCollider>(Vec3{0.36f, 0.42f, 0.22f}, Vec3{0.f, 0.12f, 0.f});
    Body(chest, 20.f);
    if (engine::Transform* shoulders = MannequinBone(root, B::UpperChest))
        shoulders->gameObject().AddComponent<engine::BoxCollider>(Vec3{0.5f, 0.14f, 0.2f}, Vec3{0.f, 0.09f, 0.f});
    Hinge(chest, hips, -25.f, 60.f, 20.f);
    head->gameObject().AddComponent<engine::SphereCollider>(0.12f, Vec3{0.f, 0.12f, 0.01f});
    Body(head, 5.f);
    Hinge(head, chest, -40.f, 50.f, 3.f);
    for (bool left : {true, false}) {
        engine::Transform* arm = MannequinBone(root, left ? B::LeftUpperArm : B::RightUpperArm);
        engine::Transform* fore = MannequinBone(root, left ? B::LeftLowerArm : B::RightLowerArm);
        engine::Transform* thigh = MannequinBone(root, left ? B::LeftUpperLeg : B::RightUpperLeg);
        engine::Transform* shin = MannequinBone(root, left ? B::LeftLowerLeg : B::RightLowerLeg);
        Limb(arm, 0.055f, 0.3f, 2.5f);
        Hinge(arm, chest, -150.f, 60.f, 2.4f);
        Limb(fore, 0.045f, 0.4f, 1.5f);  // with the hand
        Hinge(fore, arm, -145.f, 0.f, 0.9f);  // an elbow bends to about 145 degrees
        Limb(thigh, 0.075f, 0.44f, 8.f);
        Hinge(thigh, hips, -100.f, 30.f, 7.2f);
        Limb(shin, 0.06f, 0.5f, 4.f);  // with the foot
        Hinge(shin, thigh, 0.f, 150.f, 2.4f);  // a knee to about 150, heel to thigh
    }
    // The bones' shapes meet at rest (hanging forearms on the hips and thighs, the thighs on each
    // other): touching each other they would push apart against their joints from the start.
    std::vector<engine::Collider*> bones = root.GetComponentsInChildren<engine::Collider>(true);
    for (size_t i = 0; i < bones.size(); ++i)
        for (size_t k = i + 1; k < bones.size(); ++k)
            engine::Physics::IgnoreCollision(bones[i], bones[k]);
    root.AddComponent<engine::JointSet>();
}

namespace {
void BuildHeroRagdoll(engine::GameObject& root) { BuildMannequinRagdoll(root, HeroColors()); }
}  // namespace

void RegisterHeroRagdoll() { engine::Templates::Register(kHeroRagdoll, BuildHeroRagdoll); }

}  // namespace content::hero
