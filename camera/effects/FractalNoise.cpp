/*
 * Sums octaves of Perlin noise at rising frequency, letting the coarse octaves decide how strongly
 * the finer ones show.
 */
#include "camera/effects/FractalNoise.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::Effects {

FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves)
    : FractalNoise(inH, inLacunarity, inOctaves, std::make_shared<Perlin>()) {}

FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves, std::shared_ptr<Perlin> noise)
    : m_IntOctaves(std::max(0, static_cast<int>(inOctaves))),
      m_Lacunarity(inLacunarity),
      m_Noise(std::move(noise)),
      m_Octaves(inOctaves) {
    // One slot more than the whole octaves, for the fractional one; it also keeps index 0 valid
    // when there are none. With H 1.27 and lacunarity 2.04 every entry is about 0.40.
    m_Exponent.assign(static_cast<size_t>(m_IntOctaves) + 1, std::pow(inLacunarity, -inH));
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (m_Noise->Noise(x, y) + offset) * m_Exponent[0];
    float weight = result;
    x *= m_Lacunarity;
    y *= m_Lacunarity;
    size_t i = 1;
    for (; static_cast<int>(i) < m_IntOctaves; ++i) {
        // Capped at 1 so that strong signals cannot make the finer octaves grow without bound.
        weight = std::min(weight, 1.f);
        float signal = (m_Noise->Noise(x, y) + offset) * m_Exponent[i];
        result += weight * signal;
        weight *= signal;
        x *= m_Lacunarity;
        y *= m_Lacunarity;
    }
    // The fractional octave; with no whole octaves beyond the first the last weight serves.
    float remainder = m_Octaves - static_cast<float>(m_IntOctaves);
    // For 8.36 octaves the loop ends with i at 8, the last of nine entries, and this octave counts
    // by about 0.36.
    result += remainder * m_Noise->Noise(x, y) * m_Exponent[std::min(i, m_Exponent.size() - 1)];
    return result;
}

}  // namespace Game::Character::Effects
