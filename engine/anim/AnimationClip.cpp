#include "engine/anim/AnimationClip.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index of the last key at or before t, and the blend toward the next one.
template <typename T>
void Bracket(const std::vector<Keyframe<T>>& keys, float t, size_t& i, float& f) {
    if (t <= keys.front().time) {
        i = 0;
        f = 0;
        return;
    }
    if (t >= keys.back().time) {
        i = keys.size() - 1;
        f = 0;
        return;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe<T>& k) { return v < k.time; });
    i = static_cast<size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    f = span > 0 ? (t - keys[i].time) / span : 0.f;
}

Vec3 SampleVec(const std::vector<Keyframe<Vec3>>& keys, float t) {
    if (keys.empty()) return Vec3{0.f};
    size_t i;
    float f;
    Bracket(keys, t, i, f);
    if (f == 0) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

float SampleFloat(const std::vector<Keyframe<float>>& keys, float t) {
    if (keys.empty()) return 0.f;
    size_t i;
    float f;
    Bracket(keys, t, i, f);
    if (f == 0) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

}  // namespace

float AnimationClip::SampleTime(double normalizedTime) const {
    double n = normalizedTime;
    switch (wrapMode) {
        case AnimationWrapMode::Loop:
            n = n - std::floor(n);
            break;
        case AnimationWrapMode::PingPong: {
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
    const auto& keys = track.rotation;
    if (keys.empty()) return kIdentity;
    size_t i;
    float f;
    Bracket(keys, seconds, i, f);
    if (f == 0) return keys[i].value;
    auto& arcs = track.keyArcs.arcs;
    if (arcs.size() + 1 != keys.size()) {
        arcs.clear();
        for (size_t k = 0; k + 1 < keys.size(); ++k) arcs.push_back(math::MakeSlerpArc(keys[k].value, keys[k + 1].value));
    }
    return math::SlerpAlong(keys[i].value, keys[i + 1].value, arcs[i], math::Clamp01(f));
}

Vec3 AnimationClip::SamplePosition(const BoneTrack& track, float seconds) const {
    return SampleVec(track.position, seconds);
}

void AnimationClip::EventsPassed(double from, double to, bool includeStart,
                                 std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || (from == to && !includeStart)) return;
    bool forward = to >= from;
    double a = std::min(from, to), b = std::max(from, to);
    auto inside = [&](double t) {
        if (includeStart && t == from) return true;
        return forward ? (t > a && t <= b) : (t >= a && t < b);
    };
    std::vector<std::pair<double, const AnimationEvent*>> hits;
    for (const auto& e : events) {
        if (IsLooping()) {
            // Bounded, so a huge step cannot stall the frame.
            int n = 0;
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
        c.position = SampleVec(rootPosition, length) - SampleVec(rootPosition, 0);
        c.yaw = SampleFloat(rootYaw, length) - SampleFloat(rootYaw, 0);
    }
    return c;
}

void AnimationClip::RootDelta(double from, double to, Vec3& position, float& yaw) const {
    auto rootAt = [&](double n, Vec3& p, float& y) {
        if (IsLooping()) {
            double cycles = std::floor(n);
            float t = static_cast<float>(n - cycles) * length;
            const RootCycle& cycle = Cycle();
            p = cycle.position * static_cast<float>(cycles) + SampleVec(rootPosition, t);
            y = cycle.yaw * static_cast<float>(cycles) + SampleFloat(rootYaw, t);
        } else {
            float t = static_cast<float>(std::clamp(n, 0.0, 1.0)) * length;
            p = SampleVec(rootPosition, t);
            y = SampleFloat(rootYaw, t);
        }
    };
    Vec3 p0, p1;
    float y0, y1;
    rootAt(from, p0, y0);
    rootAt(to, p1, y1);
    position = p1 - p0;
    yaw = y1 - y0;
}

}  // namespace engine
