/*
 * Swaps the spawn template, returning the live object to the pool on request; a null prefab
 * changes nothing.
 */
#include "core/ControlableObjectRespawner.h"

#include "core/PoolManager.h"
#include "engine/scene/Time.h"

void ControlableObjectRespawner::SetNewObject(engine::GameObject* prefab, int type, bool returnCurrent) {
    if (!prefab) return;
    if (engine::GameObject* current = controlledObject_.Get(); current && returnCurrent)
        PoolManager::Instance()->ReturnToPool(current);
    ObjectPrefab = prefab;
    if (type != -1) ObjectType = static_cast<RespawnedObjectType>(type);
    // Dates the loss of control two respawn times back: at time 100 with RespawnTime 10 it becomes
    // 80.
    lostControlTime_ = engine::Time::Now() - 2.0 * RespawnTime;
    if (IsActiveAndEnabled()) SwitchOn();
}
