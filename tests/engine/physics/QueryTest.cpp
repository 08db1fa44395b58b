// Ray, line, sphere and overlap queries: inside starts, back faces, sorting, masks and triggers.
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// The capsule reaches from y = 0 to y = 2 and the ray starts at its centre, so the collider round
// the start must be passed over. No step runs, so gravity has not moved the player.
TEST_F(PhysicsTest, RayFromInsideACapsuleHitsTheWallBehindIt) {
    auto* player = GameObject::Create("Player");
    player->AddComponent<CapsuleCollider>(0.5f, 2.f, Vec3{0.f, 1.f, 0.f});
    player->AddComponent<Rigidbody>();
    GameObject* wall = Box(Vec3{0.f, 1.f, 3.f}, Vec3{4.f, 4.f, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 1.f, 0.f}, Vec3{0.f, 0.f, 1.f}, &hit, 10.f));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    // The wall is 0.5 thick and centred at z = 3, so its near face is at 3 - 0.25 = 2.75.
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    // The list of all hits leaves out the enclosing capsule too, which makes the wall the one
    // entry.
    EXPECT_EQ(Physics::RaycastAll(Vec3{0.f, 1.f, 0.f}, Vec3{0.f, 0.f, 1.f}, 10.f).size(), 1u);
    // From outside the capsule is hit, with its body.
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 1.f, -3.f}, Vec3{0.f, 0.f, 1.f}, &hit, 10.f));
    EXPECT_EQ(hit.transform, &player->transform());
    EXPECT_EQ(hit.rigidbody, player->GetComponent<Rigidbody>());
    // The capsule's surface is at z = -0.5 on this side, 2.5 from the start at z = -3. The
    // tolerance is wider than for the flat wall.
    EXPECT_NEAR(hit.distance, 2.5f, 5e-3f);
}

// The boxes are created out of order along the ray, so creation order cannot pass for sorting by
// distance.
TEST_F(PhysicsTest, RaycastAllIsSortedAndNonAllocKeepsTheNearest) {
    for (float z : {7.f, 3.f, 5.f, 9.f}) Box(Vec3{0.f, 0.f, z}, Vec3{1.f});
    auto hits = Physics::RaycastAll(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, 100.f);
    ASSERT_EQ(hits.size(), 4u);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    // Room for two of the four hits: the call must keep the nearest two, whose faces are at 3 -
    // 0.5 = 2.5 and 5 - 0.5 = 4.5, and not the first two it comes across.
    RaycastHit buffer[2];
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray{Vec3{0.f}, Vec3{0.f, 0.f, 1.f}}, buffer, 2, 100.f), 2);
    EXPECT_NEAR(buffer[1].distance, 4.5f, 1e-3f);
    // The nearest face is 2.5 away, so a ray of length 2 ends short of it. The null hit pointer
    // asks only for yes or no.
    EXPECT_FALSE(Physics::Raycast(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, nullptr, 2.f));
    EXPECT_TRUE(Physics::Raycast(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}));  // unlimited length
}

