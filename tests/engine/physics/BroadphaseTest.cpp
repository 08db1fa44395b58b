// The broadphase's tree of objects at rest, rebuilt as a city's worth of statics settles and
// changes: queries and contacts find what is there, nothing more and nothing less. Triggers that
// follow bodies keep true bounds and stay out of that tree.
#include "PhysicsFixture.h"

#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/Behaviour.h"

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct EnterCount : Behaviour {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

struct Slab {
    GameObject* go;
    Vec3 centre, size;
};

// Axis-aligned boxes the ray segment passes through, worked out directly.
std::set<Collider*> Crossed(const std::vector<Slab>& slabs, const Vec3& from, const Vec3& to) {
    std::set<Collider*> out;
    for (const Slab& s : slabs) {
        const Vec3 lo = s.centre - s.size * 0.5f, hi = s.centre + s.size * 0.5f;
        if (glm::all(glm::greaterThan(from, lo)) && glm::all(glm::lessThan(from, hi))) continue;  // starts inside
        float t0 = 0.f, t1 = 1.f;
        bool hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            const float d = to[i] - from[i];
            if (std::fabs(d) < 1e-9f) {
                hit = from[i] >= lo[i] && from[i] <= hi[i];
                continue;
            }
            float a = (lo[i] - from[i]) / d, b = (hi[i] - from[i]) / d;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            hit = t0 <= t1;
        }
        if (hit) out.insert(s.go->GetComponent<Collider>());
    }
    return out;
}

void ExpectRaysSee(const std::vector<Slab>& slabs, std::mt19937& rng, const char* when) {
    std::uniform_real_distribution<float> xz(-60.f, 60.f), y(-1.f, 6.f);
    for (int k = 0; k < 60; ++k) {
        const Vec3 from{xz(rng), y(rng), xz(rng)};
        // Short drops and level looks as people cast them, and long rays across the grid.
        const Vec3 to = k % 3 == 0   ? from + Vec3{0.f, -3.f, 0.f}
                        : k % 3 == 1 ? from + Vec3{0.7f, 0.f, 0.3f}
                                     : Vec3{xz(rng), y(rng), xz(rng)};
        std::set<Collider*> found;
        const float len = glm::length(to - from);
        for (const RaycastHit& h : Physics::RaycastAll(from, (to - from) / len, len, Layers::kAll))
            found.insert(h.collider);
        // A ray grazing a face may or may not count it: compare away from the edges only.
        std::set<Collider*> expected = Crossed(slabs, from, to);
        for (Collider* c : found) EXPECT_TRUE(expected.count(c)) << when << ", ray " << k << " found too much";
        std::vector<Slab> inner;
        for (const Slab& s : slabs) inner.push_back({s.go, s.centre, s.size - Vec3{0.02f}});
        for (Collider* c : Crossed(inner, from, to)) EXPECT_TRUE(found.count(c)) << when << ", ray " << k << " missed one";
    }
}

TEST_F(PhysicsTest, ACityOfSlabsIsFoundAsItSettlesAndChanges) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-1.f, 1.f);
    std::vector<Slab> slabs;
    auto add = [&](const Vec3& centre, const Vec3& size) {
        GameObject* go = Box(centre, size);
        slabs.push_back({go, centre, size});
    };
    // Long kerbside strips, flat lots and a few blocks, as a street grid lays them out.
    for (int i = -5; i <= 5; ++i) {
        add(Vec3{i * 11.f, 0.f, 0.f}, Vec3{2.f, 0.15f, 100.f});
        add(Vec3{0.f, 0.f, i * 11.f + 0.5f}, Vec3{100.f, 0.15f, 2.f});
        for (int j = -5; j <= 5; ++j) {
            add(Vec3{i * 11.f + 5.5f, -0.05f, j * 11.f + 5.5f}, Vec3{8.f + jitter(rng), 0.1f, 8.f});
            if ((i + j) % 4 == 0) add(Vec3{i * 11.f + 5.f, 3.f, j * 11.f + 5.f}, Vec3{4.f, 6.f, 3.f + jitter(rng)});
        }
    }
    Steps(3);
    ExpectRaysSee(slabs, rng, "settled");

    // A third goes, a few move, more arrive: a share of the tree large enough to rebuild it.
    for (size_t k = 0; k < slabs.size(); k += 3) World::Get().DestroyImmediate(slabs[k].go);
    std::vector<Slab> kept;
    for (size_t k = 0; k < slabs.size(); ++k)
        if (k % 3 != 0) kept.push_back(slabs[k]);
    slabs.swap(kept);
    for (size_t k = 0; k < slabs.size(); k += 7) {
        slabs[k].centre += Vec3{0.f, 2.f, 1.f};
        slabs[k].go->transform().SetPosition(slabs[k].centre);
    }
    for (int k = 0; k < 40; ++k) add(Vec3{jitter(rng) * 50.f, 8.f, jitter(rng) * 50.f}, Vec3{3.f, 0.2f, 3.f});
    ExpectRaysSee(slabs, rng, "changed");
    Steps(260);
    ExpectRaysSee(slabs, rng, "rebuilt");

    // Contacts come from the same tree: a ball dropped on a slab rests on it.
    const Slab& under = slabs.back();
    Rigidbody* ball = Ball(under.centre + Vec3{0.f, 2.f, 0.f}, 0.5f);
    Steps(100);
    EXPECT_NEAR(ball->transform().Position().y, under.centre.y + under.size.y * 0.5f + 0.5f, 0.03f);
}

