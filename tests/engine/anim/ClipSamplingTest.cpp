// A clip's rotation between two keys is the slerp of those keys, the shorter way round, on
// every sample: the first, the next ones, per track, and in a copy whose keys were changed.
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

}  // namespace