// A ray through static boxes and spheres, a mesh, a trigger, moving bodies of one and of two
// shapes on their own layers, and a capsule it starts in: for every mask and trigger switch the
// nearest hit, the nearest n for every n and the nearest one a filter takes all agree with the
// sorted list of all hits, however the objects lie in the broadphase.
TEST_F(PhysicsTest, NearestHitsAgreeWithAllHitsForEveryCapacityAndFilter) {
    // Without gravity the bodies stay on the ray's line through the step before the queries.
    Physics::SetGravity(Vec3{0.f});
    // Shuffled depths, chosen with the other objects' places so that nothing on the ray overlaps
    // and no two entry distances are equal. Ties would leave the order of the sorted list open.
    const float zs[] = {13.f, 2.f, 21.f, 8.f, 17.f, 5.f, 25.f, 11.f, 3.5f, 19.f, 15.f, 23.f};
    for (float z : zs) {
        Box(Vec3{0.f, 0.f, z}, Vec3{1.f, 1.f, 0.5f});
        Box(Vec3{3.f, 0.f, z}, Vec3{1.f});  // beside the ray
    }
    Box(Vec3{0.f, 0.f, 9.5f}, Vec3{2.f, 2.f, 0.2f}, true)->SetLayer(10);
    auto* ball = GameObject::Create("Sphere");
    ball->transform().SetPosition(Vec3{0.f, 0.f, 6.5f});
    ball->AddComponent<SphereCollider>(0.4f);
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = {{-1.f, -1.f, 0.f}, {-1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {1.f, -1.f, 0.f}};
    // Wound to face -z, towards the start of the ray. Seen from behind, the quad would not be
    // reported at all.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    auto* quad = GameObject::Create("Quad");
    quad->transform().SetPosition(Vec3{0.f, 0.f, 14.f});
    quad->AddComponent<MeshCollider>(mesh);
    Rigidbody* mover = Ball(Vec3{0.f, 0.f, 12.f}, 0.3f);
    mover->gameObject().SetLayer(9);
    auto* pair = GameObject::Create("Pair");
    pair->transform().SetPosition(Vec3{0.f, 0.f, 16.f});
    pair->AddComponent<BoxCollider>(Vec3{0.5f});
    pair->AddComponent<Rigidbody>();
    // The part joins the body of Pair as a second shape at z = 16 + 2 = 18. Only the part is put
    // on layer 9 here, so a mask has to be applied to single shapes and not to the whole body.
    auto* part = GameObject::Create("Part", &pair->transform());
    part->transform().SetLocalPosition(Vec3{0.f, 0.f, 2.f});
    part->AddComponent<BoxCollider>(Vec3{0.5f});
    part->SetLayer(9);
    // The ray starts at the origin, inside this capsule, so it must be missing from every result
    // below.
    auto* start = GameObject::Create("Start");
    start->AddComponent<CapsuleCollider>(0.5f, 2.f);
    start->AddComponent<Rigidbody>();
    Steps(1);

    struct Case {
        uint32_t mask;
        QueryTriggerInteraction q;
    };
    const Case cases[] = {{Layers::kAll, QueryTriggerInteraction::Collide},
                          {Layers::kAll, QueryTriggerInteraction::Ignore},
                          {1u << 9, QueryTriggerInteraction::Collide},
                          {Layers::kAll & ~(1u << 9), QueryTriggerInteraction::Collide},
                          {1u << 10, QueryTriggerInteraction::Ignore}};
    const Ray ray{Vec3{0.f}, Vec3{0.f, 0.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask << " q " << static_cast<int>(c.q));
        // The reference for the rest of the loop body: the other forms of the query are compared
        // with this list by index.
        const auto all = Physics::RaycastAll(ray, 30.f, c.mask, c.q);
        bool mine = false, moverSeen = false;
        for (const RaycastHit& h : all) {
            mine |= h.collider == start->GetComponent<Collider>();
            moverSeen |= h.rigidbody == mover;
            // Reads as an implication: a hit on layer 9 is allowed only if the mask has bit 9. The
            // next check does the same for triggers and the Collide switch.
            EXPECT_TRUE(h.collider->gameObject().Layer() != 9 || (c.mask & (1u << 9)));
            EXPECT_TRUE(!h.collider->IsTrigger() || c.q == QueryTriggerInteraction::Collide);
        }
        EXPECT_FALSE(mine);
        // The moving ball is no trigger, so the mask alone decides whether it is seen, and it must
        // be there whenever bit 9 is set.
        EXPECT_EQ(moverSeen, (c.mask & (1u << 9)) != 0);
        RaycastHit nearest;
        ASSERT_EQ(Physics::Raycast(ray, &nearest, 30.f, c.mask, c.q), !all.empty());
        // The miss has been checked by now, and the code below reads all[0].
        if (all.empty()) continue;
        EXPECT_EQ(nearest.collider, all[0].collider);
        RaycastHit buffer[32];
        // Goes one past the number of hits, to see that a buffer with room to spare is filled only
        // as far as there are hits. The ray can meet 18 objects (12 boxes, trigger, sphere, quad,
        // ball and the pair's two shapes), so the capacity stays at 19 or less, within the 32
        // entries.
        for (int cap = 1; cap <= static_cast<int>(all.size()) + 1; ++cap) {
            const int n = Physics::RaycastNonAlloc(ray, buffer, cap, 30.f, c.mask, c.q);
            ASSERT_EQ(n, std::min(cap, static_cast<int>(all.size()))) << "capacity " << cap;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(buffer[i].collider, all[static_cast<size_t>(i)].collider) << cap << " " << i;
                EXPECT_FLOAT_EQ(buffer[i].distance, all[static_cast<size_t>(i)].distance);
            }
        }
        // The filter passes over the nearest two.
        const Physics::ColliderFilter farther = [&](const Collider& col) {
            // True accepts a collider. The size test comes first so that all[1] is not read when
            // there is a single hit.
            return &col != all[0].collider && (all.size() < 2 || &col != all[1].collider);
        };
        RaycastHit taken;
        // With one or two hits the filter refuses them all, and the ray must report a miss instead
        // of falling back on a refused collider.
        ASSERT_EQ(Physics::Raycast(ray, &taken, 30.f, c.mask, c.q, farther), all.size() > 2);
        if (all.size() > 2) {
            EXPECT_EQ(taken.collider, all[2].collider);
        }
        // Refusing any one of them (a box, the sphere, the quad, a child of the pair or the
        // moving ball) leaves the nearest of the others, where the unfiltered ray met it.
        for (size_t refused = 0; refused < all.size(); ++refused) {
            const Physics::ColliderFilter allBut = [&](const Collider& col) { return &col != all[refused].collider; };
            // Refusing all[0] moves the answer on to all[1]; refusing a later one leaves all[0]
            // the nearest.
            const size_t expected = refused == 0 ? 1 : 0;
            RaycastHit other;
            ASSERT_EQ(Physics::Raycast(ray, &other, 30.f, c.mask, c.q, allBut), all.size() > 1) << refused;
            // A single hit that is refused leaves nothing to compare, and all[1] would not exist.
            if (all.size() < 2) continue;
            EXPECT_EQ(other.collider, all[expected].collider) << refused;
            // Compared exactly, with no tolerance: a filter may change which hit is chosen but not
            // the distance worked out for it.
            EXPECT_EQ(other.distance, all[expected].distance) << refused;
        }
    }
}

