// A blend plays each child's own pose: children whose tracks are the same (clips that differ only
// in root motion) and children that differ in one key, in length, in the bones or in the key
// times of their tracks. A 2D tree's weights follow its children's positions as they are now.
#include "AnimTestRig.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/BlendTree.h"

#include <cmath>
#include <functional>

using namespace engine;
using namespace animtest;

namespace {

// Two bones turning over a looping second, the first one also moving.
ClipBuilder Swing(const std::string& name, double length = 1.0) {
    ClipBuilder b(name);
    b.Length(length).Loop();
    // Both bones get rotation keys at 0 and 0.5 s, but only Bone gets position keys below, so
    // Arm's track has none. Several cases change just one of these facts, which makes their tracks
    // nearly alike but not equal.
    b.Pose(0, {{"Bone", math::Euler(10, 0, 0)}, {"Arm", math::Euler(0, 20, 0)}});
    b.Pose(0.5, {{"Bone", math::Euler(60, 0, 0)}, {"Arm", math::Euler(0, -30, 0)}});
    b.KeyPosition(0, "Bone", {0, 1, 0}).KeyPosition(0.5, "Bone", {0, 1.2f, 0.1f});
    return b;
}

Quat SampleOf(const AnimationClip& clip, const std::string& bone, float normalized) {
    // A clip without a track for the bone gives the identity rotation.
    for (const BoneTrack& t : clip.tracks)
        if (t.bone == bone) return clip.SampleRotation(t, clip.SampleTime(normalized));
    return kIdentity;
}

Vec3 PositionOf(const AnimationClip& clip, const std::string& bone, float normalized, const Vec3& rest) {
    // A track may exist and hold only rotations, as Arm's does; then the rest position is
    // returned, just as when there is no track.
    for (const BoneTrack& t : clip.tracks)
        if (t.bone == bone && !t.position.empty()) return clip.SamplePosition(t, clip.SampleTime(normalized));
    return rest;
}

class BlendSampling : public AnimTest {};

// Computes the blended pose by hand from each clip's own samples and compares it with what the
// animator wrote to the bones. If the animator reused one child's sample for another whose tracks
// only look the same, the two would part.
TEST_F(BlendSampling, EachChildPlaysItsOwnPoseWhetherOrNotItsTracksAreAnothers) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<AnimationClip>()> second;
    };
    const Case cases[] = {
        {"the same tracks with root motion of their own", [] { return Swing("Turning").RootMotion({0, 0, 1}, 30).Build(); }},
        {"one key differs", [] { return Swing("Other").Key(0.5, "Arm", math::Euler(0, -31, 0)).Build(); }},
        {"another length", [] { return Swing("Long", 2.0).Build(); }},
        {"the tracks on each other's bones",
         [] {
             // The rotation keys trade bones while the position keys stay on Bone, so matching key
             // times and values alone do not make the tracks equal.
             return ClipBuilder("Swapped")
                 .Length(1.0)
                 .Loop()
                 .Pose(0, {{"Arm", math::Euler(10, 0, 0)}, {"Bone", math::Euler(0, 20, 0)}})
                 .Pose(0.5, {{"Arm", math::Euler(60, 0, 0)}, {"Bone", math::Euler(0, -30, 0)}})
                 .KeyPosition(0, "Bone", {0, 1, 0})
                 .KeyPosition(0.5, "Bone", {0, 1.2f, 0.1f})
                 .Build();
         }},
        {"keys at other times",
         [] {
             // Rotation keys move to 0.4 s and position keys to 0.6 s with their values unchanged,
             // so only the times tell this clip from the first.
             return ClipBuilder("Early")
                 .Length(1.0)
                 .Loop()
                 .Pose(0, {{"Bone", math::Euler(10, 0, 0)}, {"Arm", math::Euler(0, 20, 0)}})
                 .Pose(0.4, {{"Bone", math::Euler(60, 0, 0)}, {"Arm", math::Euler(0, -30, 0)}})
                 .KeyPosition(0, "Bone", {0, 1, 0})
                 .KeyPosition(0.6, "Bone", {0, 1.2f, 0.1f})
                 .Build();
         }},
    };
    for (const Case& c : cases) {
        // The fixture resets the world once per test, so each case needs its own reset to start
        // without the last case's objects.
        World::Reset();
        auto first = Swing("Swing").Build();
        auto second = c.second();
        auto controller = std::make_shared<AnimatorController>("Blend");
        controller->AddFloat("X", 0.3f);
        // The twin twice, so that one of them follows a sample of its own kind.
        controller->AddLayer("Base Layer")
            .AddState("Blend", BlendTree::Simple1D("X").Add(0, first).Add(1, second).Add(2, first));
        Animator* a = MakeAnimated(controller);
        Transform* bone = a->transform().Find("Bone");
        Transform* arm = &GameObject::Create("Arm", bone)->transform();
        for (int frame = 0; frame < 12; ++frame) {
            // The children sit at 0, 1 and 2. X = 0.3 lies between the first two and gives 0.7 and
            // 0.3; X = 1.4 lies between the last two and gives 0.6 and 0.4. The switch halfway
            // changes which children take part while the animator keeps running.
            a->SetFloat("X", frame < 6 ? 0.3f : 1.4f);
            a->Evaluate(1.0 / 30);
            // Read after Evaluate, so the samples below use the phase of the pose just written.
            // Clips of different length are compared at the same fraction of their length, not at
            // the same second.
            const float n = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
            // Weights of the first, second and third child.
            const float w[3] = {frame < 6 ? 0.7f : 0.f, frame < 6 ? 0.3f : 0.6f, frame < 6 ? 0.f : 0.4f};
            const AnimationClip* clips[3] = {first.get(), second.get(), first.get()};
            for (auto [t, name] : {std::pair{bone, "Bone"}, std::pair{arm, "Arm"}}) {
                Vec4 sum{0.f};
                Vec3 at{0.f};
                for (int k = 0; k < 3; ++k) {
                    Quat q = SampleOf(*clips[k], name, n);
                    // A quaternion and its negative are the same rotation. Bringing each to a
                    // non-negative w keeps the weighted terms from cancelling one another.
                    if (q.w < 0) q = Quat{-q.w, -q.x, -q.y, -q.z};
                    sum += Vec4{q.x, q.y, q.z, q.w} * w[k];
                    at += PositionOf(*clips[k], name, n, Vec3{0.f}) * w[k];
                }
                // A weighted sum of unit quaternions is in general shorter than 1, so it is
                // normalised. The constructor takes w first, unlike the x, y, z, w order of the
                // sum.
                const Quat want = glm::normalize(Quat{sum.w, sum.x, sum.y, sum.z});
                // The absolute dot product is 1 for equal rotations whichever sign the animator
                // chose.
                EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), want)), 1.f, 1e-6f)
                    << c.what << ", " << name << ", frame " << frame;
                if (std::string(name) == "Bone") {
                    EXPECT_NEAR(glm::distance(t->LocalPosition(), at), 0.f, 1e-5f) << c.what << ", frame " << frame;
                }
            }
        }
    }
}

