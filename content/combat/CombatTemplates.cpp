/*
 * Builds the combat prefabs from code: a builder takes a root object and adds the components,
 * children and tuning values of one weapon, projectile, blast, power or sound.
 * RegisterCombatTemplates binds the builders to the names that are passed to Templates::Get.
 * Helpers hold what several builders share, such as particles, strike boxes and the common part of
 * a firearm. Some templates refer to others by name: the launcher to the rocket, the rocket to its
 * blast and the blast to its fireball, and registration goes in the reverse order.
 */
#include "content/combat/CombatTemplates.h"

#include "combat/BaseComboVFX.h"
#include "combat/DamageBurstCombo.h"
#include "combat/EmitWhileEnabled.h"
#include "combat/EnrageCombo.h"
#include "combat/ExperienceBurstCombo.h"
#include "combat/Explosion.h"
#include "combat/HPRegenCombo.h"
#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeWeapon.h"
#include "combat/PowerGuidedMove.h"
#include "combat/PowerWeapon.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/SpecialWeaponComboController.h"
#include "combat/SpeedBurstCombo.h"
#include "combat/TrailedComboVFX.h"
#include "content/combat/WeaponModels.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <string>
#include <type_traits>

namespace content::combat {

namespace {

using namespace Game::Weapons;
using engine::GameObject;
using engine::Vec3;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::RangedWeaponType;
using W = Game::Shop::WeaponNameList;
namespace L = engine::PhysicsLayer;

// The layers the laser and flame powers are given to meet; water and UI are not among them. Both
// powers take the mask from here, so a layer added affects both.
uint32_t PowerRayMask() {
    using engine::Layers;
    return Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::BigDynamic) |
           Layers::Bit(L::SmallDynamic) | Layers::Bit(L::SimpleStaticObject) | Layers::Bit(L::ComplexStaticObject) |
           Layers::Bit(L::Character);
}

// Makes a child whose system waits to be started. A looping one runs in periods of 5; a single one
// lasts 0.08, so it releases about the rate times 0.08: a rate of 100 would give 8.
engine::ParticleSystem* Particles(GameObject& parent, const std::string& name, const engine::Color& color,
                                  float speed, float lifetime, float size, float rate, float cone, bool loop) {
    auto* ps = GameObject::Create(name, &parent.transform())->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = loop;
    ps->duration = loop ? 5.f : 0.08f;
    ps->startColor = color;
    ps->startSpeed = speed;
    ps->startLifetime = lifetime;
    ps->startSize = size;
    ps->emissionRate = rate;
    ps->coneAngle = cone;
    return ps;
}

// A damage trigger of a melee strike: a box in front of the grip.
MeleeDamageTrigger* StrikeBox(GameObject& weapon, const std::string& name, const Vec3& centre, const Vec3& size) {
    // The centre and size are in the weapon's own space. As a trigger the box reports contacts
    // without pushing, and the kinematic body lets it follow the hand, where a dynamic one would
    // fall away from the weapon.
    auto* go = GameObject::Create(name, &weapon.transform());
    go->transform().SetLocalPosition(centre);
    go->AddComponent<engine::BoxCollider>(size)->SetIsTrigger(true);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return go->AddComponent<MeleeDamageTrigger>();
}

void Fists(GameObject& root) {
    auto* w = root.AddComponent<MeleeWeapon>();
    w->Type = WeaponTypes::None;
    w->WeaponNameInList = W::Fists;
    w->Name = "Fists";
    w->Damage = 10.f;
    w->AttackDelay = 0.45f;
    w->MeleeType = MeleeWeapon::MeleeWeaponType::Hand;
    w->SoundHit = engine::AudioSynth::Hit();
    MeleeDamageTrigger* jab = StrikeBox(root, "JabTrigger", {0, 0, 0.5f}, {0.9f, 1.2f, 1.0f});
    MeleeDamageTrigger* cross = StrikeBox(root, "CrossTrigger", {0, 0, 0.5f}, {0.9f, 1.2f, 1.0f});
    w->MeleeAnimations = {{MeleeAttackState::PunchLeft1, jab, 0.5f}, {MeleeAttackState::PunchRight1, cross, 0.5f}};
}

void Bat(GameObject& root) {
    auto* w = root.AddComponent<MeleeWeapon>();
    w->Type = WeaponTypes::Melee;
    w->WeaponNameInList = W::Bat;
    w->Name = "Bat";
    w->Damage = 20.f;
    w->AttackDelay = 0.7f;
    w->MeleeType = MeleeWeapon::MeleeWeaponType::DoubleHand;
    w->SoundHit = engine::AudioSynth::Hit();
    BuildWeaponModel(root, W::Bat);
    // Centred 0.6 ahead and 1.2 deep, so the reach starts at the grip and ends 1.2 away, a little
    // beyond the 1.0 of the fists.
    MeleeDamageTrigger* swing = StrikeBox(root, "SwingTrigger", {0, 0, 0.6f}, {1.2f, 1.4f, 1.2f});
    w->MeleeAnimations = {{MeleeAttackState::DoubleArmHit1, swing, 0.7f}};
}

// Fills what the firearms share; the caller adds the weapon component first, since the launcher
// needs a derived class, and sets its own figures afterwards. The muzzle is what BuildWeaponModel
// returns, so the model is built here. The ammunition type needs a matching row in CombatSetup, or
// that code makes no reserve for it.
RangedWeapon* Firearm(GameObject& root, RangedWeapon* w, W name, WeaponTypes type, AmmoTypes ammo) {
    w->WeaponNameInList = name;
    w->Type = type;
    w->AmmoType = ammo;
    w->Name = std::string(EnumName(name));
    w->SoundAttack = engine::AudioSynth::Shot();
    w->SoundHit = engine::AudioSynth::Hit();
    w->ShotSfx = ShotSFXType::Gun;
    w->Muzzle = BuildWeaponModel(root, name);
    w->Tracer = &root;
    return w;
}

// Used for the plain pistol and, with PistolCombos added, for the hero's, so a new value here
// changes both.
void Pistol(GameObject& root) {
    RangedWeapon* w = Firearm(root, root.AddComponent<RangedWeapon>(), W::Glock, WeaponTypes::Pistol, AmmoTypes::mm9);
    w->RangedWeaponType = RangedWeaponType::Pistol;
    w->Damage = 15.f;
    w->AttackDelay = 0.25f;
    w->AmmoCartridgeCapacity = 12;
    w->RechargeDelay = 1.2f;
    w->ScatterAngle = 1.f;
    w->FireKickPower = 1.f;
    w->DefenceIgnorence = 0.1f;
}

// The look of a combo reward on the weapon: a glow that lasts while the reward runs, a flash
// when it starts, and for a trailed one streaks left behind the moving hand.
template <typename VFX>
VFX* ComboLook(GameObject& parent, const std::string& name, const engine::Color& color) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* vfx = go->AddComponent<VFX>();
    vfx->ParticleEffects = {Particles(*go, "Glow", color, 0.6f, 0.5f, 0.18f, 30.f, 180.f, true)};
    vfx->OneshotParticles = {Particles(*go, "Flash", color.WithAlpha(0.9f), 0.f, 0.3f, 0.45f, 0.f, 0.f, false)};
    // Decided at compile time, so a look without a Trails member still compiles; a plain runtime
    // test would need the member in both types. The streak is on a child of the trail, so
    // EmitWhileEnabled gets it explicitly, and the trail starts switched off.
    if constexpr (std::is_same_v<VFX, Game::Effects::TrailedComboVFX>) {
        GameObject* trail = GameObject::Create("Trail", &go->transform());
        auto* streak = Particles(*trail, "Streak", color.WithAlpha(0.7f), 0.05f, 0.6f, 0.08f, 60.f, 5.f, true);
        trail->AddComponent<Game::Particles::EmitWhileEnabled>()->emitter = streak;
        trail->SetActive(false);
        vfx->Trails = {trail};
    }
    return vfx;
}