TEST_F(PhysicsTest, MeshBackFacesAreNotReported) {
    auto mesh = std::make_shared<PhysicsMesh>();
    // A quad in the plane z = 0 facing -z: cross(v1 - v0, v2 - v0) = -z.
    mesh->vertices = {{-1.f, -1.f, 0.f}, {-1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {1.f, -1.f, 0.f}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    GameObject::Create("Quad")->AddComponent<MeshCollider>(mesh);
    RaycastHit hit;
    // Both rays are 5 long and start 2 from the quad, so the miss from behind comes from the side
    // they meet and not from their reach.
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 0.f, -2.f}, Vec3{0.f, 0.f, 1.f}, &hit, 5.f));
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    // The ray meets the quad on the diagonal its two triangles share, so either may be reported;
    // only a valid index is asked for.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast(Vec3{0.f, 0.f, 2.f}, Vec3{0.f, 0.f, -1.f}, &hit, 5.f));
}

// One combination of mask and trigger switch, with whether the trigger box and the solid box are
// expected to be found.
struct FilterCase {
    const char* name;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    bool hitsTrigger, hitsWall;
};

// Joins the fixture with googletest's parameter interface, so the world is still reset for each
// parameter.
class QueryFilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QueryFilterTest, MasksAndTheTriggerSwitchFilter) {
    const FilterCase& c = GetParam();
    // The zone fills z = 2 to 4 and the wall z = 5 to 7, both on the ray's path. Since the ray can
    // reach both, what is missing from the hits was filtered out.
    GameObject* zone = Box(Vec3{0.f, 0.f, 3.f}, Vec3{2.f}, true);
    zone->SetLayer(10);
    GameObject* wall = Box(Vec3{0.f, 0.f, 6.f}, Vec3{2.f});
    wall->SetLayer(13);
    auto hits = Physics::RaycastAll(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, 20.f, c.mask, c.triggers);
    bool trig = false, w = false;
    for (auto& h : hits) {
        trig |= h.collider == zone->GetComponent<Collider>();
        w |= h.collider == wall->GetComponent<Collider>();
    }
    EXPECT_EQ(trig, c.hitsTrigger) << c.name;
    EXPECT_EQ(w, c.hitsWall) << c.name;
    // The sphere spans z = 3.5 to 5.5 and so reaches half a unit into each box. The expected count
    // is the sum of the two flags, 0 to 2.
    auto overlaps = Physics::OverlapSphere(Vec3{0.f, 0.f, 4.5f}, 1.f, c.mask, c.triggers);
    EXPECT_EQ(overlaps.size(), static_cast<size_t>(c.hitsTrigger) + static_cast<size_t>(c.hitsWall)) << c.name;
}

