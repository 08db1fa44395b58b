#pragma once
// Hybrid multifractal noise over Perlin noise: smooth, low-frequency wobble with finer detail
// layered on top.
#include "camera/effects/Perlin.h"

#include <memory>
#include <vector>

namespace Game::Character::Effects {

class FractalNoise {
public:
    // inH sets every octave's weight to lacunarity^-inH; inOctaves may have a fractional part.
    FractalNoise(float inH, float inLacunarity, float inOctaves);
    FractalNoise(float inH, float inLacunarity, float inOctaves, std::shared_ptr<Perlin> noise);

    float HybridMultifractal(float x, float y, float offset) const;

private:
    std::vector<float> m_Exponent;
    int m_IntOctaves;
    float m_Lacunarity;
    std::shared_ptr<Perlin> m_Noise;
    float m_Octaves;
};

}  // namespace Game::Character::Effects
