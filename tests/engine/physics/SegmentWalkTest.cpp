// The segment walk over broadphase trees: every leaf whose box the segment crosses within the
// bound is met, none other, and a bound that shrinks to each box met still ends at the nearest.
#include "engine/physics/detail/SegmentWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

using engine::detail::SegmentVisitor;
using engine::detail::WalkSegment;

namespace {

// The slab test one axis at a time, as the library's own box test: where the segment enters.
bool Crosses(const btDbvtVolume& box, const btVector3& from, const btVector3& to, btScalar bound, btScalar& entry) {
    btScalar lo = 0, hi = bound;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = to[i] - from[i];
        const btScalar inv = d == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d;
        btScalar a = (box.Mins()[i] - from[i]) * inv, b = (box.Maxs()[i] - from[i]) * inv;
        if (inv < 0) std::swap(a, b);
        lo = a > lo ? a : lo;
        hi = b < hi ? b : hi;
    }
    entry = lo;
    return lo <= hi;
}

struct Recorder final : SegmentVisitor {
    std::vector<const btDbvtNode*> met;
    void Visit(const btDbvtNode* leaf) override { met.push_back(leaf); }
};

// Takes each box met as the nearest so far, as a closest-hit ray does.
struct Closest final : SegmentVisitor {
    btVector3 from, to;
    void Visit(const btDbvtNode* leaf) override {
        btScalar e;
        if (Crosses(leaf->volume, from, to, bound, e)) bound = e;
    }
};

struct Trees {
    btDbvt fixed, moving;
    std::vector<btDbvtNode*> leaves;
    explicit Trees(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-60.f, 60.f), size(0.1f, 6.f), flat(0.05f, 0.4f);
        for (int i = 0; i < 600; ++i) {
            btDbvt& tree = i % 3 == 0 ? moving : fixed;
            const btVector3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
            // Slabs like a street's, and boxes like its cars and people.
            const btVector3 h = i % 2 ? btVector3(size(rng), flat(rng), size(rng)) * 0.5f
                                      : btVector3(size(rng), size(rng), size(rng)) * 0.25f;
            leaves.push_back(tree.insert(btDbvtVolume::FromMM(c - h, c + h), nullptr));
        }
    }
};

struct Case {
    btVector3 from, to;
};

std::vector<Case> Segments(unsigned seed, const Trees& trees) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-70.f, 70.f), len(0.2f, 30.f);
    std::vector<Case> out;
    for (int i = 0; i < 300; ++i) {
        const btVector3 a(pos(rng), pos(rng) * 0.1f, pos(rng));
        out.push_back({a, btVector3(pos(rng), pos(rng) * 0.1f, pos(rng))});  // any way
        out.push_back({a, a - btVector3(0, len(rng), 0)});                   // straight down
        out.push_back({a, a + btVector3(len(rng), 0, 0)});                   // level, along one axis
        out.push_back({a, a - btVector3(len(rng), 0, len(rng))});            // level, two axes falling
        out.push_back({a, a});                                               // no length
        // From inside a box.
        const btDbvtVolume& box = trees.leaves[static_cast<size_t>(i) % trees.leaves.size()]->volume;
        out.push_back({box.Center(), box.Center() + btVector3(len(rng), -len(rng), 0)});
    }
    return out;
}

}  // namespace

TEST(SegmentWalkTest, MeetsExactlyTheBoxesCrossedAndEndsAtTheNearest) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Trees trees(seed);
        const btDbvt* roots[] = {&trees.fixed, &trees.moving};
        for (const Case& c : Segments(seed + 10, trees)) {
            for (btScalar bound : {btScalar(1), btScalar(0.4)}) {
                Recorder all;
                all.bound = bound;
                WalkSegment(roots, 2, c.from, c.to, all);
                std::set<const btDbvtNode*> expected;
                btScalar nearest = bound;
                for (const btDbvtNode* leaf : trees.leaves) {
                    btScalar e;
                    if (Crosses(leaf->volume, c.from, c.to, bound, e)) {
                        expected.insert(leaf);
                        nearest = std::min(nearest, e);
                    }
                }
                const std::set<const btDbvtNode*> met(all.met.begin(), all.met.end());
                ASSERT_EQ(met.size(), all.met.size()) << "a leaf met twice";
                ASSERT_EQ(met, expected) << "seed " << seed << " from " << c.from.x() << "," << c.from.y() << ","
                                         << c.from.z() << " to " << c.to.x() << "," << c.to.y() << "," << c.to.z();

                Closest closest;
                closest.bound = bound;
                closest.from = c.from;
                closest.to = c.to;
                WalkSegment(roots, 2, c.from, c.to, closest);
                ASSERT_EQ(closest.bound, nearest);
            }
        }
    }
}

TEST(SegmentWalkTest, EmptyTreesAndABoundOfZeroMeetNothing) {
    btDbvt empty, one;
    one.insert(btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(1, 1, 1)), nullptr);
    const btDbvt* roots[] = {&empty, &one};
    Recorder none;
    WalkSegment(roots, 1, btVector3(-5, 0, 0), btVector3(5, 0, 0), none);
    EXPECT_TRUE(none.met.empty());
    Recorder stopped;
    stopped.bound = 0;
    WalkSegment(roots, 2, btVector3(-5, 0, 0), btVector3(5, 0, 0), stopped);
    EXPECT_TRUE(stopped.met.empty());
    Recorder through;
    WalkSegment(roots, 2, btVector3(-5, 0, 0), btVector3(5, 0, 0), through);
    EXPECT_EQ(through.met.size(), 1u);
}