// The first case passes UseGlobal and expects the trigger, so it depends on the global setting
// letting queries hit triggers.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryFilterTest,
    ::testing::Values(FilterCase{"all, global (hits triggers)", Layers::kAll, QueryTriggerInteraction::UseGlobal, true, true},
                      FilterCase{"all, ignore triggers", Layers::kAll, QueryTriggerInteraction::Ignore, false, true},
                      FilterCase{"wall layer only", 1u << 13, QueryTriggerInteraction::Collide, false, true},
                      FilterCase{"sensor layer only", 1u << 10, QueryTriggerInteraction::Collide, true, false},
                      FilterCase{"neither layer", 1u << 0, QueryTriggerInteraction::Collide, false, false}));

// One shape and one ray with the entry expected. The shape is placed at (0, 0, 5) by the test,
// while origin and direction are in world space. The normal is not read when no hit is expected.
struct EntryCase {
    const char* name;
    int shape;  // 0 box, 1 sphere, 2 capsule
    // A capsule's height includes its caps: radius 0.5 and height 3 put the cap centres 1 from the
    // middle and the tips at 1.5.
    Vec3 size;  // box size; radius and height; direction in z for a capsule
    Vec3 euler;
    Vec3 origin, direction;
    float distance;  // negative: no hit
    Vec3 normal;
};

// Found by googletest through argument lookup, so a failing case is printed by its name and not as
// raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class RayEntryTest : public PhysicsTest, public ::testing::WithParamInterface<EntryCase> {};

// Entries into boxes are exact, far along a large box as well; spheres and capsules within the
// library's centimetre.
TEST_P(RayEntryTest, MeetsTheSurfaceWhereItIs) {
    const EntryCase& c = GetParam();
    auto* go = GameObject::Create("Shape");
    go->transform().SetPosition(Vec3{0.f, 0.f, 5.f});
    go->transform().SetEulerAngles(c.euler);
    if (c.shape == 0) go->AddComponent<BoxCollider>(c.size);
    if (c.shape == 1) go->AddComponent<SphereCollider>(c.size.x);
    if (c.shape == 2) go->AddComponent<CapsuleCollider>(c.size.x, c.size.y)->SetDirection(static_cast<int>(c.size.z));
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, glm::normalize(c.direction), &hit, 20.f);
    ASSERT_EQ(found, c.distance >= 0.f) << c.name;
    // The direction goes in as written here, not normalised. In the first case its length is
    // sqrt(1.01), and the number of hits must still agree with the normalised ray above.
    EXPECT_EQ(Physics::RaycastAll(c.origin, c.direction, 20.f).size(), found ? 1u : 0u) << c.name;
    if (!found) return;
    // Boxes are held to a tenth of a millimetre if a unit is a metre, curved shapes to a hundred
    // times that. Normals get three times the tolerance of distances.
    const float tolerance = c.shape == 0 ? 1e-4f : 1e-2f;
    EXPECT_NEAR(hit.distance, c.distance, tolerance) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(hit.normal[i], c.normal[i], 3.f * tolerance) << c.name << " normal " << i;
    // The point is checked against the ray itself, so a hit whose distance is right but whose
    // point lies off the ray fails.
    const Vec3 expected = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expected), 0.f, tolerance) << c.name;
}

// Sine and cosine of 45 degrees, the two parts of the unit normal on the turned box's face.
const float kDiag = 0.70710678f;

