#pragma once
// Base of every pickup: a pooled object that spins, leaves the world when its sector is switched
// off, and is taken by the player.
#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class Transform;
}

namespace Game::PickUps {

class PickUp : public engine::Behaviour, public IInitable {
public:
    static constexpr float SectorCheckPeriod = 2.f;

    // The object that spins (none: nothing spins).
    engine::Weak<engine::GameObject> RotateCenter;

    PickUp();
    void Update() override;
    void FixedUpdate() override;
    // Taken by the player's body or the player's vehicle touching it.
    void OnTriggerEnter(engine::Collider& other) override;
    // A pooled pickup starts each use untaken, so its spawn point is not misled by a former use.
    void Init() override;
    void DeInit() override {}

    // The kind's effect, then the base taking: booked as taken and back to the pool.
    virtual void TakePickUp();

protected:
    // Back to the pool; an object that is not pooled is destroyed.
    void LeaveWorld();

private:
    void SlowUpdate();
    SlowUpdateProc slowUpdateProc_;
};

}  // namespace Game::PickUps
