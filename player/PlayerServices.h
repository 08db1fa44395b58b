#pragma once
// The neighbours a hit entity reports to: the entity registry (registration and deaths), the
// hit-effect services and the mission hub's NPC-killed event. Each installs its callback when it
// is built; an empty slot does nothing, so hit entities work in scenes without them.
#include "engine/math/Types.h"
#include "player/DamageType.h"

#include <functional>

namespace Game::Character {

class HitEntity;

struct HitEntityServices {
    static inline std::function<void(HitEntity&)> Register;
    static inline std::function<void(HitEntity&)> OnDeath;
    static inline std::function<void(HitEntity& victim)> NpcKilled;
    static inline std::function<void(HitEffectType, const engine::Vec3& hitPos)> EmitHitEffect;

    static void Clear() {
        Register = nullptr;
        OnDeath = nullptr;
        NpcKilled = nullptr;
        EmitHitEffect = nullptr;
    }
};

}  // namespace Game::Character