// A trickle of objects coming to rest and going, away from the rest of the city, leaves the tree
// of objects at rest as it was around it (lists of its leaves kept there hold), however long it
// runs; a batch of new objects has the tree rebuilt. Rays find what is there throughout.
TEST_F(PhysicsTest, AFewObjectsComingAndGoingLeaveTheTreeAtRestAsItWas) {
    std::vector<Slab> slabs;
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) {
            // Below where the rays start, which the check leaves out.
            const Vec3 centre{i * 9.f, -2.f, j * 9.f}, size{8.f, 0.2f, 8.f};
            slabs.push_back({Box(centre, size), centre, size});
        }
    Steps(3);
    auto& broadphase = *static_cast<detail::Broadphase*>(PhysicsWorld::Get().Bullet().getBroadphase());
    const btDbvtVolume near = btDbvtVolume::FromMM(btVector3(-10, -3, -10), btVector3(10, 1, 10));
    const uint64_t settled = broadphase.FixedTreeChanges().Count();
    std::mt19937 rng(3);
    for (int round = 0; round < 8; ++round) {
        // A crate comes to rest out on the edge, and goes; seconds pass.
        GameObject* crate = Box(Vec3{50.f, -1.f, -50.f + round * 3.f}, Vec3{0.5f});
        Steps(40);
        World::Get().DestroyImmediate(crate);
        Steps(40);
    }
    EXPECT_GT(broadphase.FixedTreeChanges().Count(), settled + 8);
    EXPECT_FALSE(broadphase.FixedTreeChanges().Touched(settled, near)) << "rebuilt for a trickle";
    ExpectRaysSee(slabs, rng, "after a trickle");

    const uint64_t before = broadphase.FixedTreeChanges().Count();
    for (int k = 0; k < 60; ++k) {
        const Vec3 centre{-50.f + (k % 10) * 10.f, -3.f, -50.f + (k / 10) * 10.f}, size{2.f, 0.3f, 2.f};
        slabs.push_back({Box(centre, size), centre, size});
    }
    Steps(3);
    EXPECT_TRUE(broadphase.FixedTreeChanges().Touched(before, near)) << "not rebuilt for a batch";
    ExpectRaysSee(slabs, rng, "after a batch");
}

// A leaf's search of a tree meets the same leaves in the same order as the library's pair walk
// (the order pairs are found in orders the contacts): a leaf of the tree itself, one of another
// tree, flat and overlapping boxes of every size.
TEST(LeafSearch, MeetsWhatTheLibrarysWalkMeetsInItsOrder) {
    struct Record : btDbvt::ICollide {
        std::vector<std::pair<const btDbvtNode*, const btDbvtNode*>> met;
        void Process(const btDbvtNode* a, const btDbvtNode* b) override { met.emplace_back(a, b); }
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-60.f, 60.f), size(0.05f, 12.f);
    btDbvt tree, other;
    std::vector<btDbvtNode*> leaves, others;
    auto box = [&] {
        const btVector3 c(at(rng), at(rng) * 0.1f, at(rng));
        const btVector3 h(size(rng), size(rng) * 0.2f, size(rng));
        return btDbvtVolume::FromCE(c, h);
    };
    for (int i = 0; i < 900; ++i) leaves.push_back(tree.insert(box(), nullptr));
    for (int i = 0; i < 60; ++i) others.push_back(other.insert(box(), nullptr));
    std::vector<const btDbvtNode*> stack;
    size_t total = 0;
    for (const std::vector<btDbvtNode*>* from : {&leaves, &others}) {
        for (const btDbvtNode* leaf : *from) {
            Record theirs, mine;
            tree.collideTTpersistentStack(tree.m_root, leaf, theirs);
            engine::detail::CollideLeaf(tree.m_root, leaf, mine, stack);
            ASSERT_EQ(mine.met, theirs.met);
            total += mine.met.size();
        }
    }
    EXPECT_GT(total, 2000u);
    // An empty tree meets nothing.
    btDbvt empty;
    Record none;
    engine::detail::CollideLeaf(empty.m_root, leaves[0], none, stack);
    EXPECT_TRUE(none.met.empty());
}

