/*
 * Runs the surface check on each physics step, then updates the player's drowning flag while in a
 * vehicle and passes the water height to the underwater fog while above or in water.
 */
#include "player/PlayerSurfaceSensor.h"

#include "core/UnderwaterEffect.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

namespace Game::Character {

void PlayerSurfaceSensor::Awake() {
    SurfaceSensor::Awake();
    underwaterEffect = UnderwaterEffect::Instance();
}

void PlayerSurfaceSensor::Init() {
    if (!player.Get()) player = GetComponent<Player>();
    // Looked up at set-up only: the fog is placed with the scene.
    if (!underwaterEffect.Get()) underwaterEffect = UnderwaterEffect::Instance();
    SurfaceSensor::Init();
}

void PlayerSurfaceSensor::FixedUpdate() {
    CheckSurface();
    Player* p = player.Get();
    // On foot the flag is left untouched here.
    if (p && p->IsInVehicle()) p->IsDrowning = p->CheckDrowning();
    if (UnderwaterEffect* fog = underwaterEffect.Get())
        if (AboveWater() || InWater()) fog->SetDepth(waterHeight);
}

}  // namespace Game::Character
