#pragma once
// A spawn point: each time it is switched on it makes sure its one pooled object (a character, a
// pickup or a collectible) exists, unless the last one was killed or taken less than RespawnTime
// seconds ago. Spawn points are stashed by sector, so a sector coming into view brings its
// characters and pickups back.
#include "core/RespawnedObjectType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Character {
class HitEntity;
}
namespace Game::PickUps {
class PickUp;
}

class ObjectRespawner : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> ObjectPrefab;
    RespawnedObjectType ObjectType = RespawnedObjectType::Entity;
    float RespawnTime = 60.f;
    bool SpawnGuardNpc = false;
    bool SpawnManiacNpc = false;
    bool DebugVal = false;

    void OnEnable() override;

    void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }
    void SetIsTaken(bool taken) { isTaken_ = taken; }
    bool IsTaken() const { return isTaken_; }

    engine::GameObject* ControlledObject() const { return controlledObject_.Get(); }
    double LostControlTime() const { return lostControlTime_; }

protected:
    // The switch-on steps; run at each enable, and at once by a template change.
    void SwitchOn();

    engine::Weak<engine::GameObject> controlledObject_;
    // The kind the live object was spawned as; a later template change must not re-judge it.
    RespawnedObjectType controlledType_ = RespawnedObjectType::None;
    engine::Weak<Game::Character::HitEntity> controlledEntity_;
    engine::Weak<Game::PickUps::PickUp> controlledPickup_;
    double lostControlTime_ = 0;

private:
    void SetUpCharacter(engine::GameObject& go);
    void OnObjectReturned();

    bool isTaken_ = false;
    bool awaked_ = false;
};
