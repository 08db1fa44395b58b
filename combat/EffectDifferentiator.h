#pragma once
// On a special ragdoll: shows the effect of the power that felled the body (burning, wrapped in a
// web, lifted by balloons, held in a bubble; a takedown shows none). The spawning code sets the
// type from the killing damage and marks the use as real; when the ragdoll goes back the effects
// are put away, and a balloon or bubble leaves its parting effect in the world.
#include "player/DamageType.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

enum class RagdollType { Fire = 0, Net = 1, ballon = 2, Bubble = 3, Flank = 4 };

namespace Game::Weapons {

class EffectDifferentiator : public engine::Behaviour {
public:
    RagdollType type = RagdollType::Fire;
    // One per type, in the order of the types.
    std::vector<engine::Weak<engine::GameObject>> effects;
    std::vector<engine::Weak<engine::GameObject>> DisableEffects;
    engine::Vec3 BallonStartPos{0.f};
    engine::Vec3 BubbleStartPos{0.f};
    bool isActualSpawm = false;

    // The effect a killing hit of this damage type shows.
    static RagdollType TypeFor(Character::DamageType damageType);

    // The ragdoll is out for a real death (not a pool warm-up): its parting effects will play.
    void Spawned();
    void OnEnable() override;
    void OnDisable() override;

    // Bodies laid out by type in this run, for the summary.
    static int Shown(RagdollType t);
    static void ResetCounts();

private:
    void ShowOnly(int index);
};

}  // namespace Game::Weapons