// The distances follow from plain geometry. The large box has its top at y = 1, so a ray from y =
// 5 drops 4 while its length grows by sqrt(1.01). The turned box has its edge sqrt(2) from the
// centre, and 0.5 to the side that shrinks to sqrt(2) - 0.5. The sphere met 0.6 off centre is
// entered 0.8 before its centre, at 5 - 0.8 = 4.2. The capsule cap met 0.3 above its centre gives
// sqrt(0.25 - 0.09) = 0.4, hence 4.6.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayEntryTest,
    ::testing::Values(
        EntryCase{"far across a large box", 0, {400.f, 2.f, 400.f}, {}, {180.f, 5.f, 183.f}, {-0.1f, -1.f, 0.f},
                  4.f * std::sqrt(1.01f), {0.f, 1.f, 0.f}},
        EntryCase{"turned box, slanted face", 0, {2.f, 2.f, 2.f}, {0.f, 45.f, 0.f}, {-5.f, 0.f, 5.5f},
                  {1.f, 0.f, 0.f}, 5.f - (std::sqrt(2.f) - 0.5f), {-kDiag, 0.f, kDiag}},
        EntryCase{"past a box", 0, {2.f, 2.f, 2.f}, {}, {-5.f, 1.5f, 5.f}, {1.f, 0.f, 0.f}, -1.f, {}},
        EntryCase{"from inside a box", 0, {2.f, 2.f, 2.f}, {}, {0.f, 0.f, 5.f}, {1.f, 0.f, 0.f}, -1.f, {}},
        EntryCase{"sphere off centre", 1, {1.f, 0.f, 0.f}, {}, {0.6f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 4.2f,
                  {0.6f, 0.f, -0.8f}},
        EntryCase{"from inside a sphere", 1, {1.f, 0.f, 0.f}, {}, {0.f, 0.f, 5.2f}, {0.f, 0.f, 1.f}, -1.f, {}},
        EntryCase{"capsule side", 2, {0.5f, 3.f, 1.f}, {}, {0.f, 0.7f, 0.f}, {0.f, 0.f, 1.f}, 4.5f, {0.f, 0.f, -1.f}},
        EntryCase{"capsule cap", 2, {0.5f, 3.f, 1.f}, {}, {0.f, 1.3f, 0.f}, {0.f, 0.f, 1.f}, 4.6f, {0.f, 0.6f, -0.8f}},
        EntryCase{"capsule down its axis", 2, {0.5f, 3.f, 1.f}, {}, {0.f, 5.f, 5.f}, {0.f, -1.f, 0.f}, 3.5f,
                  {0.f, 1.f, 0.f}},
        EntryCase{"capsule lying along x", 2, {0.5f, 3.f, 0.f}, {}, {1.2f, 5.f, 5.f}, {0.f, -1.f, 0.f},
                  5.f - std::sqrt(0.21f), {0.4f, std::sqrt(0.84f), 0.f}},
        EntryCase{"turned capsule", 2, {0.5f, 3.f, 1.f}, {0.f, 0.f, 90.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 4.5f,
                  {0.f, 0.f, -1.f}},
        EntryCase{"from inside a capsule", 2, {0.5f, 3.f, 1.f}, {}, {0.f, 1.4f, 5.f}, {0.f, 1.f, 0.f}, -1.f, {}}));

// A body whose shapes lie on different layers: each query reports the shapes its mask takes.
TEST_F(PhysicsTest, ABodysShapesAreFilteredByTheirOwnLayers) {
    Physics::SetGravity(Vec3{0.f});
    auto* root = GameObject::Create("Car");
    root->SetLayer(12);
    root->transform().SetPosition(Vec3{0.f, 0.f, 5.f});
    root->AddComponent<BoxCollider>(Vec3{1.f});
    root->AddComponent<Rigidbody>();
    // The roof has no Rigidbody of its own and becomes a shape of the car's body, at z = 5 + 2 = 7
    // and on a layer of its own.
    auto* roof = GameObject::Create("Roof", &root->transform());
    roof->SetLayer(14);
    roof->transform().SetLocalPosition(Vec3{0.f, 0.f, 2.f});
    roof->AddComponent<SphereCollider>(0.5f);
    Steps(1);
    const Collider* body = root->GetComponent<Collider>();
    const Collider* top = roof->GetComponent<Collider>();
    struct Case {
        uint32_t mask;
        std::vector<const Collider*> found;
    };
    // The expected colliders are listed in the order the ray meets them: the box at z = 4.5, then
    // the sphere at z = 6.5. The last mask names a layer neither shape is on.
    for (const Case& c : {Case{Layers::kAll, {body, top}}, Case{1u << 12, {body}}, Case{1u << 14, {top}},
                          Case{1u << 3, {}}}) {
        std::vector<const Collider*> rays, overlaps, sweeps;
        for (const RaycastHit& h : Physics::RaycastAll(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, 20.f, c.mask)) rays.push_back(h.collider);
        // The sweep starts at z = -2, clear of both shapes, because shapes overlapped at the start
        // are skipped.
        for (const RaycastHit& h : Physics::SphereCastAll(Vec3{0.f, 0.f, -2.f}, 0.2f, Vec3{0.f, 0.f, 1.f}, 20.f, c.mask))
            sweeps.push_back(h.collider);
        // The sphere spans z = 5 to 7, which takes in the back of the box (up to 5.5) and the
        // front of the roof (from 6.5).
        for (Collider* f : Physics::OverlapSphere(Vec3{0.f, 0.f, 6.f}, 1.f, c.mask)) overlaps.push_back(f);
        // Overlaps have no distance to order them by, so both sides are sorted by address before
        // they are compared. Rays and sweeps are compared unsorted, which checks their order as
        // well.
        std::sort(overlaps.begin(), overlaps.end());
        std::vector<const Collider*> sorted = c.found;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(rays, c.found) << c.mask;
        EXPECT_EQ(sweeps, c.found) << c.mask;
        EXPECT_EQ(overlaps, sorted) << c.mask;
    }
}

TEST_F(PhysicsTest, SphereCastSkipsStartOverlapsAndOverlapsFindBodiesAndStatics) {
    GameObject* near = Box(Vec3{0.f}, Vec3{1.f});
    GameObject* far = Box(Vec3{0.f, 0.f, 5.f}, Vec3{1.f});
    RaycastHit hit;
    // The sphere starts at the centre of the near box, which is skipped. It touches the far box's
    // face at z = 4.5 when its own centre is at 4: the distance is the centre's travel, the point
    // is on the surface.
    ASSERT_TRUE(Physics::SphereCast(Vec3{0.f}, 0.5f, Vec3{0.f, 0.f, 1.f}, &hit, 10.f));
    EXPECT_EQ(hit.collider, far->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
    // Started from z = -5 the sphere overlaps nothing, so now both boxes count.
    EXPECT_EQ(Physics::SphereCastAll(Vec3{0.f, 0.f, -5.f}, 0.5f, Vec3{0.f, 0.f, 1.f}, 20.f).size(), 2u);

    Rigidbody* ball = Ball(Vec3{3.f, 0.f, 0.f});
    // The sphere spans x = 0.4 to 2.6 and reaches 0.1 into both the static box (up to 0.5) and the
    // ball (from 2.5).
    auto found = Physics::OverlapSphere(Vec3{1.5f, 0.f, 0.f}, 1.1f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(Physics::CheckSphere(Vec3{3.f, 0.f, 0.f}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vec3{3.f, 3.f, 0.f}, 0.1f));
    // The second vector holds half extents: the box runs from z = 0.5 to 4.5 and just meets both
    // boxes. Taken as a full size it would reach neither.
    auto boxed = Physics::OverlapBox(Vec3{0.f, 0.f, 2.5f}, Vec3{0.2f, 0.2f, 2.f});
    EXPECT_EQ(boxed.size(), 2u);
    EXPECT_EQ(ball->GetComponent<Collider>()->AttachedRigidbody(), ball);
    (void)near;
}

// A body's shape on a child object moves with the child, and with the body, also while the
// body rests.
TEST_F(PhysicsTest, QueriesFollowABodysChildShapes) {
    Physics::SetGravity(Vec3{0.f});
    auto* root = GameObject::Create("Body");
    root->AddComponent<BoxCollider>(Vec3{1.f});
    root->AddComponent<Rigidbody>();
    auto* child = GameObject::Create("Part", &root->transform());
    child->AddComponent<BoxCollider>(Vec3{1.f});
    child->transform().SetLocalPosition(Vec3{3.f, 0.f, 0.f});
    Steps(2);
    RaycastHit hit;
    const Vec3 down{0.f, -1.f, 0.f};
    ASSERT_TRUE(Physics::Raycast(Vec3{3.f, 5.f, 0.f}, down, &hit, 10.f));
    EXPECT_EQ(hit.collider, child->GetComponent<Collider>());
    // Only the child is moved, and SyncTransforms brings the change to the queries without a step.
    // The old place must be empty as well as the new one filled.
    child->transform().SetLocalPosition(Vec3{0.f, 0.f, 3.f});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vec3{3.f, 5.f, 0.f}, down, nullptr, 10.f));
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 5.f, 3.f}, down, &hit, 10.f));
    EXPECT_EQ(hit.collider, child->GetComponent<Collider>());
    Steps(2);
    // Now only the root moves; the child keeps its local (0, 0, 3) and must turn up at (10, 0, 3).
    root->transform().SetPosition(Vec3{10.f, 0.f, 0.f});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vec3{10.f, 5.f, 3.f}, down, &hit, 10.f));
    EXPECT_EQ(hit.collider, child->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// Objects at rest sit in the broadphase's tree of resting objects, whose leaves short rays read
// from lists kept by block: the lists must follow objects that come to rest, move and go.
TEST_F(PhysicsTest, QueriesFollowObjectsThatRestMoveAndGo) {
    GameObject* wall = Box(Vec3{0.f, 0.f, 2.f}, Vec3{2.f});
    const Vec3 forward{0.f, 0.f, 1.f};
    Steps(5);  // at rest
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f}, forward, &hit, 3.f));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 1.f, 1e-4f);

    // (Queries of one step sync once: the moves are pushed by hand.)
    wall->transform().SetPosition(Vec3{0.f, 0.f, 2.5f});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f}, forward, &hit, 3.f));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    Steps(5);
    // The wall's near face is at z = 1.5 now, and the sphere reaches to 1.8.
    EXPECT_TRUE(Physics::CheckSphere(Vec3{0.f, 0.f, 1.3f}, 0.5f));
    wall->transform().SetPosition(Vec3{0.f, 10.f, 2.f});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vec3{0.f}, forward, nullptr, 3.f));
    EXPECT_TRUE(Physics::Raycast(Vec3{0.f, 10.f, 0.f}, forward, nullptr, 3.f));
    // The same sphere that found the wall above must come back empty, so no stale entry is left at
    // the old place.
    EXPECT_FALSE(Physics::CheckSphere(Vec3{0.f, 0.f, 1.3f}, 0.5f));
    EXPECT_EQ(Physics::OverlapSphere(Vec3{0.f, 10.f, 1.3f}, 0.5f), std::vector<Collider*>{wall->GetComponent<Collider>()});

    // A ball that falls onto a slab and sleeps there joins the resting tree.
    Box(Vec3{0.f, -1.f, 0.f}, Vec3{4.f, 0.2f, 4.f});
    Rigidbody* ball = Ball(Vec3{0.f, 0.f, 0.f}, 0.3f);
    Steps(300);
    ASSERT_TRUE(ball->IsSleeping());
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 1.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 3.f));
    EXPECT_EQ(hit.rigidbody, ball);
    // This sphere spans y = -0.6 to -0.4, inside the resting ball and clear of the slab, so the
    // ball is the only one found.
    EXPECT_EQ(Physics::OverlapSphere(Vec3{0.f, -0.5f, 0.f}, 0.1f).size(), 1u);

    // No step or sync by hand follows: the next queries must already miss both objects. The ray
    // now goes on to the slab, 1 + 0.9 = 1.9 down, which has no body.
    World::Get().DestroyImmediate(&ball->gameObject());
    World::Get().DestroyImmediate(wall);
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 1.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 3.f));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3{0.f, 10.f, 0.f}, forward, nullptr, 3.f));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3{0.f, -0.5f, 0.f}, 0.1f).empty());
}

