// The segment walk over broadphase trees: every leaf whose box the segment crosses within the
// bound is met, none other, and a bound that shrinks to each box met still ends at the nearest.
#include "engine/physics/detail/SegmentWalk.h"
#include "engine/physics/detail/TreeRebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

using engine::detail::BlockLeaves;
using engine::detail::TreeChanges;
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

// The leaves of `tree` the segment crosses within the bound, by brute force.
std::set<const btDbvtNode*> Crossed(const btDbvt& tree, const btVector3& from, const btVector3& to, btScalar bound,
                                    btScalar& nearest) {
    struct Leaves final : btDbvt::ICollide {
        std::vector<const btDbvtNode*> all;
        void Process(const btDbvtNode* leaf) override { all.push_back(leaf); }
    } leaves;
    if (tree.m_root) btDbvt::enumLeaves(tree.m_root, leaves);
    std::set<const btDbvtNode*> out;
    nearest = bound;
    for (const btDbvtNode* leaf : leaves.all) {
        btScalar e;
        if (Crosses(leaf->volume, from, to, bound, e)) {
            out.insert(leaf);
            nearest = std::min(nearest, e);
        }
    }
    return out;
}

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

namespace {

// Short segments, as sensors and ground checks cast, around a tree's boxes and across block edges.
std::vector<Case> ShortSegments(unsigned seed, const Trees& trees) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-70.f, 70.f), len(0.f, 5.f), unit(-1.f, 1.f);
    std::vector<Case> out;
    for (int i = 0; i < 400; ++i) {
        const btVector3 a(pos(rng), pos(rng) * 0.1f, pos(rng));
        out.push_back({a, a - btVector3(0, len(rng), 0)});
        out.push_back({a, a + btVector3(unit(rng), unit(rng), unit(rng)) * len(rng)});
        out.push_back({a, a});
        // On a block's edge, and leaving it toward lower values.
        const btVector3 edge(std::round(a.x() / 4) * 4, a.y(), std::round(a.z() / 4) * 4);
        out.push_back({edge, edge - btVector3(len(rng), 0.5f, 0)});
        const btDbvtVolume& box = trees.leaves[static_cast<size_t>(i) % trees.leaves.size()]->volume;
        out.push_back({box.Center(), box.Center() + btVector3(0, -len(rng), len(rng) * 0.5f)});
    }
    return out;
}

}  // namespace

TEST(BlockLeavesTest, ShortSegmentsMeetTheLeavesTheTreeWalkMeetsInOrderOfEntry) {
    for (unsigned seed : {1u, 2u}) {
        Trees trees(seed);
        BlockLeaves blocks;
        const TreeChanges unchanged;
        size_t served = 0;
        for (const Case& c : ShortSegments(seed + 20, trees)) {
            for (btScalar bound : {btScalar(1), btScalar(0.4)}) {
                Recorder all;
                all.bound = bound;
                if (!blocks.Walk(trees.fixed, unchanged, c.from, c.to, all)) {
                    EXPECT_TRUE(all.met.empty());
                    continue;
                }
                ++served;
                btScalar nearest;
                const auto expected = Crossed(trees.fixed, c.from, c.to, bound, nearest);
                const std::set<const btDbvtNode*> met(all.met.begin(), all.met.end());
                ASSERT_EQ(met.size(), all.met.size()) << "a leaf met twice";
                ASSERT_EQ(met, expected) << "from " << c.from.x() << "," << c.from.y() << "," << c.from.z() << " to "
                                         << c.to.x() << "," << c.to.y() << "," << c.to.z();
                btScalar last = 0;
                for (const btDbvtNode* leaf : all.met) {
                    btScalar e;
                    ASSERT_TRUE(Crosses(leaf->volume, c.from, c.to, bound, e));
                    EXPECT_GE(e, last);
                    last = e;
                }

                Closest closest;
                closest.bound = bound;
                closest.from = c.from;
                closest.to = c.to;
                ASSERT_TRUE(blocks.Walk(trees.fixed, unchanged, c.from, c.to, closest));
                ASSERT_EQ(closest.bound, nearest);
            }
        }
        // Nearly all of them fit a block; the blocks are listed once each.
        EXPECT_GT(served, ShortSegments(seed + 20, trees).size());
        EXPECT_GT(blocks.BlockCount(), 10u);
    }
}