// Needs no world or clips: the children are null, since the weights depend only on their positions
// and the point asked for.
TEST(BlendWeights, AFreeformTreeWeighsByItsChildrensPositionsAsTheyAreNow) {
    struct Case {
        Vec2 at;
        float w0, w1, w2;
    };
    BlendTree tree = BlendTree::Freeform2D("X", "Y");
    tree.Add({0, 0}, nullptr).Add({1, 0}, nullptr).Add({0, 1}, nullptr);
    // The numbers fit this rule: for each child take the least of 1 - dot(p - pi, pj - pi) / |pj -
    // pi|² over the other children, clamp it to 0..1, then divide by the sum. At (0.25, 0.25) that
    // gives 0.75, 0.25 and 0.25, and dividing by 1.25 yields 0.6, 0.2 and 0.2.
    const Case triangle[] = {
        {{0, 0}, 1, 0, 0}, {{0.5f, 0}, 0.5f, 0.5f, 0}, {{0.25f, 0.25f}, 0.6f, 0.2f, 0.2f}, {{2, 2}, 0, 0.5f, 0.5f}};
    std::vector<float> w;
    auto expect = [&](const BlendTree& t, const Case& c, const char* what) {
        t.Weights(c.at.x, c.at.y, w);
        ASSERT_EQ(w.size(), 3u);
        EXPECT_NEAR(w[0], c.w0, 1e-6f) << what << " at " << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(w[1], c.w1, 1e-6f) << what << " at " << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(w[2], c.w2, 1e-6f) << what << " at " << c.at.x << ", " << c.at.y;
    };
    // The second pass asks a tree that has already been used, so anything it keeps between calls
    // must not alter the answers.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : triangle) expect(tree, c, "a triangle");

    // A child moved after use, and a copy moved apart from its original.
    expect(tree, {{1, 0.5f}, 0, 0.75f, 0.25f}, "before the move");
    // Copied after use but before the move, so the copy's third child stays at (0, 1) while the
    // original's goes to (2, 0).
    BlendTree copy = tree;
    tree.children[2].position = {2, 0};
    expect(tree, {{1, 0.5f}, 0, 1, 0}, "a child moved onto the line");
    copy.children[1].position = {0, 0};
    expect(copy, {{0, 0}, 0.5f, 0.5f, 0}, "two children in one place");
    // The two children at the origin each get 0.75 and the third 0.25 before scaling; divided by
    // 1.75 these are 3/7, 3/7 and 1/7. Children in the same place must not be measured against
    // each other, as their distance is 0.
    expect(copy, {{0, 0.25f}, 3.f / 7, 3.f / 7, 1.f / 7}, "two children in one place, a quarter of the way to the third");
    // Asked again after the copy was changed and used, to show that the two trees share no state
    // derived from positions.
    expect(tree, {{1, 0.5f}, 0, 1, 0}, "the original after its copy moved");
}

}  // namespace
