/*
 * Collects keys, events and root motion in a clip held by the builder, then makes a finished clip
 * from a copy of it. Sorting, closing of loops and constant root motion all wait for Build,
 * because they depend on the final length and wrap mode. The chained calls can therefore come in
 * any order, and Build can be called again after more keys are added.
 */
#include "engine/anim/ClipBuilder.h"

#include <algorithm>

namespace engine {

namespace {
template <typename T>
void SortAndClose(std::vector<Keyframe<T>>& keys, float length, bool loop) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    // In a looping clip of length 1 with keys at 0 and 0.5, the first key's value is repeated at
    // 1. A last key at or beyond the length is left as it is.
    if (loop && !keys.empty() && keys.back().time < length) {
        Keyframe<T> closing = keys.front();
        closing.time = length;
        keys.push_back(closing);
    }
}
}  // namespace

ClipBuilder::ClipBuilder(std::string name) {
    clip_.name = std::move(name);
}

ClipBuilder& ClipBuilder::Length(double seconds) {
    // Zero and negative lengths are raised to 0.0001 seconds, so the length stays positive.
    clip_.length = std::max(1e-4f, static_cast<float>(seconds));
    return *this;
}

ClipBuilder& ClipBuilder::Loop() {
    return Wrap(AnimationWrapMode::Loop);
}

ClipBuilder& ClipBuilder::Wrap(AnimationWrapMode mode) {
    clip_.wrapMode = mode;
    return *this;
}

BoneTrack& ClipBuilder::Track(const std::string& bone) {
    // Rotation and position keys of one bone must meet in a single track, so an existing one is
    // looked up first.
    for (auto& t : clip_.tracks)
        if (t.bone == bone) return t;
    BoneTrack& t = clip_.tracks.emplace_back();
    t.bone = bone;
    return t;
}

ClipBuilder& ClipBuilder::Key(double seconds, const std::string& bone, const Quat& rotation) {
    Track(bone).rotation.push_back({static_cast<float>(seconds), rotation});
    return *this;
}

ClipBuilder& ClipBuilder::Pose(double seconds,
                               std::initializer_list<std::pair<std::string, Quat>> rotations) {
    for (const auto& [bone, q] : rotations) Key(seconds, bone, q);
    return *this;
}

ClipBuilder& ClipBuilder::KeyPosition(double seconds, const std::string& bone, const Vec3& position) {
    Track(bone).position.push_back({static_cast<float>(seconds), position});
    return *this;
}

ClipBuilder& ClipBuilder::RootMotion(const Vec3& velocity, float yawDegreesPerSecond) {
    // Only recorded here: the distance covered depends on the length, which may still change.
    rootVelocity_ = true;
    velocity_ = velocity;
    yawRate_ = yawDegreesPerSecond;
    return *this;
}

ClipBuilder& ClipBuilder::RootKey(double seconds, const Vec3& displacement, float yawDegrees) {
    clip_.rootPosition.push_back({static_cast<float>(seconds), displacement});
    clip_.rootYaw.push_back({static_cast<float>(seconds), yawDegrees});
    return *this;
}

ClipBuilder& ClipBuilder::Event(double normalizedTime, const std::string& functionName, std::any parameter) {
    clip_.events.push_back({static_cast<float>(normalizedTime), functionName, std::move(parameter)});
    return *this;
}

std::shared_ptr<AnimationClip> ClipBuilder::Build() {
    AnimationClip c = clip_;
    bool loop = c.IsLooping();
    for (auto& t : c.tracks) {
        SortAndClose(t.rotation, c.length, loop);
        SortAndClose(t.position, c.length, loop);
    }
    if (rootVelocity_) {
        // Two keys describe constant motion: 1.6 m/s over 2 seconds ends at 3.2 m. They replace
        // whatever RootKey added.
        c.rootPosition = {{0.f, Vec3{0.f}}, {c.length, velocity_ * c.length}};
        c.rootYaw = {{0.f, 0.f}, {c.length, yawRate_ * c.length}};
    } else {
        // Root keys are displacements, not poses: a cycle does not close back to the start.
        SortAndClose(c.rootPosition, c.length, false);
        SortAndClose(c.rootYaw, c.length, false);
    }
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return std::make_shared<AnimationClip>(std::move(c));
}

}  // namespace engine
