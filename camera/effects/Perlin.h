#pragma once
// Classic 2D gradient noise on a 256-cell lattice that wraps around. The tables are drawn from a
// random source when the object is made (the shared seedable one unless a source is given).
#include <array>
#include <functional>

namespace Game::Character::Effects {

class Perlin {
public:
    // An integer in [0, max).
    using RandomSource = std::function<int(int max)>;

    Perlin();
    explicit Perlin(const RandomSource& random);

    // Noise at (x, y), in about -0.7..0.7; 0 at every lattice point.
    float Noise(float x, float y) const;

private:
    static constexpr int B = 256;
    static constexpr int kSize = B + B + 2;

    void Build(const RandomSource& random);

    std::array<int, kSize> p{};
    std::array<float, kSize> g1{};
    std::array<std::array<float, 2>, kSize> g2{};
    std::array<std::array<float, 3>, kSize> g3{};
};

}  // namespace Game::Character::Effects
