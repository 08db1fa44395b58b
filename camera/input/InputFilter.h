#pragma once
// Weighted moving means of 2D and 3D samples: the newest N-1 of N kept samples averaged with
// weights 1, r, r^2, ... (newest first). A filter needs at least 2 samples.
#include "engine/math/Types.h"

#include <vector>

namespace Game::Character {

template <typename V>
class WeightedMeanFilter {
public:
    WeightedMeanFilter(int samplesNum, float coef)
        : samples(static_cast<size_t>(samplesNum < 2 ? 2 : samplesNum), V{0.f}),
          weightCoef(coef),
          numSamples(samplesNum < 2 ? 2 : samplesNum) {}

    // Shifts the samples (the oldest falls out), stores `sample` as the newest, recomputes the mean.
    void AddSample(const V& sample) {
        for (int k = numSamples - 1; k > 0; --k)
            samples[static_cast<size_t>(k)] = samples[static_cast<size_t>(k - 1)];
        samples[0] = sample;
        V sum{0.f};
        float weights = 0;
        float w = 1;
        for (int k = 0; k <= numSamples - 2; ++k) {
            sum += samples[static_cast<size_t>(k)] * w;
            weights += w;
            w *= weightCoef;
        }
        value = sum / weights;
    }
    const V& GetValue() const { return value; }

    V value{0.f};
    std::vector<V> samples;
    float weightCoef;
    int numSamples;
};

class InputFilter : public WeightedMeanFilter<engine::Vec2> {
public:
    using WeightedMeanFilter::WeightedMeanFilter;
};

class PositionFilter : public WeightedMeanFilter<engine::Vec3> {
public:
    using WeightedMeanFilter::WeightedMeanFilter;
    // Every sample = resetVal, then one more add, so the value is exactly resetVal.
    void Reset(const engine::Vec3& resetVal) {
        for (auto& s : samples) s = resetVal;
        AddSample(resetVal);
        value = resetVal;  // the weighted sum may round away from it
    }
};

}  // namespace Game::Character