TEST(BlockLeavesTest, LongOrFarSegmentsAreLeftToTheTreeWalk) {
    btDbvt tree;
    tree.insert(btDbvtVolume::FromMM(btVector3(-50, -1, -50), btVector3(50, 0, 50)), nullptr);
    BlockLeaves blocks;
    const TreeChanges unchanged;
    const btScalar far = btScalar(1e9);
    const btScalar nan = std::nanf("");
    const std::pair<btVector3, btVector3> refused[] = {
        {btVector3(0, 1, 0), btVector3(9, 1, 0)},         // longer than a block
        {btVector3(3.9f, 1, 0), btVector3(8.1f, 1, 0)},   // short, but across two blocks' far edges
        {btVector3(far, 1, 0), btVector3(far, 0, 0)},     // past the cells a key names
        {btVector3(nan, 1, 0), btVector3(0, 0, 0)},
    };
    for (const auto& [from, to] : refused) {
        Recorder r;
        EXPECT_FALSE(blocks.Walk(tree, unchanged, from, to, r)) << from.x() << " to " << to.x();
        EXPECT_TRUE(r.met.empty());
    }
    Recorder down;
    EXPECT_TRUE(blocks.Walk(tree, unchanged, btVector3(4.1f, 1, 0), btVector3(7.9f, -1, 0), down));
    EXPECT_EQ(down.met.size(), 1u);
}

TEST(BlockLeavesTest, ListsFollowTheTreesChanges) {
    btDbvt tree;
    TreeChanges changes;
    auto insert = [&](const btDbvtVolume& box) {
        changes.Leaf(box);
        return tree.insert(box, nullptr);
    };
    auto remove = [&](btDbvtNode* leaf) {
        changes.Leaf(leaf->volume);
        tree.remove(leaf);
    };
    btDbvtNode* ground = insert(btDbvtVolume::FromMM(btVector3(-50, -1, -50), btVector3(50, 0, 50)));
    BlockLeaves blocks;
    const btVector3 from(1, 2, 1), to(1, -2, 1);
    Recorder first;
    ASSERT_TRUE(blocks.Walk(tree, changes, from, to, first));
    ASSERT_EQ(first.met, std::vector<const btDbvtNode*>{ground});

    // A box that came to rest on the ground, above it.
    btDbvtNode* crate = insert(btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(2, 1, 2)));
    Recorder second;
    ASSERT_TRUE(blocks.Walk(tree, changes, from, to, second));
    EXPECT_EQ(second.met, (std::vector<const btDbvtNode*>{crate, ground}));

    // The ground taken away (its node freed) and another leaf put in its place: a list kept from
    // before would name the freed node.
    remove(ground);
    btDbvtNode* lower = insert(btDbvtVolume::FromMM(btVector3(-50, -1.5f, -50), btVector3(50, -0.5f, 50)));
    Recorder third;
    ASSERT_TRUE(blocks.Walk(tree, changes, from, to, third));
    EXPECT_EQ(third.met, (std::vector<const btDbvtNode*>{crate, lower}));
}

// Lists kept through leaves coming and going one by one, in bursts longer than the changes kept,
// and through rebuilds, meet what lists made afresh meet, in the same order (ties included).
TEST(BlockLeavesTest, KeptListsMatchFreshOnesThroughChangesAndRebuilds) {
    Trees trees(5);
    TreeChanges changes;
    std::vector<btDbvtNode*> live;
    for (size_t i = 0; i < trees.leaves.size(); ++i)
        if (i % 3 != 0) live.push_back(trees.leaves[i]);  // the fixed tree's
    const std::vector<Case> segments = ShortSegments(9, trees);  // before any leaf is freed
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-60.f, 60.f), size(0.2f, 3.f);
    BlockLeaves kept;
    size_t compared = 0;
    for (int round = 0; round < 24; ++round) {
        const int burst = round % 4 == 3 ? 90 : 1 + round % 5;
        for (int k = 0; k < burst; ++k) {
            if (k % 2 == 0 && !live.empty()) {
                const size_t at = rng() % live.size();
                changes.Leaf(live[at]->volume);
                trees.fixed.remove(live[at]);
                live.erase(live.begin() + static_cast<long>(at));
            } else {
                const btVector3 c(pos(rng), pos(rng) * 0.05f, pos(rng)), h(size(rng), size(rng), size(rng));
                const btDbvtVolume box = btDbvtVolume::FromMM(c - h, c + h);
                changes.Leaf(box);
                live.push_back(trees.fixed.insert(box, nullptr));
            }
        }
        if (round % 8 == 5) {
            engine::detail::RebuildTree(trees.fixed);
            changes.Reshaped();
        }
        BlockLeaves fresh;
        for (const Case& c : segments) {
            Recorder a, b;
            const bool served = kept.Walk(trees.fixed, changes, c.from, c.to, a);
            ASSERT_EQ(served, fresh.Walk(trees.fixed, changes, c.from, c.to, b));
            ASSERT_EQ(a.met, b.met) << "round " << round;
            compared += a.met.size();
        }
    }
    EXPECT_GT(compared, 1000u);
}

