/*
 * Assembles what armed people are made of: a shared animator controller, the combat behaviour on a
 * character's root, and three weapon case templates. A case is built from the outside in: Case
 * makes the hand placeholders, then Carry hangs inactive weapon copies under the right one, with
 * ArmPistol tuning the pistol. The behaviour's parts are added first and then linked to each other
 * by pointer, with the SmartHumanoidController at the centre. The animator extends the hero's
 * controller, so the state and parameter names used here have to match those it defines.
 */
#include "content/people/ArmedPeople.h"

#include "combat/ForceGetOutReset.h"
#include "combat/MeleeWeapon.h"
#include "combat/NPCSensor.h"
#include "combat/RangedWeapon.h"
#include "combat/SmartHumanoidAnimationController.h"
#include "combat/SmartHumanoidCollisionTrigger.h"
#include "combat/SmartHumanoidController.h"
#include "combat/SmartHumanoidWeaponController.h"
#include "combat/WeaponForSmartHumanoidNPC.h"
#include "content/AnimationClips.h"
#include "content/combat/CombatAnimation.h"
#include "content/combat/CombatTemplates.h"
#include "content/hero/HeroAnimatorController.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"

namespace content::people {

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::Enemy::HumanoidSensorType;
namespace L = engine::PhysicsLayer;

// The sensors: ahead, right and left of the body, above the kerbs.
void Sensor(GameObject& root, HumanoidSensorType type, const Vec3& centre, const Vec3& size) {
    // Each sensor is a child of its own, so that it can have its own layer, box and side while
    // following the body.
    auto* go = GameObject::Create("Sensor", &root.transform());
    go->SetLayer(L::CollisionSensor);
    go->transform().SetLocalPosition(centre);
    go->AddComponent<engine::BoxCollider>(size)->SetIsTrigger(true);
    // Kinematic, so gravity and contacts cannot push the sensor away from the body it is parented
    // to.
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<Game::Enemy::SmartHumanoidCollisionTrigger>()->SensorType = type;
}

// A copy of a weapon template under the placeholder, tuned for a character's hand.
template <typename W>
W* Carry(GameObject& placeholder, const char* weapon) {
    GameObject* go = engine::Templates::Instantiate(weapon, &placeholder.transform());
    // A template that cannot be instantiated leaves the case without that weapon; callers that use
    // the result have to test it.
    if (!go) return nullptr;
    // Identity pose: the weapon takes its place and tilt entirely from the placeholder, so the
    // hold is adjusted in Case and not per weapon.
    go->transform().SetLocalPositionAndRotation(Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
    // Each carried weapon starts switched off, so a case with two does not show both in one hand.
    go->SetActive(false);
    // Also null when the copy has no W on its root object.
    return go->GetComponent<W>();
}

// A case whose right-hand placeholder holds the weapons, along the fingers like the hero's hold.
GameObject& Case(GameObject& root) {
    // The caller gets only the right hand back to fill; the left placeholder is created and
    // assigned but stays empty here.
    auto* weaponCase = root.AddComponent<Game::Enemy::WeaponForSmartHumanoidNPC>();
    auto* right = GameObject::Create("RightHandWeaponPlaceholder", &root.transform());
    right->transform().SetLocalPositionAndRotation({0.f, -0.06f, 0.02f}, engine::math::Euler(90.f, 0.f, 0.f));
    weaponCase->RightHandWeaponPlaceholder = right;
    weaponCase->LeftHandWeaponPlaceholder = GameObject::Create("LeftHandWeaponPlaceholder", &root.transform());
    return *right;
}

// A service pistol: slower and less accurate in a character's hand than in the hero's.
void ArmPistol(GameObject& hand, int reserve) {
    // The values are set on this copy alone, so the template and the hero's pistol keep theirs.
    if (auto* pistol = Carry<Game::Weapons::RangedWeapon>(hand, combat::kPistol)) {
        pistol->Damage = 6.f;
        pistol->AttackDelay = 0.7f;
        pistol->ScatterAngle = 3.f;
        // Rounds held outside the cartridge, the one value that differs between cases: 36 for
        // officers, 12 for gang members.
        pistol->AmmoOutOfCartridgeCount = reserve;
        pistol->RangedFireDistanceNPC = 15.f;
    }
}

}  // namespace

std::shared_ptr<engine::AnimatorController> PeopleAnimatorController() {
    // Built on the first call; later calls return the same pointer, so a change to the controller
    // affects every person using it.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = hero::MakeHeroController();
        combat::AddAttackLayer(*c, combat::AttackHooks::Npc);
        // Getting out of a vehicle: pulled out by force (standing still until it is over) or
        // stepping out.
        auto& base = c->Layer(0);
        // Added before the transitions below that look it up by name. GetOutCar, Pedal and
        // Grounded are not added here and have to come with the controller made above.
        base.AddState("ForceGetOut", clips::GetOutCar()).AddBehaviour<Game::Enemy::ForceGetOutReset>();
        // ForceGet chooses between the two exits: with StartInCar set, true leads to ForceGetOut
        // and false to GetOutCar, never both. Barring transitions to self matters because an
        // any-state transition would otherwise restart its own state for as long as the conditions
        // hold.
        base.AddAnyStateTransition("ForceGetOut").If("StartInCar").If("ForceGet").CanTransitionToSelf(false).Duration(0.1f);
        base.AddAnyStateTransition("GetOutCar").If("StartInCar").IfNot("ForceGet").CanTransitionToSelf(false).Duration(0.1f);
        // No parameter is tested: the state leaves by itself once 95% of the clip has played,
        // blending over the last part.
        base.State("ForceGetOut").AddTransition("Grounded").ExitTime(0.95f).Duration(0.15f);
        // Riding a small bicycle along the sidewalk: pedalling while the bool holds.
        c->AddBool("BiCycle");
        // Entry and exit test opposite values of the same bool, so clearing it is enough to bring
        // the rider back to Grounded.
        base.AddAnyStateTransition("Pedal").If("BiCycle").CanTransitionToSelf(false).Duration(0.2f);
        base.State("Pedal").AddTransition("Grounded").IfNot("BiCycle").Duration(0.2f);
        return c;
    }();
    return controller;
}

