// A clip's rotation between two keys is the slerp of those keys, the shorter way round, on
// every sample: the first, the next ones, per track, and in a copy whose keys were changed; one
// key search serves tracks keyed at the same times.
// A looping clip's root steps add its whole cycle per loop, after its curve or length changed.
#include "engine/anim/AnimationClip.h"
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectSame(const Quat& a, const Quat& b, const char* what) {
    EXPECT_EQ(a.w, b.w) << what;
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

BoneTrack Track(const char* bone, const Quat& first, const Quat& second) {
    BoneTrack t;
    t.bone = bone;
    t.rotation = {{0.f, first}, {1.f, second}, {2.f, first}};
    return t;
}

TEST(ClipSampling, RotationsBetweenKeysAreTheSlerpOfTheKeys) {
    struct Case {
        const char* what;
        Quat first, second;
    };
    const Quat turned = math::Euler(0, 170, 0);
    const Case cases[] = {
        {"a small turn", math::Euler(10, 0, 0), math::Euler(20, 5, 0)},
        {"nearly half a turn", kIdentity, turned},
        {"the same rotation with the other sign", math::Euler(0, 30, 0),
         Quat{-turned.w, -turned.x, -turned.y, -turned.z}},
        {"equal keys", math::Euler(0, 45, 0), math::Euler(0, 45, 0)},
    };
    AnimationClip clip;
    clip.length = 2.f;
    for (const Case& c : cases) clip.tracks.push_back(Track(c.what, c.first, c.second));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < clip.tracks.size(); ++i)
            for (float t : {0.25f, 0.5f, 0.9f, 1.6f}) {
                const Case& c = cases[i];
                const Quat want = t < 1.f ? math::Slerp(c.first, c.second, t) : math::Slerp(c.second, c.first, t - 1.f);
                ExpectSame(clip.SampleRotation(clip.tracks[i], t), want, c.what);
            }

    // A copy taken after sampling, given other keys, follows its own.
    AnimationClip copy = clip;
    copy.tracks[0].rotation[1].value = math::Euler(0, 0, 80);
    ExpectSame(copy.SampleRotation(copy.tracks[0], 0.3f),
               math::Slerp(cases[0].first, math::Euler(0, 0, 80), 0.3f), "the changed copy");
    ExpectSame(clip.SampleRotation(clip.tracks[0], 0.3f), math::Slerp(cases[0].first, cases[0].second, 0.3f),
               "the original");
    // A track that is not the clip's own is sampled as well.
    const BoneTrack loose = Track("loose", kIdentity, turned);
    ExpectSame(clip.SampleRotation(loose, 0.3f), math::Slerp(kIdentity, turned, 0.3f), "a track of no clip");
}

TEST(ClipSampling, ASharedKeySearchSamplesAsEachTracksOwnAndOnlyWhereTheTimesAgree) {
    AnimationClip clip;
    clip.length = 2.f;
    clip.tracks.push_back(Track("a", math::Euler(10, 0, 0), math::Euler(80, 0, 0)));
    clip.tracks.push_back(Track("b", math::Euler(0, 40, 0), math::Euler(0, -30, 5)));
    clip.tracks[1].position = {{0.f, Vec3{0.f}}, {1.f, Vec3{1.f, 2.f, 3.f}}, {2.f, Vec3{-1.f}}};
    EXPECT_TRUE(clip.TracksShareKeyTimes());
    // Before the first key, on keys, between them, after the last.
    for (float t : {-0.5f, 0.f, 0.3f, 1.f, 1.75f, 2.f, 2.5f}) {
        const AnimationClip::KeySpan span = AnimationClip::FindKey(clip.tracks[0].rotation, t);
        for (const BoneTrack& track : clip.tracks) {
            ExpectSame(clip.SampleRotation(track, span), clip.SampleRotation(track, t), track.bone.c_str());
            if (!track.position.empty()) {
                const Vec3 a = clip.SamplePosition(track, span), b = clip.SamplePosition(track, t);
                EXPECT_EQ(a, b) << "positions at " << t;
            }
        }
    }

    AnimationClip other = clip;
    other.tracks[1].position[1].time = 1.25f;
    EXPECT_FALSE(other.TracksShareKeyTimes()) << "a position key at another time";
    other = clip;
    other.tracks[0].rotation.pop_back();
    EXPECT_FALSE(other.TracksShareKeyTimes()) << "a track with fewer keys";
    other = clip;
    for (BoneTrack& track : other.tracks) track.rotation.clear();
    EXPECT_FALSE(other.TracksShareKeyTimes()) << "positions only";
}

}  // namespace

namespace {

// A looping clip whose root walks 1 m in its first half second, then 0.6 m more by its end,
// turning 30 degrees on the way; its curve goes on to 2 m at 2 s, past the clip's end.
AnimationClip Walker() {
    AnimationClip clip;
    clip.length = 1.f;
    clip.wrapMode = AnimationWrapMode::Loop;
    clip.rootPosition = {{0.f, Vec3{0.f}},
                         {0.5f, Vec3{0.f, 0.f, 1.f}},
                         {1.f, Vec3{0.f, 0.f, 1.6f}},
                         {2.f, Vec3{0.f, 0.f, 2.f}}};
    clip.rootYaw = {{0.f, 0.f}, {1.f, 30.f}};
    return clip;
}

TEST(ClipSampling, RootStepsOfALoopAddAWholeCycleEachTurnAndCopiesFollowTheirOwnCurves) {
    struct Case {
        double from, to;
        float metres, degrees;
    };
    const Case cases[] = {
        {0.0, 0.25, 0.5f, 7.5f},    // within the first half
        {0.25, 0.75, 0.8f, 15.f},   // across a key
        {0.75, 1.25, 0.8f, 15.f},   // across the wrap
        {0.0, 3.0, 4.8f, 90.f},     // three whole cycles
        {2.5, 0.5, -3.2f, -60.f},   // backward, two cycles
    };
    AnimationClip clip = Walker();
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            Vec3 p;
            float yaw;
            clip.RootDelta(c.from, c.to, p, yaw);
            EXPECT_NEAR(p.z, c.metres, 1e-5f) << c.from << " to " << c.to;
            EXPECT_NEAR(yaw, c.degrees, 1e-4f) << c.from << " to " << c.to;
        }

    // A copy taken after stepping and given a farther end; then the original made twice as long.
    AnimationClip farther = clip;
    farther.rootPosition[2].value.z = 3.2f;
    Vec3 p;
    float yaw;
    farther.RootDelta(0.0, 2.0, p, yaw);
    EXPECT_NEAR(p.z, 6.4f, 1e-5f) << "the changed copy";
    clip.RootDelta(0.0, 2.0, p, yaw);
    EXPECT_NEAR(p.z, 3.2f, 1e-5f) << "the original";
    clip.length = 2.f;
    clip.RootDelta(0.0, 2.0, p, yaw);
    EXPECT_NEAR(p.z, 4.f, 1e-5f) << "the original made longer";
}

}  // namespace
