/*
 * Picks templates at random by weight and blends several weighted lists into one. The blends merge
 * entries that share a template and finish with Normalize, and the distance blend builds weighted
 * copies that it feeds to the plain one. The random choice walks the running sum of the weights,
 * so it works on raw weights as well as percentages.
 */
#include "vehicles/PrefabDistribution.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <fmt/format.h>

namespace Game::Traffic {

namespace {

// Two decimals, half to even at the second.
float RoundPercent(double v) { return static_cast<float>(std::nearbyint(v * 100.0) / 100.0); }

}  // namespace

float PrefabDistribution::Total() const {
    double total = 0.0;
    for (const Chance& c : Chances) total += c.Percent;
    return static_cast<float>(total);
}

PrefabDistribution& PrefabDistribution::Normalize() {
    double total = 0.0;
    for (const Chance& c : Chances) total += c.Percent;
    // Written as a negation so that a NaN total also leaves the list alone.
    if (!(total > 0.0)) return *this;
    // Rounding can miss 100: three equal weights become 33.33 each, 99.99 together.
    // GetRandomPrefab therefore draws up to Total(), not 100.
    for (Chance& c : Chances) c.Percent = RoundPercent(100.0 * c.Percent / total);
    return *this;
}

PrefabDistribution PrefabDistribution::AverageDistribution(const std::vector<const PrefabDistribution*>& lists) {
    PrefabDistribution out;
    for (const PrefabDistribution* d : lists) {
        if (!d) continue;
        for (const Chance& c : d->Chances) {
            Chance* same = nullptr;
            // Templates match by the object they point at, so entries whose object is gone merge
            // into one.
            for (Chance& o : out.Chances)
                if (o.Prefab.Get() == c.Prefab.Get()) {
                    same = &o;
                    break;
                }
            if (same) {
                same->Percent += c.Percent;
            } else {
                out.Chances.push_back(c);
            }
        }
    }
    out.Normalize();
    return out;
}

PrefabDistribution PrefabDistribution::AverageDistanceDistribution(
    const std::vector<std::pair<const PrefabDistribution*, float>>& lists) {
    // Nearer lists weigh more: distances 10 and 30 give shares of 0.75 and 0.25.
    double a = 0.0;
    for (const auto& [d, dist] : lists)
        if (d && dist > 0.f) a += 1.0 / dist;
    std::vector<PrefabDistribution> copies;
    copies.reserve(lists.size());
    for (const auto& [d, dist] : lists) {
        if (!d || !(dist > 0.f)) continue;
        PrefabDistribution copy = *d;
        copy.Normalize();
        for (Chance& c : copy.Chances) {
            const double w = (1.0 / dist) * (1.0 / a) * c.Percent;
            // The cut applies per list, before merging, so two shares of 0.06 for one template
            // both become 0. The entry itself stays in the list.
            c.Percent = w < 0.1 ? 0.f : static_cast<float>(w);
        }
        copies.push_back(std::move(copy));
    }
    // Pointers are taken once copies has stopped growing, so none is left dangling.
    std::vector<const PrefabDistribution*> ptrs;
    for (const PrefabDistribution& c : copies) ptrs.push_back(&c);
    PrefabDistribution out = AverageDistribution(ptrs);
    out.Normalize();
    return out;
}

engine::GameObject* PrefabDistribution::PrefabAt(float r) const {
    if (Chances.empty()) return nullptr;
    float sum = 0.f;
    for (const Chance& c : Chances) {
        // With weights 30 and 70, r = 30 already picks the second entry; a weight of 0 cannot be
        // picked here.
        if (r < sum + c.Percent) return c.Prefab.Get();
        sum += c.Percent;
    }
    // Reached when r equals the total.
    return Chances.back().Prefab.Get();
}

engine::GameObject* PrefabDistribution::GetRandomPrefab() const {
    if (Chances.empty()) return nullptr;
    return PrefabAt(engine::Random::Range(0.f, Total()));
}

std::string PrefabDistribution::GetStatusForLog() const {
    std::string out;
    for (const Chance& c : Chances) {
        const engine::GameObject* go = c.Prefab.Get();
        out += fmt::format("{0}% - {1}\n", c.Percent, go ? go->Name() : std::string("None"));
    }
    return out;
}

}  // namespace Game::Traffic
