#include "content/hero/HeroPlacement.h"

#include "content/Mannequin.h"
#include "content/UiWidgets.h"
#include "content/combat/CombatTemplates.h"
#include "content/city/CityMap.h"
#include "content/hero/HeroAnimatorController.h"
#include "content/hero/HeroRagdoll.h"
#include "content/hero/HeroSounds.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "combat/Explosion.h"
#include "player/AnimationController.h"
#include "player/CharacterSensor.h"
#include "player/DontGoThroughThings.h"
#include "combat/Faction.h"
#include "player/Player.h"
#include "player/PlayerSurfaceSensor.h"
#include "player/TargetManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content::hero {

using engine::Layers;
namespace L = engine::PhysicsLayer;

namespace {

constexpr float kCharacterSensorRadius = 3.5f;

// The proximity trigger following the hero. Rays pass it by (it is on the ignore-raycast layer),
// and the hero's other reach volumes on that layer (the kick's) never take it for a target.
void PlaceCharacterSensor(Game::Character::Player& player) {
    engine::Physics::IgnoreLayerCollision(L::IgnoreRaycast, L::IgnoreRaycast);
    auto* go = engine::GameObject::Create("CharacterSensor");
    go->SetLayer(L::IgnoreRaycast);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    go->AddComponent<engine::SphereCollider>(kCharacterSensorRadius)->SetIsTrigger(true);
    auto* sensor = go->AddComponent<Game::Character::CharacterSensor>();
    sensor->player = &player;
    go->transform().SetPosition(player.transform().Position() + sensor->Offset);
}

// The super landing's blast round the feet: wider and lighter than a rocket's, shielded by walls.
void LandingBlast(engine::GameObject& root) {
    auto* e = root.AddComponent<Game::Effects::Explosion>();
    e->AffectedLayerMask = Layers::kDefaultRaycast & ~(Layers::Bit(L::UI) | Layers::Bit(L::Water));
    e->ExplosionBlockerLayerMask = Layers::Bit(L::SimpleStaticObject) | Layers::Bit(L::ComplexStaticObject);
    if (engine::Templates::Has(combat::kFireball)) e->ExplosionFxPrefab = engine::Templates::Get(combat::kFireball);
    e->ExplosionRange = 6.f;
    e->MaxDamage = 60.f;
    e->MaxForce = 900.f;
}

}  // namespace

