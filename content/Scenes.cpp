#include "content/Scenes.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/traffic/TrafficPlacement.h"
#include "content/combat/CombatPlacement.h"
#include "content/nav/NavPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "content/CameraPlacement.h"
#include "content/CorePlacement.h"
#include "content/PlayerPlacement.h"
#include "content/ProfileResetMenu.h"
#include "content/ProgressHud.h"
#include "content/people/ComboMeter.h"
#include "engine/scene/GameObject.h"
#include "content/RenderDemoScene.h"
#include "content/SaveMigrationPlacement.h"

#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(kMenuScene, BuildMenuScene);
    engine::SceneManager::Register(kGameScene, BuildGameScene);
    engine::SceneManager::Register(kPerformanceScene, BuildPerformanceScene);
}

void BuildMenuScene(engine::Scene& scene) {
    PlaceCoreManagers(scene, false);
    PlacePlayerManagers(scene, false);
    PlaceSaveMigration(scene);
#ifdef HEROCITY_DEV_BUILD
    // One click wipes the whole profile with no confirmation: developers only, until the menu's
    // yes/no dialog can guard it.
    PlaceProfileResetMenu(scene);
#endif
}

void BuildGameScene(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    PlacePlayerManagers(scene, true);
    PlaceProgressHud(scene);
    PlaceComboMeter();
    PlaceCameraFramework(scene);
    engine::GameObject* city = city::BuildCity(scene, city::kDefaultCitySeed);
    traffic::PlaceTraffic(scene, city);
    PlaceStash(city);
    nav::PlaceNavMesh(city);
    engine::GameObject* hero = hero::PlaceHero(city);
    PlaceViewAndSun();
    combat::PlaceCombat(scene, hero);
}

void BuildPerformanceScene(engine::Scene& scene) { PlaceCoreManagers(scene, false); }

}  // namespace content
