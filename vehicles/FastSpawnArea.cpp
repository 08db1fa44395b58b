/*
 * Stamps one time shared by all areas whenever an object tagged as the player stays in the volume,
 * and judges from its age whether the player is inside.
 */
#include "vehicles/FastSpawnArea.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void FastSpawnArea::OnTriggerStay(engine::Collider& other) {
    if (DebugLog) engine::Log::Info("{}", other.gameObject().Name());
    if (other.gameObject().Tag() != "Player") return;
    if (DebugLog) engine::Log::Info("Player in fast spawn area {}", gameObject().Name());
    lastTimeTriggerStay = engine::Time::Now();
}

bool FastSpawnArea::PlayerInArea() {
    // Zero means never stamped, so it cannot pass for a recent stamp while the clock is still
    // below dt.
    return lastTimeTriggerStay != 0.0 && engine::Time::Now() - lastTimeTriggerStay < dt;
}
