/*
 * Produces repeatable 2D gradient noise from tables drawn at construction. Build fills unit
 * gradients and a shuffled index table; Noise hashes the four corners of a cell through that table
 * and blends their gradient contributions.
 */
#include "camera/effects/Perlin.h"

#include "engine/core/Random.h"

#include <cmath>

namespace Game::Character::Effects {

namespace {

// A multiple of the 256-cell period (16 * 256), so the shift leaves the wrapped cell unchanged.
constexpr float kOffset = 4096;

// Its slope is zero at 0 and 1, so neighbouring cells join without a visible kink.
float SCurve(float t) { return t * t * (3 - 2 * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

}  // namespace

Perlin::Perlin() : Perlin([](int max) { return engine::Random::Range(0, max); }) {}

Perlin::Perlin(const RandomSource& random) { Build(random); }

void Perlin::Build(const RandomSource& random) {
    // Maps a draw of 0 to 511 onto -1 up to 255/256.
    auto component = [&] { return static_cast<float>(random(B + B) - B) / B; };
    for (int i = 0; i < B; ++i) {
        p[i] = i;
        g1[i] = component();
        // A zero vector cannot be normalised; draw again so no lattice cell yields NaN.
        float len2 = 0;
        do {
            g2[i] = {component(), component()};
            len2 = g2[i][0] * g2[i][0] + g2[i][1] * g2[i][1];
        } while (len2 <= 0);
        float len = std::sqrt(len2);
        g2[i][0] /= len;
        g2[i][1] /= len;
        float len3 = 0;
        do {
            g3[i] = {component(), component(), component()};
            len3 = g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2];
        } while (len3 <= 0);
        len = std::sqrt(len3);
        for (float& c : g3[i]) c /= len;
    }
    // Entries are only swapped, so p stays a permutation of 0 to 255.
    for (int i = B - 1; i > 0; --i) {
        int j = random(B);
        std::swap(p[i], p[j]);
    }
    // Repeats the start of the tables past index B, so that a sum such as p[bx0] + by0, at most
    // 510, needs no wrapping.
    for (int i = 0; i < B + 2; ++i) {
        p[B + i] = p[i];
        g1[B + i] = g1[i];
        g2[B + i] = g2[i];
        g3[B + i] = g3[i];
    }
}

float Perlin::Noise(float x, float y) const {
    auto setup = [](float v, int& b0, int& b1, float& r0, float& r1) {
        float t = v + kOffset;
        int it = static_cast<int>(std::floor(t));
        // The mask wraps the cell index. For v = -0.25, t is 4095.75, which gives b0 = 255, b1 =
        // 0, r0 = 0.75 and r1 = -0.25.
        b0 = it & (B - 1);
        b1 = (b0 + 1) & (B - 1);
        r0 = t - static_cast<float>(it);
        r1 = r0 - 1;
    };
    int bx0, bx1, by0, by1;
    float rx0, rx1, ry0, ry1;
    setup(x, bx0, bx1, rx0, rx1);
    setup(y, by0, by1, ry0, ry1);
    int i = p[bx0];
    int j = p[bx1];
    int b00 = p[i + by0];
    int b10 = p[j + by0];
    int b01 = p[i + by1];
    int b11 = p[j + by1];
    float sx = SCurve(rx0);
    float sy = SCurve(ry0);
    // Dot product of a corner's gradient with the offset from that corner; at a lattice point the
    // offset is zero and so is the noise.
    float u = rx0 * g2[b00][0] + ry0 * g2[b00][1];
    float v = rx1 * g2[b10][0] + ry0 * g2[b10][1];
    float a = Lerp(sx, u, v);
    u = rx0 * g2[b01][0] + ry1 * g2[b01][1];
    v = rx1 * g2[b11][0] + ry1 * g2[b11][1];
    float b = Lerp(sx, u, v);
    return Lerp(sy, a, b);
}

}  // namespace Game::Character::Effects