void BuildSmartBehaviour(GameObject& root) {
    auto* smart = root.AddComponent<Game::Enemy::SmartHumanoidController>();
    // A full wish of the locomotion is a run: walking is half of it.
    smart->WalkSpeed = 0.5f;
    smart->RunSpeed = 1.f;
    auto* anim = root.AddComponent<Game::Enemy::SmartHumanoidAnimationController>();
    auto* weapons = root.AddComponent<Game::Enemy::SmartHumanoidWeaponController>();
    auto* audio = root.AddComponent<engine::AudioSource>();
    audio->spatialBlend = 1.f;
    audio->maxDistance = 60.f;
    weapons->WeaponAudio = audio;
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    // The agent only plans the path. With both updates off it leaves the transform alone and does
    // not compete with whatever moves and turns the body.
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->radius = 0.3f;
    smart->AnimationController = anim;
    smart->WeaponController = weapons;
    smart->NavMeshAgent = agent;
    // What the fighter sees around it.
    auto* sight = GameObject::Create("SightSensor", &root.transform());
    // The sensor sits on a child, so it needs the link back to the controller it reports to.
    sight->AddComponent<Game::Character::NPCSensor>()->SmartNpcController = smart;
    // The boxes start outside a body of radius 0.3: the front one spans 0.45 to 0.95 ahead, the
    // side ones 0.35 to 0.75 out. All three reach from 0.45 to 1.35 in height.
    Sensor(root, HumanoidSensorType::Front, {0.f, 0.9f, 0.7f}, {0.5f, 0.9f, 0.5f});
    Sensor(root, HumanoidSensorType::Right, {0.55f, 0.9f, 0.2f}, {0.4f, 0.9f, 0.6f});
    Sensor(root, HumanoidSensorType::Left, {-0.55f, 0.9f, 0.2f}, {0.4f, 0.9f, 0.6f});
}

void RegisterWeaponCases() {
    using engine::Templates;
    Templates::Register(kOfficerWeapons, [](GameObject& root) {
        GameObject& hand = Case(root);
        ArmPistol(hand, 36);
        // Melee weapons keep their template's values, so the returned pointer is not needed.
        Carry<Game::Weapons::MeleeWeapon>(hand, combat::kFists);
    });
    Templates::Register(kGangWeapons, [](GameObject& root) {
        GameObject& hand = Case(root);
        ArmPistol(hand, 12);
        Carry<Game::Weapons::MeleeWeapon>(hand, combat::kBat);
    });
    // The same case without a pistol, so its owner has no ranged weapon to draw.
    Templates::Register(kFistsOnly, [](GameObject& root) {
        GameObject& hand = Case(root);
        Carry<Game::Weapons::MeleeWeapon>(hand, combat::kFists);
    });
}

}  // namespace content::people
