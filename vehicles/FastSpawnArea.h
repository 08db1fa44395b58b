#pragma once
// A trigger volume where transforming robot cars come faster: while the player stays inside, the
// time is stamped; the player counts as inside for 1 s after the last stamp. Shared by all areas.
#include "engine/scene/Behaviour.h"

class FastSpawnArea : public engine::Behaviour {
public:
    static constexpr float dt = 1.f;
    static inline double lastTimeTriggerStay = 0.0;

    bool DebugLog = false;

    void OnTriggerStay(engine::Collider& other) override;
    static bool PlayerInArea();
};
