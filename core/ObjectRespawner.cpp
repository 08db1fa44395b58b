/*
 * Switching on takes an object from the pool when none is held and the respawn moment has passed,
 * then places and activates whichever object is held. A callback registered with the pool runs as
 * that object goes back and decides whether it was lost or merely put away. Only a loss moves the
 * respawn moment forward, so the callback's verdict steers the next switch-on.
 */
#include "core/ObjectRespawner.h"

#include "combat/BaseNPC.h"
#include "combat/EntityManager.h"
#include "combat/SmartHumanoidController.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "missions/CollectionPickUpsManager.h"
#include "missions/CollectionPickup.h"
#include "missions/PickUp.h"
#include "missions/PickUpManager.h"
#include "player/HitEntity.h"

using Game::Enemy::BaseNPC;

void ObjectRespawner::OnEnable() { SwitchOn(); }

void ObjectRespawner::SwitchOn() {
    engine::GameObject* prefab = ObjectPrefab.Get();
    // First switch-on only: on later ones the first child, if there is one, is no longer the
    // preview and must stay.
    if (!awaked_) {
        awaked_ = true;
        if (!prefab) return;
        // The first child is an editing preview of the spawned object.
        if (transform().ChildCount() > 0) {
            engine::Transform* preview = transform().GetChild(0);
            preview->SetParent(nullptr, true);
            engine::World::Get().Destroy(&preview->gameObject());
        }
        // A collectible template overrides the ObjectType that was set, so the checks below treat
        // it as one.
        if (prefab->GetComponentInChildren<Game::PickUps::CollectionPickup>(true)) {
            ObjectType = RespawnedObjectType::CollectionItem;
            if (DebugVal) engine::Log::Info("isTaken = {}", isTaken_);
        }
    }
    if (!prefab) return;

    // The time starts at 0, so the first switch-on spawns. After a kill at 100 with RespawnTime 60
    // it is 160: switching on at 130 takes nothing, at 160 it does.
    if (!controlledObject_ && engine::Time::Now() >= lostControlTime_) {
        // Leaves the whole method, so a taken collectible is not reported to the collections
        // manager either.
        if (ObjectType == RespawnedObjectType::CollectionItem && isTaken_) return;
        PoolManager* pool = PoolManager::Instance();
        engine::GameObject* go = pool->GetFromPool(prefab, transform().Position(), transform().Rotation());
        if (go) {
            controlledObject_ = go;
            controlledType_ = ObjectType;
            if (ObjectType == RespawnedObjectType::Entity) {
                controlledEntity_ = go->GetComponentInChildren<Game::Character::HitEntity>(true);
                SetUpCharacter(*go);
            } else {
                controlledPickup_ = go->GetComponentInChildren<Game::PickUps::PickUp>(true);
            }
            // The pool keeps the callback until the object goes back, which may be after this
            // respawner is destroyed, so it holds a weak reference. The raw `this` below only
            // serves to compare callbacks.
            engine::Weak<ObjectRespawner> self = this;
            pool->AddBeforeReturnEvent(go, PoolEventProcessor::PoolEvent(this, "ObjectReturned", [self](engine::GameObject*) {
                if (ObjectRespawner* r = self.Get()) r->OnObjectReturned();
            }));
        }
    }

    // Also reached with an object kept from an earlier switch-on, which is then shown again
    // without a new take.
    if (engine::GameObject* go = controlledObject_.Get()) {
        // Beside the spawn point, not below it.
        go->transform().SetParent(transform().Parent(), true);
        go->SetActive(true);
    }
    // The object passed is null while the respawn wait is still running.
    if (ObjectType == RespawnedObjectType::CollectionItem)
        if (auto* collections = Game::GlobalComponent::CollectionPickUpsManager::Instance())
            collections->OnPickupCreate(this, controlledObject_.Get());
    if (DebugVal) {
        engine::Log::Info("controlledObject = {}", controlledObject_ ? controlledObject_->Name() : "null");
        engine::Log::Info("respawner = {}", gameObject().Name());
    }
}

void ObjectRespawner::SetUpCharacter(engine::GameObject& go) {
    auto* npc = go.GetComponent<BaseNPC>();
    if (!npc) return;
    npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
    Game::Enemy::BaseControllerNPC* controller =
        npc->ChangeController(SpawnGuardNpc ? BaseNPC::NPCControllerType::Smart : BaseNPC::NPCControllerType::Simple);
    // The link for Simple may itself be a fighting behaviour.
    if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(controller)) {
        if (!SpawnGuardNpc) smart->InitBackToDummyLogic();
        // A guard is a maniac even with SpawnManiacNpc off. The flag is written on every spawn
        // because a pooled copy may still carry the value from its last use.
        smart->IsManiac = SpawnManiacNpc || SpawnGuardNpc;
    }
}

void ObjectRespawner::OnObjectReturned() {
    bool lost = false;
    if (controlledType_ == RespawnedObjectType::Entity) {
        lost = Game::Character::Extras::EntityManager::Instance()->EntityWasKilled(controlledEntity_.Get());
    } else if (auto* pickups = Game::PickUps::PickUpManager::Instance()) {
        lost = pickups->PickupWasTaked(controlledPickup_.Get());
    }
    // An object that was merely put away leaves the time alone, so the next switch-on may replace
    // it at once.
    if (lost) lostControlTime_ = engine::Time::Now() + RespawnTime;
    // The pool may hand the same object to another user next, so no reference to it may remain
    // here.
    controlledObject_.Reset();
    controlledEntity_.Reset();
    controlledPickup_.Reset();
    controlledType_ = RespawnedObjectType::None;
}