// Triggers that follow bodies keep the bounds of their shapes where they are, and stay among the
// moving objects, whether their body falls, sleeps, is posed now and then or holds still while the
// trigger moves alone under it.
TEST_F(PhysicsTest, TriggersOnBodiesKeepTheirBoundsThroughEveryKindOfMove) {
    Box(Vec3{0.f, -0.5f, 0.f}, Vec3{40.f, 1.f, 40.f});
    Box(Vec3{8.f, 1.f, 0.f}, Vec3{1.f, 2.f, 1.f});  // the posed body's sensor runs into it
    auto sensorOn = [](Transform& parent, const Vec3& at) {
        auto* go = GameObject::Create("Sensor", &parent);
        go->transform().SetLocalPosition(at);
        auto* c = go->AddComponent<BoxCollider>(Vec3{0.6f, 0.4f, 0.8f});
        c->SetIsTrigger(true);
        return c;
    };
    Rigidbody* falling = Ball(Vec3{0.f, 4.f, 0.f});
    Rigidbody* resting = Ball(Vec3{-5.f, 0.5f, 0.f});
    auto* posedGo = GameObject::Create("Posed");
    posedGo->transform().SetPosition(Vec3{0.f, 1.f, 5.f});
    posedGo->AddComponent<SphereCollider>(0.3f);
    posedGo->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* stillGo = GameObject::Create("Still");
    stillGo->transform().SetPosition(Vec3{0.f, 1.f, -5.f});
    stillGo->AddComponent<SphereCollider>(0.3f);
    stillGo->AddComponent<Rigidbody>()->SetIsKinematic(true);
    std::vector<Collider*> sensors = {sensorOn(falling->transform(), Vec3{0.f, 0.f, 0.6f}),
                                      sensorOn(resting->transform(), Vec3{0.6f, 0.f, 0.f}),
                                      sensorOn(posedGo->transform(), Vec3{0.f, 0.f, 0.f}),
                                      sensorOn(stillGo->transform(), Vec3{0.f, 0.f, 0.6f})};
    auto* enters = sensors[2]->gameObject().AddComponent<EnterCount>();
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int step = 0; step < 240; ++step) {
        if (step % 3 == 0) posedGo->transform().SetPosition(Vec3{step * 0.05f, 1.f, 0.f});
        if (step % 50 == 10) sensors[3]->transform().SetLocalPosition(Vec3{0.f, 0.f, 0.6f + step * 0.01f});
        Steps(1);
        for (Collider* c : sensors) {
            btCollisionObject* o = c->State().object.get();
            ASSERT_NE(o, nullptr);
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
            ASSERT_EQ(proxy->m_aabbMin, lo - reach) << c->transform().Parent()->gameObject().Name()
                                                   << ", step " << step;
            ASSERT_EQ(proxy->m_aabbMax, hi + reach);
            EXPECT_NE(proxy->stage, btDbvtBroadphase::STAGECOUNT) << "a follower went to the tree at rest";
        }
    }
    EXPECT_TRUE(resting->IsSleeping());
    EXPECT_LT(falling->transform().Position().y, 0.6f);
    EXPECT_EQ(enters->enters, 1);
}

// A body with no shapes of its own, carrying only a trigger as a character's sensor does, is kept
// in neither tree (it can pair with nothing and no query meets it), while its trigger follows it,
// meets what it passes and is found by queries; bodies come and go cleanly around it.
TEST_F(PhysicsTest, ABodyWithoutShapesIsInNoTreeWhileItsTriggerWorks) {
    GameObject* post = Box(Vec3{6.f, 1.f, 0.f}, Vec3{1.f, 2.f, 1.f});
    auto* carrier = GameObject::Create("Carrier");
    carrier->transform().SetPosition(Vec3{0.f, 1.f, 0.f});
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* sensor = GameObject::Create("Sensor", &carrier->transform());
    sensor->AddComponent<SphereCollider>(0.4f)->SetIsTrigger(true);
    auto* enters = sensor->AddComponent<EnterCount>();
    Rigidbody* ball = Ball(Vec3{-3.f, 3.f, 0.f});
    auto& broadphase = *static_cast<detail::Broadphase*>(PhysicsWorld::Get().Bullet().getBroadphase());
    for (int step = 0; step < 120; ++step) {
        carrier->transform().SetPosition(Vec3{step * 0.06f, 1.f, 0.f});
        Steps(1);
        const auto* proxy = static_cast<const btDbvtProxy*>(rb->State().body->getBroadphaseHandle());
        ASSERT_NE(proxy, nullptr);
        ASSERT_EQ(proxy->leaf, nullptr) << "step " << step;
        EXPECT_NEAR(proxy->m_aabbMin.x(), step * 0.06f, 0.1f);
        if (step == 60) World::Get().DestroyImmediate(&ball->gameObject());
    }
    EXPECT_EQ(enters->enters, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{7.2f, 5.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 10.f, Layers::kAll,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, sensor->GetComponent<Collider>());
    EXPECT_EQ(broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves, 2) << "the post and the trigger";
    World::Get().DestroyImmediate(carrier);
    World::Get().DestroyImmediate(post);
    Steps(2);
    EXPECT_EQ(broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves, 0);
}

}  // namespace
