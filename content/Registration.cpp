/*
 * Wires the game into the engine at start-up: autoplay hooks first, then physics layers, core
 * systems and serializable types, then the scenes and the content of the subsystems. The static
 * flag in RegisterAll makes the whole sequence run once per process. FirstScene hands back the
 * gate's name, which RegisterScenes ties to its builder, so a scene can be opened by that name
 * only after RegisterAll.
 */
#include "content/Registration.h"

#include "content/Autoplay.h"
#include "content/abilities/AbilitiesPlacement.h"
#include "engine/app/Runner.h"

#include "camera/CameraRegistration.h"

#include "content/MannequinDemo.h"
#include "content/RenderDemoScene.h"
#include "content/Scenes.h"
#include "content/UiDemoScene.h"
#include "content/city/CityBuilder.h"
#include "content/nav/NavPlacement.h"
#include "content/people/PeopleContent.h"
#include "content/traffic/TrafficPlacement.h"
#include "content/combat/CombatRegistration.h"
#include "content/hero/HeroRegistration.h"
#include "content/shell/ShellScenes.h"
#include "content/vehicles/VehicleContent.h"
#include "core/CoreRegistration.h"
#include "core/SerializableTypes.h"
#include "engine/physics/PhysicsLayers.h"
#include "vehicles/TrafficRegistration.h"

namespace content {

void RegisterAll() {
    // Set before the work starts, so even a call made from inside a registration function returns
    // at once. Without it a second call would add the frame hook and the summary line again.
    static bool done = false;
    if (done) return;
    done = true;
    engine::Runner::AddFrameHook(AutoplayFrame);
    engine::Runner::AddSummaryLine(ViewSummary);
    AddCameraFlightLeg();
    // One registration function per subsystem, in the order of the frame's dependencies.
    engine::RegisterPhysicsLayers();
    RegisterCore();
    core::RegisterSerializableTypes();
    Game::Character::RegisterCamera();
    RegisterScenes();
    RegisterRenderDemoScene();
    RegisterUiDemoScene();
    city::RegisterCityScenes();
    traffic::RegisterTrafficContent();
    RegisterMannequinContent();
    Game::Traffic::RegisterTraffic();
    combat::RegisterCombat();
    people::RegisterPeople();
    nav::RegisterNavigation();
    hero::RegisterHero();
    abilities::RegisterAbilities();
    shell::RegisterShell();
    vehicles::RegisterVehicleContent();
}

// The privacy gate, then the menu.
std::string FirstScene() { return shell::kGateScene; }

}  // namespace content
