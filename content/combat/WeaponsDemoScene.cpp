// A small training yard: the hero on open ground before the damage dummies, holding the rifle
// and firing at them from the first second, for quick looks and screenshots of the weapons.
#include "content/combat/WeaponsDemoScene.h"

#include "combat/AmmoManager.h"
#include "combat/WeaponController.h"
#include "content/CameraPlacement.h"
#include "content/CorePlacement.h"
#include "content/PlayerPlacement.h"
#include "content/RenderDemoScene.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/combat/CombatLeg.h"
#include "content/combat/CombatPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "player/Player.h"

#include <string>

namespace content::combat {

namespace {

// Holds the rifle's trigger on the second dummy, steering the view through the look axes.
class WeaponsDemoDriver : public engine::Behaviour {
public:
    void Update() override {
        auto* hero = Game::Character::Player::Current();
        auto* wc = hero ? hero->GetWeaponController() : nullptr;
        engine::GameObject* target = engine::GameObject::Find(std::string(kDummyName) + "1");
        if (!wc || !target || engine::Time::TimeSinceLevelLoad() < 0.5) return;
        if (!chosen_) {
            // A refill first, as an ammunition pickup gives one, so every run has rounds to fire.
            if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(Game::Weapons::AmmoTypes::NATO556mm);
            wc->ChooseSlot(5);
            chosen_ = true;
        }
        const engine::Vec3 aim = target->transform().Position() + engine::Vec3(0.f, 1.1f, 0.f);
        LookAt(aim);
        autoplay::Button("Aim", true);
        autoplay::Button("Fire", OnTarget(aim, 8.f));
    }

private:
    bool chosen_ = false;
};

void BuildWeaponsDemo(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    PlacePlayerManagers(scene, true);
    PlaceCameraFramework(scene);
    auto* ground = engine::CreatePrimitive(engine::PrimitiveType::Box, "Ground", nullptr,
                                           engine::Material::Create({0.55f, 0.58f, 0.5f}));
    ground->SetLayer(engine::PhysicsLayer::Terrain);
    ground->transform().SetPosition({0.f, -0.5f, 0.f});
    ground->transform().SetLocalScale({80.f, 1.f, 80.f});
    ground->AddComponent<engine::BoxCollider>(engine::Vec3{1.f, 1.f, 1.f});
    engine::GameObject* hero = hero::BuildHero({0.f, 0.05f, 0.f}, 0.f);
    PlaceViewAndSun({0.f, 3.f, -6.f}, {0.f, 1.f, 6.f});
    PlaceCombat(scene, hero);
    engine::GameObject::Create("WeaponsDemoDriver")->AddComponent<WeaponsDemoDriver>();
}

}  // namespace

void RegisterWeaponsDemoScene() { engine::SceneManager::Register(kWeaponsDemoScene, BuildWeaponsDemo); }

}  // namespace content::combat
