#pragma once
// The neighbours the player subsystem reports to: the entity registry (registration and deaths),
// the hit-effect services and the mission hub (NPC killed, level reached). Each installs its
// callback when it is built; an empty slot does nothing, so the player side works without them.
#include "engine/math/Types.h"
#include "player/DamageType.h"

#include <functional>

namespace Game::Character {

class HitEntity;

struct PlayerServices {
    static inline std::function<void(HitEntity&)> Register;
    static inline std::function<void(HitEntity&)> OnDeath;
    static inline std::function<void(HitEntity& victim)> NpcKilled;
    static inline std::function<void(HitEffectType, const engine::Vec3& hitPos)> EmitHitEffect;
    static inline std::function<void(int level)> ReportLevel;

    static void Clear() {
        Register = nullptr;
        OnDeath = nullptr;
        NpcKilled = nullptr;
        EmitHitEffect = nullptr;
        ReportLevel = nullptr;
    }
};

}  // namespace Game::Character