// The leaves listed near a box, less those that miss it, are those a walk of the tree within the
// box meets, in its order (the pair search takes them so); a box no block holds is refused.
TEST(BlockLeavesTest, LeavesNearABoxAreThoseTheTreeWalkMeetsInItsOrder) {
    Trees trees(3);
    TreeChanges changes;
    BlockLeaves blocks;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> pos(-65.f, 65.f), size(0.f, 5.f);
    std::vector<const btDbvtNode*> stack;
    int served = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500) {  // and after a few leaves come and go
            for (int k = 0; k < 6; ++k) {
                changes.Leaf(trees.leaves[3 * k + 1]->volume);
                trees.fixed.remove(trees.leaves[3 * k + 1]);
                const btDbvtVolume box = btDbvtVolume::FromCE(btVector3(pos(rng), 0, pos(rng)), btVector3(2, 1, 2));
                changes.Leaf(box);
                trees.fixed.insert(box, nullptr);
            }
        }
        const btVector3 lo(pos(rng), pos(rng) * 0.1f, pos(rng));
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, lo + btVector3(size(rng), size(rng), size(rng)));
        std::vector<const btDbvtNode*> near, walked;
        const bool listed = blocks.ForEachNear(trees.fixed, changes, box.Mins(), box.Maxs(),
                                               [&](const btDbvtVolume& v, const btDbvtNode* n) {
                                                   EXPECT_FALSE(NotEqual(v, n->volume));
                                                   if (Intersect(v, box)) near.push_back(n);
                                               });
        engine::detail::ForEachLeafIn(trees.fixed, box, stack, [&](const btDbvtNode* n) { walked.push_back(n); });
        if (!listed) {
            EXPECT_TRUE(near.empty());
            ++refused;
            continue;
        }
        ++served;
        ASSERT_EQ(near, walked) << "box " << i;
    }
    EXPECT_GT(served, 1000);
    EXPECT_GT(refused, 100);
}

TEST(TreeChangesTest, TellsWhetherABoxWasTouchedSince) {
    TreeChanges changes;
    const btDbvtVolume here = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(4, 4, 4));
    const btDbvtVolume there = btDbvtVolume::FromMM(btVector3(10, 0, 0), btVector3(12, 2, 2));
    EXPECT_FALSE(changes.Touched(0, here));
    changes.Leaf(there);
    EXPECT_FALSE(changes.Touched(0, here));
    EXPECT_TRUE(changes.Touched(0, there));
    const uint64_t seen = changes.Count();
    changes.Leaf(btDbvtVolume::FromMM(btVector3(4, 4, 4), btVector3(5, 5, 5)));  // meets a corner
    EXPECT_TRUE(changes.Touched(seen, here));
    EXPECT_FALSE(changes.Touched(changes.Count(), here));
    // More changes than are kept, or a reshaped tree, touch everything.
    const uint64_t before = changes.Count();
    for (int i = 0; i < 100; ++i) changes.Leaf(there);
    EXPECT_TRUE(changes.Touched(before, here));
    EXPECT_FALSE(changes.Touched(changes.Count() - 10, here));
    const uint64_t settled = changes.Count();
    changes.Reshaped();
    EXPECT_TRUE(changes.Touched(settled, here));
    EXPECT_FALSE(changes.Touched(changes.Count(), here));
}