// Gives a timed effect a child object of its own and links it to a look. It works for effect types
// that have EffectDuration and VFX. The look must live as long as the effect, which holds here as
// both hang on the same holder.
template <typename Effect>
Effect* Reward(GameObject& holder, const std::string& name, float duration, Game::Effects::BaseFX* look) {
    auto* effect = GameObject::Create(name, &holder.transform())->AddComponent<Effect>();
    effect->EffectDuration = duration;
    effect->VFX = look;
    return effect;
}

// The hero's pistol pays for a chain of its kills: experience and a damage burst from the second,
// health and a speed burst from the third, and at the fifth a rage that ends the chain and rests
// the pistol's combos while it lasts.
void PistolCombos(GameObject& root) {
    using namespace Game::Effects;
    GameObject* holder = GameObject::Create("Combos", &root.transform());
    auto* experience = holder->AddComponent<ExperienceBurstCombo>();
    auto* health = holder->AddComponent<HPRegenCombo>();
    auto* damage = Reward<DamageBurstCombo>(*holder, "DamageBurst", 8.f,
                                            ComboLook<BaseComboVFX>(*holder, "DamageLook", {1.f, 0.3f, 0.15f}));
    damage->MaxStacks = 5;
    damage->MultAsStackCount = true;
    auto* speed = Reward<SpeedBurstCombo>(*holder, "SpeedBurst", 6.f,
                                          ComboLook<TrailedComboVFX>(*holder, "SpeedLook", {0.3f, 0.8f, 1.f}));
    speed->MaxStacks = 3;
    speed->StackableDuration = true;
    auto* rage = Reward<EnrageCombo>(*holder, "Enrage", 10.f,
                                     ComboLook<TrailedComboVFX>(*holder, "EnrageLook", {1.f, 0.1f, 0.1f}));
    rage->IsFinisher = true;
    // Added last, once the effects it points to exist. Each entry pairs a kill count with the
    // effects it sets off; the rage at five is the finisher, so an entry above five would lie past
    // the end of the chain.
    auto* combos = root.AddComponent<SpecialWeaponComboController>();
    combos->comboEffectTriggers = {{2, {experience, damage}}, {3, {health, speed}}, {5, {rage}}};
}

