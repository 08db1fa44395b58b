/*
 * Schedules the destruction once, with a delay in whole seconds.
 */
#include "core/DestroyMe.h"

#include "engine/scene/World.h"

void DestroyMe::Start() { engine::World::Get().Destroy(&gameObject(), DestroyTime); }