TEST_F(PhysicsTest, QueriesSeeMovedObjectsAndEditedCapsules) {
    GameObject* wall = Box(Vec3{0.f, 0.f, 5.f}, Vec3{2.f});
    // Queried once before the move, so the wall is already known at its old place when it leaves.
    EXPECT_TRUE(Physics::Raycast(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, nullptr, 10.f));
    wall->transform().SetPosition(Vec3{0.f, 10.f, 5.f});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, nullptr, 10.f));

    auto* go = GameObject::Create("Capsule");
    auto* cap = go->AddComponent<CapsuleCollider>(0.5f, 2.f);
    RaycastHit hit;
    // The capsule's top is at half its height, y = 1, so the ray from y = 5 travels 4.
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 5.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 10.f));
    EXPECT_NEAR(hit.distance, 4.f, 5e-3f);
    // Edits to the shape must reach the next query without a sync by hand. The top drops to 0.6,
    // so the distance grows to 4.4.
    cap->SetHeight(1.2f);
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 5.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 10.f));
    EXPECT_NEAR(hit.distance, 4.4f, 5e-3f);
    cap->SetDirection(2);  // lying along z: the top is at its radius
    ASSERT_TRUE(Physics::Raycast(Vec3{0.f, 5.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 10.f));
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
    Bounds b = cap->GetBounds();
    // Along its axis the capsule reaches half its height, 1.2 / 2 = 0.6, which shows that the
    // bounds turned with the direction.
    EXPECT_NEAR(b.extents.z, 0.6f, 1e-3f);
    EXPECT_NEAR(cap->ClosestPoint(Vec3{0.f, 3.f, 0.f}).y, 0.5f, 1e-4f);
}

}  // namespace
