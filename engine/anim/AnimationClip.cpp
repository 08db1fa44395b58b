/*
 * Turns a playback clock into values. SampleTime wraps a normalised time to clip seconds, FindKey
 * turns seconds into a key and a blend, and the samplers interpolate from that span, which tracks
 * may share when TracksShareKeyTimes holds. EventsPassed and the root functions take the unwrapped
 * clock instead, because the number of loops matters to them. Rotation arcs and the root's
 * whole-cycle motion are kept in mutable members, so a const sample may still write to the clip.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

template <typename T>
AnimationClip::KeySpan AnimationClip::FindKey(const std::vector<Keyframe<T>>& keys, float t) {
    // The list must not be empty. A zero blend tells the samplers not to read the next key, which
    // the last key does not have.
    if (t <= keys.front().time) return {0, 0.f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.f};
    // Finds the first key later than t; the one before it is at or before t. With keys at 0, 0.5
    // and 1 s, t = 0.6 gives key 1 and blend (0.6 - 0.5) / 0.5 = 0.2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
    const size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (t - keys[i].time) / span : 0.f};
}

// The template's body is visible only here, so other files can link only against the key types
// instantiated below.
template AnimationClip::KeySpan AnimationClip::FindKey(const std::vector<Keyframe<Quat>>&, float);
template AnimationClip::KeySpan AnimationClip::FindKey(const std::vector<Keyframe<Vec3>>&, float);
template AnimationClip::KeySpan AnimationClip::FindKey(const std::vector<Keyframe<float>>&, float);

namespace {

template <typename T>
T Blend(const std::vector<Keyframe<T>>& keys, AnimationClip::KeySpan s) {
    if (s.blend == 0) return keys[s.key].value;
    return keys[s.key].value + (keys[s.key + 1].value - keys[s.key].value) * s.blend;
}

template <typename T>
T SampleLinear(const std::vector<Keyframe<T>>& keys, float t) {
    // An absent curve samples as zero, so a clip may have a root position without a root yaw, or
    // the reverse.
    if (keys.empty()) return T{0.f};
    return Blend(keys, AnimationClip::FindKey(keys, t));
}

template <typename A, typename B>
bool SameTimes(const std::vector<Keyframe<A>>& a, const std::vector<Keyframe<B>>& b) {
    if (a.size() != b.size()) return false;
    // Times are compared bit for bit, so a shared span has exactly the blend each track would have
    // found by itself.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint32_t>(a[i].time) != std::bit_cast<uint32_t>(b[i].time)) return false;
    return true;
}

}  // namespace

float AnimationClip::SampleTime(double normalizedTime) const {
    double n = normalizedTime;
    switch (wrapMode) {
        case AnimationWrapMode::Loop:
            // floor, not truncation, keeps backward play in range: -0.25 becomes 0.75.
            n = n - std::floor(n);
            break;
        case AnimationWrapMode::PingPong: {
            // A trip there and back spans 2: 1.25 samples at 0.75 and 2.25 at 0.25. Below zero the
            // clock mirrors, so -0.25 samples at 0.25.
            double m = std::fmod(std::abs(n), 2.0);
            n = m > 1.0 ? 2.0 - m : m;
            break;
        }
        case AnimationWrapMode::Once:
        case AnimationWrapMode::ClampForever:
            n = std::clamp(n, 0.0, 1.0);
            break;
    }
    return static_cast<float>(n) * length;
}

Quat AnimationClip::SampleRotation(const BoneTrack& track, float seconds) const {
    if (track.rotation.empty()) return kIdentity;
    return SampleRotation(track, FindKey(track.rotation, seconds));
}

Quat AnimationClip::SampleRotation(const BoneTrack& track, KeySpan span) const {
    const auto& keys = track.rotation;
    if (span.blend == 0) return keys[span.key].value;
    auto& arcs = track.keyArcs.arcs;
    // There is one arc fewer than there are keys. Only the count is checked, so keys must keep
    // their values once a track has been sampled.
    if (arcs.size() + 1 != keys.size()) {
        arcs.clear();
        for (size_t k = 0; k + 1 < keys.size(); ++k) arcs.push_back(math::MakeSlerpArc(keys[k].value, keys[k + 1].value));
    }
    return math::SlerpAlong(keys[span.key].value, keys[span.key + 1].value, arcs[span.key], math::Clamp01(span.blend));
}

Vec3 AnimationClip::SamplePosition(const BoneTrack& track, float seconds) const {
    return SampleLinear(track.position, seconds);
}

Vec3 AnimationClip::SamplePosition(const BoneTrack& track, KeySpan span) const {
    return Blend(track.position, span);
}

bool AnimationClip::TracksShareKeyTimes() const {
    // The first rotation list is the yardstick for all others. Tracks may lack either list, but
    // with no rotation keys at all the answer is false.
    const BoneTrack* first = nullptr;
    for (const auto& t : tracks)
        if (!t.rotation.empty()) {
            first = &t;
            break;
        }
    if (!first) return false;
    for (const auto& t : tracks)
        if ((!t.rotation.empty() && !SameTimes(t.rotation, first->rotation)) ||
            (!t.position.empty() && !SameTimes(t.position, first->rotation)))
            return false;
    return true;
}

void AnimationClip::EventsPassed(double from, double to, bool includeStart,
                                 std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || (from == to && !includeStart)) return;
    bool forward = to >= from;
    double a = std::min(from, to), b = std::max(from, to);
    // One end of the step is left out so that steps laid end to end fire an event once: one at 0.5
    // belongs to the step ending there, not to the step starting there.
    auto inside = [&](double t) {
        if (includeStart && t == from) return true;
        return forward ? (t > a && t <= b) : (t >= a && t < b);
    };
    std::vector<std::pair<double, const AnimationEvent*>> hits;
    for (const auto& e : events) {
        if (IsLooping()) {
            // Bounded, so a huge step cannot stall the frame.
            int n = 0;
            // k is the loop number, starting with the first repeat at or after a. An event at 0.25
            // and a step from 0.5 to 2.5 give ceil(0.25) = 1, so it is met at 1.25 and 2.25.
            for (double k = std::ceil(a - e.time); e.time + k <= b && n < 1000; k += 1, ++n)
                if (inside(e.time + k)) hits.emplace_back(e.time + k, &e);
        } else if (inside(e.time)) {
            hits.emplace_back(e.time, &e);
        }
    }
    // In the order playback meets them.
    std::stable_sort(hits.begin(), hits.end(), [&](const auto& x, const auto& y) {
        return forward ? x.first < y.first : x.first > y.first;
    });
    for (const auto& h : hits) out.push_back(h.second);
}

const AnimationClip::RootCycle& AnimationClip::Cycle() const {
    RootCycle& c = rootCycle_;
    if (!c.valid || c.length != length || c.positionKeys != rootPosition.size() || c.yawKeys != rootYaw.size()) {
        c.valid = true;
        c.length = length;
        c.positionKeys = rootPosition.size();
        c.yawKeys = rootYaw.size();
        c.position = SampleLinear(rootPosition, length) - SampleLinear(rootPosition, 0);
        c.yaw = SampleLinear(rootYaw, length) - SampleLinear(rootYaw, 0);
    }
    return c;
}

void AnimationClip::RootAt(double n, Vec3& p, float& y) const {
    if (IsLooping()) {
        // The root keeps moving on across the loop's end: 2.25 is two whole cycles plus the curve
        // at a quarter of the clip, and -0.25 is one cycle back plus the curve at three quarters.
        double cycles = std::floor(n);
        float t = static_cast<float>(n - cycles) * length;
        const RootCycle& cycle = Cycle();
        p = cycle.position * static_cast<float>(cycles) + SampleLinear(rootPosition, t);
        y = cycle.yaw * static_cast<float>(cycles) + SampleLinear(rootYaw, t);
    } else {
        float t = static_cast<float>(std::clamp(n, 0.0, 1.0)) * length;
        p = SampleLinear(rootPosition, t);
        y = SampleLinear(rootYaw, t);
    }
}

void AnimationClip::RootDelta(double from, double to, Vec3& position, float& yaw) const {
    Vec3 p0, p1;
    float y0, y1;
    RootAt(from, p0, y0);
    RootAt(to, p1, y1);
    // As a difference of two absolute readings, split steps add up to the undivided one, and a
    // backward step gives the negative.
    position = p1 - p0;
    yaw = y1 - y0;
}

}  // namespace engine