// A delay of 0.1 against the pistol's 0.25 and damage of 12 against 15 give 120 a second before
// reloads, twice the pistol's 60.
void Rifle(GameObject& root) {
    RangedWeapon* w = Firearm(root, root.AddComponent<RangedWeapon>(), W::Ak74, WeaponTypes::Rifle, AmmoTypes::NATO556mm);
    w->RangedWeaponType = RangedWeaponType::AssaultRifle;
    w->Damage = 12.f;
    w->AttackDelay = 0.1f;
    w->AmmoCartridgeCapacity = 30;
    w->RechargeDelay = 1.8f;
    w->ScatterAngle = 2.f;
    w->FireKickPower = 0.6f;
    w->DefenceIgnorence = 0.2f;
}

void Shotgun(GameObject& root) {
    RangedWeapon* w = Firearm(root, root.AddComponent<RangedWeapon>(), W::Shotgun, WeaponTypes::Shotgun, AmmoTypes::cal12);
    w->RangedWeaponType = RangedWeaponType::Shotgun;
    w->Damage = 8.f;
    w->AttackDelay = 0.8f;
    w->AmmoCartridgeCapacity = 6;
    w->RechargeDelay = 2.f;
    w->ScatterAngle = 6.f;
    w->ShotgunBulletsCount = 8;
    w->FireKickPower = 3.f;
}

