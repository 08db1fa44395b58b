/*
 * Registers by name the templates that make up the two walking mechs: weapons, gun controller, and
 * for each kind a controller, interior, wreck and the mech itself. The builders differ only by the
 * MechKind they are given, which holds sizes, names and the spider flag. Templates refer to one
 * another through lookups by name, so those that are looked up are registered before those that
 * use them. The mech builder ties it together: it adds body, status and colliders, builds the rig
 * from boxes, then wires the rig's points and animator to the drivable component.
 */
#include "content/vehicles/MechTemplates.h"

#include "combat/HomingProjectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "content/city/CityMeshBuilder.h"
#include "content/combat/CombatTemplates.h"
#include "content/vehicles/MechClips.h"
#include "content/vehicles/MechModels.h"
#include "content/vehicles/VehicleTemplateParts.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechBigfootController.h"
#include "vehicles/MechGunController.h"
#include "vehicles/MechSpiderController.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

#include <string>

namespace content::vehicles {

namespace {

using engine::GameObject;
using engine::Vec3;
namespace L = engine::PhysicsLayer;

// One kind's sizes.
struct MechKind {
    // These pointers must refer to strings that live as long as the program, because the
    // registered builders keep copies of the struct and not of the text.
    const char* name;
    const char* controller;
    const char* interior;
    const char* wreck;
    Game::Vehicle::VehicleList list;
    bool spider;
    float mass, health;
    // Full sizes, not half extents. The big-foot's box is 2.2 high around 3.9, so it spans 2.8 to
    // 5.0 and leaves the legs out.
    Vec3 hull, hullCentre;  // the hit box (the status collider), above the legs
    float footRadius, height;
    Vec3 stand;             // the flat base it rests on while parked
    // Distance from the middle to the enter and jump-out points; it has to exceed half the width
    // of the hull and the base.
    float exitSide;
};

// Values follow the field order of MechKind, so a field added or moved there must be matched in
// both kinds.
const MechKind kBigfoot{kBigfootMech, "MechController_Bigfoot", "MechInterior_Bigfoot", "MechWreck_Bigfoot",
                        Game::Vehicle::VehicleList::Bigfoot, false, 9000.f, 1500.f,
                        {3.3f, 2.2f, 2.5f}, {0.f, 3.9f, 0.f}, 1.0f, 5.2f, {2.4f, 0.3f, 2.2f}, 3.f};
const MechKind kSpider{kSpiderMech, "MechController_Spider", "MechInterior_Spider", "MechWreck_Spider",
                       Game::Vehicle::VehicleList::Spider, true, 7000.f, 1200.f,
                       {2.6f, 1.8f, 3.1f}, {0.f, 2.4f, 0.f}, 1.2f, 3.4f, {3.6f, 0.3f, 3.6f}, 3.4f};

// One material, made on the first call and shared by all mechs. Taking the minimum of the two
// frictions gives zero against any ground, so the walking foot slides freely instead of gripping.
std::shared_ptr<engine::PhysicMaterial> Slick() {
    static auto m = [] {
        auto p = std::make_shared<engine::PhysicMaterial>("MechFeet");
        p->dynamicFriction = p->staticFriction = 0.f;
        p->frictionCombine = engine::PhysicMaterialCombine::Minimum;
        return p;
    }();
    return m;
}

// Registers the controller and the interior of one kind. The builders capture the kind by value,
// so they don't depend on the caller's reference.
void RegisterController(const MechKind& k) {
    engine::Templates::Register(k.controller, [k](GameObject& root) {
        TorvaleGames::Mech::MechController* c = nullptr;
        if (k.spider) {
            c = root.AddComponent<TorvaleGames::Mech::MechSpiderController>();
            c->ConfigName = "MechSpider";
        } else {
            // Kept under its own type because the two rotation sounds are set on the big-foot
            // controller only; the shared settings below go through the base pointer.
            auto* big = root.AddComponent<TorvaleGames::Mech::MechBigfootController>();
            big->toSideRotation = engine::AudioSynth::EngineLoop();
            big->toBackRotation = engine::AudioSynth::EngineLoop();
            c = big;
            c->ConfigName = "BigFoot";
        }
        c->CameraModeType = Game::Character::Modes::Type::ThirdPerson;
        using engine::Layers;
        // The mech's own colliders are on the BigDynamic layer, which is left out here, so the
        // mech can't take itself for ground.
        c->GroundMask = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                        Layers::Bit(L::ComplexStaticObject);
        c->FootStepsClip = engine::AudioSynth::Footstep();
        c->IdleClip = engine::AudioSynth::EngineLoop();
        c->StadUp = engine::AudioSynth::Hit();
        c->SitDown = engine::AudioSynth::Hit();
        AddEngineSounds(root, *c, 0.8f);
    });
    engine::Templates::Register(k.interior, [k](GameObject& root) {
        auto* interior = root.AddComponent<Game::Vehicle::VehicleSpecific>();
        interior->Name = k.list;
        interior->MaxLength = k.hull.z;
        interior->MaxWidth = k.hull.x;
        // The full standing height, not the hull's: the hull box starts above the legs and would
        // come out too low.
        interior->MaxHeight = k.height;
        interior->PlayerDriverStatusPosition = Vec3(0.f, k.hullCentre.y, 0.f);
    });
}

// Goes from the parts to the whole: the missile comes before the launcher that fires it, and both
// weapons before the gun controller that refers to them.
void RegisterWeapons() {
    engine::Templates::Register(kMechLaser, [](GameObject& root) {
        auto* w = root.AddComponent<Game::Weapons::RangedWeapon>();
        w->Name = "MechLaser";
        w->Damage = 14.f;
        w->AttackDelay = 0.15f;
        w->AttackDistance = 150.f;
        w->AmmoCartridgeCapacity = 1000;
        w->ScatterAngle = 0.5f;
        w->ShotSfx = Game::Weapons::ShotSFXType::Laser;
        w->SoundAttack = engine::AudioSynth::Shot();
        w->SoundHit = engine::AudioSynth::Hit();
        w->Tracer = &root;
    });
    engine::Templates::Register(kMechMissile, [](GameObject& root) {
        root.AddComponent<engine::SphereCollider>(0.2f);
        auto* rb = root.AddComponent<engine::Rigidbody>();
        rb->SetMass(3.f);
        // Without gravity the missile doesn't sag, leaving its path to the homing component.
        rb->SetUseGravity(false);
        auto* body = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Body", &root.transform(),
                                             engine::Material::Create({0.85f, 0.85f, 0.85f}));
        // The cylinder's long axis is Y, so a quarter turn about X lays it along the missile's Z
        // axis.
        body->transform().SetLocalRotation(engine::math::Euler(90.f, 0.f, 0.f));
        body->transform().SetLocalScale({0.16f, 0.3f, 0.16f});
        auto* m = root.AddComponent<Game::Weapons::HomingProjectile>();
        m->FirstPoint = Vec3(0.f, 3.f, 4.f);
        m->Speed = 30.f;
        // The blast template has to be registered by the time this builder runs.
        m->ExplosionPrefab = engine::Templates::Get(content::combat::kRocketBlast);
        m->ExplosionRange = 5.f;
        m->ExplosionDamage = 100.f;
        m->ExplosionForce = 800.f;
        m->ProjectileDamage = 50.f;
    });
    engine::Templates::Register(kMechLauncher, [](GameObject& root) {
        auto* w = root.AddComponent<Game::Weapons::RangeWeaponProjectile>();
        w->Name = "MechLauncher";
        w->BigGun = true;
        w->Damage = 50.f;
        w->AttackDelay = 1.5f;
        w->AttackDistance = 200.f;
        // A single round empties the cartridge, so the recharge delay matters after every shot,
        // unlike the laser with its 1000 rounds.
        w->AmmoCartridgeCapacity = 1;
        w->RechargeDelay = 2.f;
        w->ProjectileSpeedRate = 40.f;
        w->SoundAttack = engine::AudioSynth::Shot();
        w->Projectile = engine::Templates::Get(kMechMissile);
    });
    engine::Templates::Register(kMechGunController, [](GameObject& root) {
        auto* guns = root.AddComponent<Game::Mech::MechGunController>();
        guns->RangedWeaponPrefab = engine::Templates::Get(kMechLaser);
        guns->LauncherPrefab = engine::Templates::Get(kMechLauncher);
        auto* sound = root.AddComponent<engine::AudioSource>();
        // Fully positional, so the guns are heard from where the mech stands.
        sound->spatialBlend = 1.f;
    });
}

// Registers the wreck first, then the mech, whose status names the wreck as its replacement when
// destroyed.
void RegisterMech(const MechKind& k) {
    engine::Templates::Register(k.wreck, [k](GameObject& root) {
        // The hull fallen onto its folded legs.
        const Vec3 centre(0.f, k.hull.y * 0.5f + 0.4f, 0.f);
        city::CityMeshBuilder b;
        const engine::Color burnt{0.12f, 0.11f, 0.10f};
        b.Box(centre, k.hull * 0.5f, 0.f, burnt);
        // The slab for the legs is 0.3 + 0.1 = 0.4 high around 0.2, so it fills the gap from the
        // ground up to the hull, whose underside is at 0.4.
        b.Box({0.f, 0.2f, 0.f}, k.stand * 0.5f + Vec3(0.f, 0.05f, 0.f), 0.f, burnt);
        BuildWreck(root, k.mass, k.hull, centre, b.Build(std::string(k.wreck)));
    });
    engine::Templates::Register(k.name, [k](GameObject& root) {
        root.SetLayer(L::BigDynamic);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(k.mass);
        body->SetAngularDrag(2.f);
        auto* mech = root.AddComponent<Game::Mech::DrivableMech>();
        mech->VehicleControllerPrefab = engine::Templates::Get(k.controller);
        // This field takes the component and not the object, and the lookup is dereferenced at
        // once, so the interior must already be registered when a mech is built.
        mech->VehicleSpecificPrefab = engine::Templates::Get(k.interior)->GetComponent<Game::Vehicle::VehicleSpecific>();
        mech->GunControllerPrefab = engine::Templates::Get(kMechGunController);
        mech->MaxSpeed = 15.f;
        // A bit under half its height: 2.34 for the big-foot and 1.53 for the spider.
        mech->MaxAcceptableWaterHigh = k.height * 0.45f;
        mech->DamagingFromCollision = false;

        GameObject* statusGo = Child("Status", root);
        statusGo->SetLayer(L::BigDynamic);
        // The status object holds only the hull box; the leg colliders sit on objects of their own
        // further down.
        statusGo->AddComponent<engine::BoxCollider>(k.hull, k.hullCentre);
        auto* status = statusGo->AddComponent<Game::Vehicle::VehicleStatus>();
        status->Health.Max = status->Health.Current = k.health;
        status->IsArmored = true;
        status->HitEffect = Game::Character::HitEffectType::Sparks;
        status->DestroyReplace = engine::Templates::Get(k.wreck);
        status->Explosion = engine::Templates::Get(kVehicleExplosion);
        // The middle of the hull's top face, at 3.9 + 1.1 = 5.0 for the big-foot.
        status->SmokePoint = Child("SmokePoint", root, k.hullCentre + Vec3(0.f, k.hull.y * 0.5f, 0.f));
        status->CarSmokes = SmokeStages();
        // Walking it stands on a round foot that rides over kerbs; parked, on a flat base.
        GameObject* feet = Child("Feet", root);
        feet->SetLayer(L::BigDynamic);
        // Centred at half its height, so it stands on the ground and reaches up to the hull's
        // centre, closing the space under the hull box.
        auto* foot = feet->AddComponent<engine::CapsuleCollider>(k.footRadius, k.hullCentre.y,
                                                                 Vec3(0.f, k.hullCentre.y * 0.5f, 0.f));
        foot->SetMaterial(Slick());
        GameObject* stand = Child("Stand", root);
        stand->SetLayer(L::BigDynamic);
        // Raised by half its height to rest on the ground. It doesn't get the slick material, so a
        // parked mech isn't made to slide.
        auto* base = stand->AddComponent<engine::BoxCollider>(k.stand, Vec3(0.f, k.stand.y * 0.5f, 0.f));
        status->AdditionalColliders = {foot, base};
        // Foot and base are separate objects so that the mech can be given each one on its own,
        // for walking and for parking.
        mech->Wheels = feet;
        mech->VehicleSubstrateColider = stand;
        AddSource(root, k.hull.x + 0.2f, kSourceLift, k.height, k.hull.z + 0.2f);

        // Halfway between the ground and the hull's centre, lower than the bulk of the mech, which
        // makes it harder to tip over.
        mech->VehiclePoints.CenterOfMass = Child("CenterOfMass", root, Vec3(0.f, k.hullCentre.y * 0.5f, 0.f));
        const float side = k.exitSide;
        for (const Vec3& p : {Vec3(-side, 0.f, 0.f), Vec3(side, 0.f, 0.f)})
            mech->VehiclePoints.EnterFromPositions.emplace_back(Child("EnterFrom", root, p));
        // The same spot as the first enter point, on the negative X side.
        mech->VehiclePoints.JumpOutPosition = Child("JumpOut", root, Vec3(-side, 0.f, 0.f));
        mech->ExitLeftMinDistance = mech->ExitRightMinDistance = side;
        mech->ExitUpMinDistance = k.height + 0.5f;
        mech->SimpleModel = Child("SimpleModel", root);

        // Built before the animator is added, so the named bones are already in the tree by then.
        const MechRigPoints rig = k.spider ? BuildSpiderRig(root) : BuildBigfootRig(root);
        mech->LasergunPoint1 = rig.laser1;
        mech->LasergunPoint2 = rig.laser2;
        mech->LauncherPoint1 = rig.launcher;
        // Null for the big-foot, so code that turns this part has to allow for that.
        mech->rotatedPart = rig.rotatedPart;
        mech->VehiclePoints.DriverPosition = rig.driverSeat;
        mech->CameraPoint = rig.cameraPoint;

        auto* animator = root.AddComponent<engine::Animator>(k.spider ? SpiderAnimator() : BigfootAnimator());
        // Lets movement stored in the clips carry the whole mech, not just its bones.
        animator->applyRootMotion = true;
        auto* drive = root.AddComponent<Game::Mech::MechAnimationController>();
        drive->isSpider = k.spider;
        mech->AnimationController = drive;
    });
}

}  // namespace

// Weapons come first because both kinds share them. Within a kind the controller and interior
// precede the mech that looks them up, so keep this order when adding another kind.
void RegisterMechTemplates() {
    RegisterWeapons();
    for (const MechKind* k : {&kBigfoot, &kSpider}) {
        RegisterController(*k);
        RegisterMech(*k);
    }
}

}  // namespace content::vehicles
