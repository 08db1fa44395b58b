#pragma once
// A clip: key poses of named bones over time, a root curve for root motion, events at normalised
// times, and how time wraps. Clips are shared, immutable assets once built (see ClipBuilder).
#include "engine/math/SlerpArc.h"
#include "engine/math/Types.h"

#include <any>
#include <string>
#include <vector>

namespace engine {

enum class AnimationWrapMode { Once, Loop, PingPong, ClampForever };

template <typename T>
struct Keyframe {
    float time;  // seconds into the clip
    T value;
};

// Local rotation and position keys of one bone, found by name (or by path "a/b") under the
// animated object. Keys are sorted by time; values between keys are interpolated linearly
// (rotations along the shorter arc).
struct BoneTrack {
    std::string bone;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> position;

    // The arcs between consecutive rotation keys, worked out on the first sample (a built clip's
    // keys no longer change); a copy of the track works them out anew.
    struct KeyArcs {
        KeyArcs() = default;
        KeyArcs(const KeyArcs&) {}
        KeyArcs& operator=(const KeyArcs&) {
            arcs.clear();
            return *this;
        }
        std::vector<math::SlerpArc> arcs;
    };
    mutable KeyArcs keyArcs;
};

// Calls the operation `functionName` on the animated object (GameObject::SendMessage) when
// playback passes `time` (normalised, 0..1 of the clip).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::any parameter;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.f;  // seconds
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    std::vector<BoneTrack> tracks;
    // Displacement of the body in its own frame (X right, Y up, Z forward) since the clip's
    // start, and its turn about its up axis in degrees (positive turns right).
    std::vector<Keyframe<Vec3>> rootPosition;
    std::vector<Keyframe<float>> rootYaw;
    std::vector<AnimationEvent> events;  // sorted by time

    bool IsLooping() const {
        return wrapMode == AnimationWrapMode::Loop || wrapMode == AnimationWrapMode::PingPong;
    }
    bool HasRootMotion() const { return !rootPosition.empty() || !rootYaw.empty(); }

    // Clip seconds at which a normalised playback time samples, after wrapping.
    float SampleTime(double normalizedTime) const;
    Quat SampleRotation(const BoneTrack& track, float seconds) const;
    Vec3 SamplePosition(const BoneTrack& track, float seconds) const;

    // The last key at or before a time and the blend toward the next one (0 on a key, before the
    // first and after the last). Tracks keyed at the same times share one search: the samples at
    // a span equal the samples at the time it was found for.
    struct KeySpan {
        size_t key = 0;
        float blend = 0;
    };
    template <typename T>
    static KeySpan FindKey(const std::vector<Keyframe<T>>& keys, float seconds);
    // Whether the tracks have rotation keys and every key list holds the same key times.
    bool TracksShareKeyTimes() const;
    Quat SampleRotation(const BoneTrack& track, KeySpan span) const;  // a track with keys
    Vec3 SamplePosition(const BoneTrack& track, KeySpan span) const;  // a track with keys

    // Events passed by a clock going from `from` to `to` (normalised, unwrapped; either
    // direction): (from, to] forward, [to, from) backward, plus `from` itself when includeStart.
    // A looping clip passes each event once per loop.
    void EventsPassed(double from, double to, bool includeStart,
                      std::vector<const AnimationEvent*>& out) const;

    // Root displacement and turn between two normalised times of an unwrapped clock: a looping
    // clip adds a whole cycle's displacement per loop; others hold at their ends.
    void RootDelta(double fromNormalized, double toNormalized, Vec3& position, float& yawDegrees) const;
    // The root's displacement and turn at a normalised time of such a clock (RootDelta is the
    // difference of two of these).
    void RootAt(double normalized, Vec3& position, float& yawDegrees) const;

private:
    // A looping clip's displacement and turn over one whole cycle, worked out on the first root
    // step (a built clip's curves no longer change); a copy works it out anew.
    struct RootCycle {
        RootCycle() = default;
        RootCycle(const RootCycle&) {}
        RootCycle& operator=(const RootCycle&) {
            valid = false;
            return *this;
        }
        bool valid = false;
        float length = 0;
        size_t positionKeys = 0, yawKeys = 0;
        Vec3 position{0.f};
        float yaw = 0;
    };
    mutable RootCycle rootCycle_;
    const RootCycle& Cycle() const;
};

}  // namespace engine