void Launcher(GameObject& root) {
    // Firearm returns the base type, but the pointer is the one passed in, so the cast back to
    // RangeWeaponProjectile is valid.
    auto* w = static_cast<RangeWeaponProjectile*>(Firearm(root, root.AddComponent<RangeWeaponProjectile>(), W::Launcher,
                                                          WeaponTypes::Heavy, AmmoTypes::Rocket));
    w->RangedWeaponType = RangedWeaponType::RocketLauncher;
    w->BigGun = true;
    // Undoes what Firearm set, as the rocket has a body and smoke of its own to show its path.
    w->Tracer = nullptr;
    w->Damage = 40.f;
    w->AttackDelay = 1.2f;
    w->AmmoCartridgeCapacity = 1;
    w->RechargeDelay = 1.5f;
    w->FireKickPower = 4.f;
    w->ProjectileSpeedRate = 40.f;
    w->Projectile = engine::Templates::Get(kRocket);
}

void Rocket(GameObject& root) {
    root.AddComponent<engine::SphereCollider>(0.15f);
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(2.f);
    // The body is dynamic and reacts to collisions, but the physics step does not pull it down.
    rb->SetUseGravity(false);
    auto* body = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Body", &root.transform(),
                                         engine::Material::Create({0.28f, 0.36f, 0.2f}));
    // A cylinder stands along its y axis; this pitch lays it along the root's forward axis.
    body->transform().SetLocalRotation(engine::math::Euler(90.f, 0.f, 0.f));
    body->transform().SetLocalScale({0.12f, 0.25f, 0.12f});
    auto* trail = GameObject::Create("Trail", &root.transform());
    auto* smoke = Particles(*trail, "Smoke", {0.8f, 0.8f, 0.8f, 0.6f}, 1.f, 0.8f, 0.25f, 60.f, 10.f, true);
    smoke->transform().SetLocalRotation(engine::math::Euler(0.f, 180.f, 0.f));
    smoke->gameObject().AddComponent<Game::Particles::EmitWhileEnabled>();
    auto* p = root.AddComponent<BallisticProjectile>();
    p->Trail = trail;
    p->ExplosionPrefab = engine::Templates::Get(kRocketBlast);
    // RocketBlast sets the same range, damage and force on the Explosion; change the two places
    // together, or the figures disagree. The 40 of ProjectileDamage is a separate value.
    p->ExplosionRange = 5.f;
    p->ExplosionDamage = 100.f;
    p->ExplosionForce = 800.f;
    p->ProjectileDamage = 40.f;
}

void Fireball(GameObject& root) {
    // The system is on the root itself, not on a child as Particles would make it. A rate of 400
    // for 0.25 releases about 100 particles; at speed 7 for 0.9 they fly up to 6.3, somewhat past
    // the blast range of 5.
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.25f;
    ps->emissionRate = 400.f;
    ps->startLifetime = 0.9f;
    ps->startSpeed = 7.f;
    ps->startSize = 0.9f;
    ps->endSizeFactor = 2.5f;
    ps->coneAngle = 90.f;
    ps->startColor = engine::Color(1.f, 0.55f, 0.15f);
    ps->endColor = engine::Color(0.3f, 0.3f, 0.3f, 0.f);
    root.AddComponent<Game::Particles::EmitWhileEnabled>();
}

void RocketBlast(GameObject& root) {
    auto* e = root.AddComponent<Game::Effects::Explosion>();
    using engine::Layers;
    e->AffectedLayerMask = Layers::kDefaultRaycast & ~(Layers::Bit(L::UI) | Layers::Bit(L::Water));
    // Only static objects are listed as blockers; characters and dynamic objects are not in this
    // mask, so they give no cover from the blast.
    e->ExplosionBlockerLayerMask = Layers::Bit(L::SimpleStaticObject) | Layers::Bit(L::ComplexStaticObject);
    e->ExplosionFxPrefab = engine::Templates::Get(kFireball);
    e->ExplosionRange = 5.f;
    e->MaxDamage = 100.f;
    e->MaxForce = 800.f;
}

