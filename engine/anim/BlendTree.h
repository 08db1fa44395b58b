#pragma once
// A state's motion blended from several clips by one or two float parameters. Children play in
// step: they share the state's normalised time, and the state lasts the weighted mean length.
//
//   BlendTree::Simple1D("Forward").Add(0, idle).Add(0.5f, walk).Add(1, run)
//   BlendTree::Freeform2D("Turn", "Forward").Add({0, 0}, idle).Add({0, 1}, run).Add({1, 0}, turnRight)
#include "engine/anim/AnimationClip.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class BlendTree {
public:
    enum class Type { Simple1D, Freeform2D };
    struct Child {
        std::shared_ptr<const AnimationClip> clip;
        Vec2 position{0.f};  // x is the threshold of a 1D tree
    };

    static BlendTree Simple1D(std::string parameter);
    static BlendTree Freeform2D(std::string parameterX, std::string parameterY);

    BlendTree& Add(float threshold, std::shared_ptr<const AnimationClip> clip);
    BlendTree& Add(const Vec2& position, std::shared_ptr<const AnimationClip> clip);

    // Weights of the children for the parameter values; they sum to 1 (empty tree: none).
    // 1D: linear between the two neighbouring thresholds, clamped at the ends.
    // 2D: gradient-band interpolation over the children's positions (Cartesian).
    void Weights(float x, float y, std::vector<float>& out) const;

    Type type = Type::Simple1D;
    std::string parameterX, parameterY;
    std::vector<Child> children;

private:
    // The 2D bands between each child and the others (the vector to the other and its squared
    // length, nearest first), worked out for the positions they hold; a copy works them out anew.
    struct Bands {
        Bands() = default;
        Bands(const Bands&) {}
        Bands& operator=(const Bands&) {
            positions.clear();
            return *this;
        }
        struct Band {
            Vec2 d;
            float len2;
        };
        std::vector<Vec2> positions;
        std::vector<Band> bands;
        std::vector<uint32_t> first;  // per child, its first band; one more at the end
    };
    mutable Bands bands_;
    const Bands& FreeformBands() const;
};

}  // namespace engine
