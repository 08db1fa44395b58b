/*
 * Start hands the object to the world with a delay.
 */
#include "core/DestroyObject.h"

#include "engine/scene/World.h"

void DestroyObject::Start() { engine::World::Get().Destroy(&gameObject(), time); }
