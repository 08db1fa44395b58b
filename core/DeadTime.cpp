/*
 * Picks the object or its hierarchy root in Awake and schedules the delayed destruction.
 */
#include "core/DeadTime.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void DeadTime::Awake() {
    engine::GameObject* target = destroyRoot ? &transform().Root().gameObject() : &gameObject();
    engine::World::Get().Destroy(target, deadTime);
}
