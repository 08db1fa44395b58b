#pragma once
// A weighted list of templates: the pedestrians of an area, the seated drivers of a car model.
// Weights become percentages with two decimals; lists blend by sum or by distance.
#include "engine/scene/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Traffic {

class PrefabDistribution {
public:
    struct Chance {
        engine::Weak<engine::GameObject> Prefab;
        float Percent = 0.f;
    };

    std::vector<Chance> Chances;

    // Rescales the weights to percentages rounded to two decimals (half to even). A list whose
    // weights add up to 0 or less is left as it is.
    PrefabDistribution& Normalize();
    // The sum of the lists, templates in the order they first appear, normalised.
    static PrefabDistribution AverageDistribution(const std::vector<const PrefabDistribution*>& distributions);
    // Each list normalised and weighted by (1/d) / sum(1/d); blended weights under 0.1 vanish.
    static PrefabDistribution AverageDistanceDistribution(
        const std::vector<std::pair<const PrefabDistribution*, float>>& distributionToDistance);
    // r in [0, total]: the first chance with r < running sum + weight, else the last. None for an
    // empty list.
    engine::GameObject* GetRandomPrefab() const;
    // The same choice for a given r (tests).
    engine::GameObject* PrefabAt(float r) const;
    float Total() const;
    std::string GetStatusForLog() const;
};

}  // namespace Game::Traffic
