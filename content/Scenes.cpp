/*
 * Ties scene names to builder functions and fills each scene when its builder is called. Every
 * builder first notes its scene with the shell and then places what the scene needs, managers
 * before the things built on them. The game scene is the long one: the city and hero objects made
 * along the way are passed on to the later placement calls.
 */
#include "content/Scenes.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/traffic/TrafficPlacement.h"
#include "content/combat/CombatPlacement.h"
#include "content/nav/NavPlacement.h"
#include "content/abilities/AbilitiesPlacement.h"
#include "content/hero/CheatPanel.h"
#include "content/hero/DeathPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "content/hero/PlayerManagerPlacement.h"
#include "content/CameraPlacement.h"
#include "content/CorePlacement.h"
#include "content/PlayerPlacement.h"
#include "content/ProfileResetMenu.h"
#include "content/ProgressHud.h"
#include "content/people/ComboMeter.h"
#include "content/people/PeopleContent.h"
#include "engine/scene/GameObject.h"
#include "content/RenderDemoScene.h"
#include "content/SaveMigrationPlacement.h"
#include "content/shell/ShellScenes.h"
#include "content/vehicles/VehiclePlacement.h"
#include "content/vehicles/VehicleViews.h"

#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(shell::kGateScene, BuildGateScene);
    engine::SceneManager::Register(kMenuScene, BuildMenuScene);
    engine::SceneManager::Register(kGameScene, BuildGameScene);
    engine::SceneManager::Register(kPerformanceScene, BuildPerformanceScene);
    vehicles::RegisterVehicleViewScenes();
}

// Places the privacy gate alone: unlike the other builders here, it sets up no core managers.
void BuildGateScene(engine::Scene& scene) {
    shell::NoteSceneBuilt(shell::kGateScene);
    shell::PlacePrivacyGate(scene);
}

void BuildMenuScene(engine::Scene& scene) {
    shell::NoteSceneBuilt(kMenuScene);
    PlaceCoreManagers(scene, false);
    PlacePlayerManagers(scene, false);
    PlaceSaveMigration(scene);
#ifdef HEROCITY_DEV_BUILD
    // One click wipes the whole profile with no confirmation: developers only, until the menu's
    // yes/no dialog can guard it.
    PlaceProfileResetMenu(scene);
#endif
    shell::PlaceMainMenu(scene);
}

// The order matters. The progress HUD needs its managers in place, traffic, stash, people,
// navigation, the hero and respawning all take the city object, and abilities and combat take the
// hero. A new step belongs below whatever it receives or looks up.
void BuildGameScene(engine::Scene& scene) {
    shell::NoteSceneBuilt(kGameScene);
    PlaceCoreManagers(scene, true);
    PlacePlayerManagers(scene, true);
    PlaceProgressHud(scene);
    PlaceComboMeter();
    PlaceCameraFramework(scene);
    // The seed is a constant, so every build of this scene starts the city from the same value.
    engine::GameObject* city = city::BuildCity(scene, city::kDefaultCitySeed);
    traffic::PlaceTraffic(scene, city);
    PlaceStash(city);
    people::PlacePeople(city);
    nav::PlaceNavMesh(city);
    engine::GameObject* hero = hero::PlaceHero(city);
    hero::PlacePlayerManager();
    hero::PlaceDeathAndRespawn(city);
    hero::PlaceCheatPanel();
    abilities::PlaceAbilities(hero);
    // Uses the default view: the eye at {0, 40, -60}, looking at the origin.
    PlaceViewAndSun();
    combat::PlaceCombat(scene, hero);
    shell::PlaceGameHud(scene);
    vehicles::PlaceVehicles(scene);
}

// Core managers only; the player managers that the menu and the game place are left out here.
void BuildPerformanceScene(engine::Scene& scene) {
    shell::NoteSceneBuilt(kPerformanceScene);
    PlaceCoreManagers(scene, false);
    shell::PlacePerformanceTest(scene);
}

}  // namespace content
