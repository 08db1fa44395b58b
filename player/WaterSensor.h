#pragma once
// Water from trigger volumes on the "Water" layer: how many the body overlaps and the surface
// height of the one entered last (the trigger object sits at the surface).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

namespace Game::Character {

struct SurfaceStatePack {
    bool AboveGround = false;
    bool AboveWater = false;
    bool InWater = false;
};

class WaterSensor : public engine::Behaviour {
public:
    static constexpr float defaultSurfaceHeight = -1000.f;
    static inline int WaterLayerNumber = -1;

    bool DebugLog = false;

    WaterSensor();
    void Awake() override;
    void Start() override { gameIsStarted = true; }
    void FixedUpdate() override { CheckSurface(); }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Re-evaluates at once.
    virtual void Init() { CheckSurface(); }
    // Forgets every trigger (a respawn).
    virtual void Reset();
    virtual void CheckSurface();
    void CheckWaterTriggers() {}

    bool InWater() const { return currSurfaceStatePack.InWater; }
    bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
    float CurrWaterSurfaceHeight() const { return waterHeight; }
    int WaterTriggersCount() const { return waterTriggersCount; }

protected:
    engine::Weak<engine::Collider> sensorCollider;
    float waterHeight = defaultSurfaceHeight;
    SurfaceStatePack currSurfaceStatePack;
    int waterTriggersCount = 0;
    engine::Weak<engine::Collider> lastEnteredTrigger;
    bool gameIsStarted = false;
};

}  // namespace Game::Character