engine::GameObject* BuildHero(const engine::Vec3& position, float yaw) {
    static auto controller = MakeHeroController();
    auto* hero = engine::GameObject::Create(kHeroName);
    hero->SetTag("Player");
    hero->transform().SetPositionAndRotation(position, engine::math::Euler(0, yaw, 0));
    BuildMannequin(*hero, HeroColors(), controller);
    hero->SetLayerRecursively(L::Character);

    auto* body = hero->AddComponent<engine::Rigidbody>();
    body->SetMass(70.f);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    hero->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, engine::Vec3{0.f, 0.9f, 0.f});

    // What the feet stand on: the static city, terrain, big props and vehicles, and water below.
    const uint32_t ground = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                            Layers::Bit(L::ComplexStaticObject) | Layers::Bit(L::BigDynamic);
    auto* sensor = hero->AddComponent<Game::Character::PlayerSurfaceSensor>();
    sensor->SurfaceLayerMask = ground | Layers::Bit(L::Water);
    // Ground up to half a metre below the feet holds the body (kerbs, steps); deeper is a fall.
    sensor->TransformPositionOffset = {0.f, 0.5f, 0.f};
    sensor->CheckingRayLenght = 1.0f;

    // The player before its controller: the controller finds it when it is created.
    auto* player = hero->AddComponent<Game::Character::Player>();
    player->RagdollTemplate = kHeroRagdoll;
    // The hero's deeds are the player's: crimes, kill rewards, the standings of the factions.
    player->Faction = Game::Factions::Faction::Player;
    // Enemies aim at the chest, and the sight lines to them start there.
    player->SetNPCShootVectorOffset({0.f, 1.4f, 0.f});
    player->footsteps = FootstepClips();
    player->SwimSplashes = SplashClips();
    player->FlySounds = FlightClips();
    if (!engine::Templates::Has(kLandingBlast)) engine::Templates::Register(kLandingBlast, LandingBlast);
    player->LandingExplosionPrefab = engine::Templates::Get(kLandingBlast);
    sensor->player = player;
    auto* c = hero->AddComponent<Game::Character::CharacterController::AnimationController>();
    c->advancedSettings.GroundLayerMask = ground;
    c->ObstaclesLayerMask = ground;
    // A jump of about three metres: landings from it stay below the fall-damage speed.
    c->jumpPower = 8.f;
    // Caught up to half a metre above the ground, the body settles within a few steps.
    c->advancedSettings.groundStickyEffect = 3.f;
    // Dust kicked up at the heels while sprinting, shown and hidden by the controller.
    auto* dust = engine::GameObject::Create("SprintEffect", &hero->transform());
    dust->transform().SetLocalPosition({0.f, 0.1f, -0.3f});
    dust->transform().SetLocalRotation(engine::math::Euler(-30, 180, 0));
    auto* fx = dust->AddComponent<engine::ParticleSystem>();
    fx->emissionRate = 25;
    fx->startLifetime = 0.6f;
    fx->startSpeed = 1.5f;
    fx->startSize = 0.25f;
    fx->endSizeFactor = 2.5f;
    fx->coneAngle = 35;
    fx->startColor = engine::Color(0.75f, 0.72f, 0.65f, 0.5f);
    dust->SetActive(false);
    c->sprintEffect = dust;
    // The guard sees what the body stands on, never the body itself.
    hero->AddComponent<Game::Character::DontGoThroughThings>()->layerMask = ground;
    // Heavy breathing when out of stamina, heard as the player's own (not positional).
    auto* breath = engine::GameObject::Create("Breathing", &hero->transform())->AddComponent<engine::AudioSource>();
    breath->SetClip(BreathingClip());
    breath->loop = true;
    breath->volume = 0.8f;
    player->StaminaAduioSource = breath;
    PlaceCharacterSensor(*player);
    return hero;
}

// The aiming service with its crosshair: a dot resting at the screen's centre.
void PlaceAiming() {
    engine::Canvas* canvas = ui::CreateCanvas("Crosshair", 5);
    engine::RectTransform* root = &engine::RectTransform::Of(canvas->gameObject());
    engine::RectTransform* rest = ui::Box("CrosshairRest", root, {0.5f, 0.5f}, {0, 0}, {24, 24}, {0, 0, 0, 0});
    engine::RectTransform* dot = ui::Box("CrosshairImage", root, {0.5f, 0.5f}, {0, 0}, {8, 8}, {1, 1, 1, 0.85f});
    rest->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    auto* image = dot->gameObject().GetComponent<engine::Image>();
    image->raycastTarget = false;
    auto* targets = engine::GameObject::Create("TargetManager")->AddComponent<Game::Character::TargetManager>();
    targets->CrosshairImage = image;
    targets->CrosshairStart = rest;
    targets->CrosshairColor = engine::Color(1, 1, 1, 0.85f);
    // Shots meet everything solid; the scan looks for characters and vehicles.
    targets->ShootingLayerMask = engine::Layers::kAll & ~(Layers::Bit(L::IgnoreRaycast) | Layers::Bit(L::Water) |
                                                          Layers::Bit(L::UI) | Layers::Bit(L::CollisionSensor));
    targets->AimingLayerMask = targets->ShootingLayerMask;
}

engine::GameObject* PlaceHero(engine::GameObject* cityRoot) {
    PlaceAiming();
    engine::Vec3 at{0.f};
    float yaw = 0;
    if (auto* map = cityRoot ? cityRoot->GetComponent<city::CityMap>() : nullptr) {
        const auto& places = map->Layout().respawns;
        for (const auto& r : places)
            if (r.kind == city::RespawnKind::Hospital) {
                at = r.position;
                yaw = r.yaw;
                break;
            }
        if (at == engine::Vec3{0.f} && !places.empty()) {
            at = places.front().position;
            yaw = places.front().yaw;
        }
    }
    return BuildHero(at + engine::Vec3{0.f, 0.05f, 0.f}, yaw);
}

}  // namespace content::hero
