#pragma once
// Authoring clips in code, one readable chain per clip:
//
//   auto walk = ClipBuilder("Walk").Length(1.0).Loop()
//                   .Key(0.0, "mixamorig:LeftUpLeg", math::Euler(-25, 0, 0))
//                   .Key(0.5, "mixamorig:LeftUpLeg", math::Euler(25, 0, 0))
//                   .KeyPosition(0.25, "mixamorig:Hips", {0, 0.95f, 0})
//                   .RootMotion({0, 0, 1.6f})          // metres per second in the body's frame
//                   .Event(0.5, "FootStep")
//                   .Build();
//
// Key times are clip seconds; event times are normalised (0..1). A looping clip whose last key
// is before its length wraps back to the first key's value, so a cycle needs no closing key.
#include "engine/anim/AnimationClip.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class ClipBuilder {
public:
    explicit ClipBuilder(std::string name);

    ClipBuilder& Length(double seconds);
    ClipBuilder& Loop();
    ClipBuilder& Wrap(AnimationWrapMode mode);

    // A local rotation key of a bone.
    ClipBuilder& Key(double seconds, const std::string& bone, const Quat& rotation);
    // Several bones keyed at one time: Pose(0.5, {{"mixamorig:LeftArm", Euler(..)}, ...}).
    ClipBuilder& Pose(double seconds, std::initializer_list<std::pair<std::string, Quat>> rotations);
    // A local position key of a bone.
    ClipBuilder& KeyPosition(double seconds, const std::string& bone, const Vec3& position);

    // Constant root motion over the clip: velocity in the body's frame (m/s) and a turn rate
    // (degrees per second, positive to the right).
    ClipBuilder& RootMotion(const Vec3& velocity, float yawDegreesPerSecond = 0);
    // A key of the root curve: displacement since the start and turn in degrees.
    ClipBuilder& RootKey(double seconds, const Vec3& displacement, float yawDegrees = 0);

    ClipBuilder& Event(double normalizedTime, const std::string& functionName, std::any parameter = {});

    std::shared_ptr<AnimationClip> Build();

private:
    BoneTrack& Track(const std::string& bone);
    AnimationClip clip_;
    bool rootVelocity_ = false;
    Vec3 velocity_{0.f};
    float yawRate_ = 0;
};

}  // namespace engine