void Laser(GameObject& root) {
    auto* line = root.AddComponent<engine::LineRenderer>();
    line->startWidth = 0.08f;
    line->endWidth = 0.05f;
    line->startColor = engine::Color(1.f, 0.2f, 0.1f);
    line->endColor = engine::Color(1.f, 0.5f, 0.3f);
    line->SetSharedMaterial(engine::Material::Create({1.f, 0.3f, 0.2f}, engine::ShaderKind::Unlit, "Laser"));
    auto* hit = GameObject::Create("HitEffect", &root.transform());
    Particles(*hit, "Sparks", {1.f, 0.5f, 0.2f}, 3.f, 0.3f, 0.12f, 80.f, 70.f, true);
    auto* w = root.AddComponent<EGA_Laser>();
    w->WeaponNameInList = W::Ability;
    w->Damage = 2.f;
    w->MaxLength = 40.f;
    w->layer = PowerRayMask();
    w->Laser = line;
    w->HitEffect = hit;
}

// The fire travels about 9 x 0.7 = 6.3 while MaxLength is 8, and its particles grow to 0.35 x 3 =
// 1.05, so tune speed, lifetime and length together or sight and reach drift apart. At 160 a
// second, about 112 particles are alive at once.
void Flame(GameObject& root) {
    auto* fire = Particles(root, "Fire", {1.f, 0.45f, 0.1f}, 9.f, 0.7f, 0.35f, 160.f, 12.f, true);
    fire->endSizeFactor = 3.f;
    fire->gameObject().AddComponent<Game::Particles::EmitWhileEnabled>();
    auto* w = root.AddComponent<FlameController>();
    w->WeaponNameInList = W::Ability;
    w->Damage = 1.f;
    w->MaxLength = 8.f;
    w->layer = PowerRayMask();
}

// Shared build of the thrown powers, which differ in controller class and colour. The kinematic
// body is not driven by forces; PowerGuidedMove gets the speed of 4. The trigger reports a touch
// without bouncing. The collider is on the root, so the ball's 0.6 scale does not shrink it.
template <typename Throw>
void Thrown(GameObject& root, const engine::Color& color, float damage) {
    root.AddComponent<engine::SphereCollider>(0.35f)->SetIsTrigger(true);
    root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Ball", &root.transform(),
                                         engine::Material::Create(color));
    ball->transform().SetLocalScale(Vec3(0.6f));
    root.AddComponent<PowerGuidedMove>()->speed = 4.f;
    auto* w = root.AddComponent<Throw>();
    w->WeaponNameInList = W::Ability;
    w->Damage = damage;
}

// No clip is set here, so whoever plays a sound has to supply it. The full spatial blend makes the
// position count.
void PointSound3D(GameObject& root) {
    auto* source = root.AddComponent<engine::AudioSource>();
    source->spatialBlend = 1.f;
    source->minDistance = 2.f;
    source->maxDistance = 80.f;
}

}  // namespace

// Call this before asking for these names. Fireball, blast, rocket and launcher are registered in
// that order, since each of the later three looks up the one before it in its builder.
void RegisterCombatTemplates() {
    using engine::Templates;
    Templates::Register(kPointSound3D, PointSound3D);
    Templates::Register(kFireball, Fireball);
    Templates::Register(kRocketBlast, RocketBlast);
    Templates::Register(kRocket, Rocket);
    Templates::Register(kFists, Fists);
    Templates::Register(kBat, Bat);
    Templates::Register(kPistol, Pistol);
    Templates::Register(kHeroPistol, [](GameObject& r) {
        Pistol(r);
        PistolCombos(r);
    });
    Templates::Register(kRifle, Rifle);
    Templates::Register(kShotgun, Shotgun);
    Templates::Register(kLauncher, Launcher);
    Templates::Register(kLaser, Laser);
    Templates::Register(kFlame, Flame);
    Templates::Register(kWeb, [](GameObject& r) { Thrown<NetThrowController>(r, {0.95f, 0.95f, 0.95f}, 5.f); });
    Templates::Register(kBalloon, [](GameObject& r) { Thrown<BallonThrowController>(r, {1.f, 0.35f, 0.6f}, 5.f); });
    Templates::Register(kBubble, [](GameObject& r) { Thrown<BubbleThrowController>(r, {0.4f, 0.8f, 1.f}, 5.f); });
}

}  // namespace content::combat
