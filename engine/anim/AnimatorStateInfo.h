#pragma once
// What a layer reports about a playing state.
#include <memory>
#include <string_view>

namespace engine {

class AnimationClip;

struct AnimatorStateInfo {
    int fullPathHash = 0;   // "Layer.State"
    int shortNameHash = 0;  // "State"
    int tagHash = 0;
    // Unwrapped: the integer part counts the loops played.
    float normalizedTime = 0;
    float length = 0;  // seconds of one cycle at speed 1
    float speed = 1;
    float speedMultiplier = 1;  // the state's speed parameter (1 without one)
    bool loop = false;

    // True for the state's short name or its "Layer.State" path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 0;
};

}  // namespace engine
