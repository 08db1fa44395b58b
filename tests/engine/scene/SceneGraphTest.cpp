// Hierarchy, transforms, component queries, weak handles, templates and scene loads.
#include "engine/math/Rotation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/TransformWatch.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Deliberately not a Behaviour, so a query for it has to find a component through a base that has
// no tie to the component classes.
struct IThing {
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};
struct Base : Behaviour {};
// IThing is the second base, so its pointer need not hold the same address as the Derived pointer.
// Tests that compare the two therefore cast to IThing first.
struct Derived : Base, IThing {
    int Value() const override { return 7; }
    int hits = 0;
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
};

// Counts calls and does nothing else: it reads no pose, so hearing a change does not make the
// watch ready for the next one.
struct CountingWatch : TransformWatch {
    int told = 0;
    void OnTransformStale() override { ++told; }
};

class Graph : public ::testing::Test {
protected:
    // The world is emptied before and after each test, because lookups by name or type would
    // otherwise find objects left by another test.
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

// The tolerance is absolute and applies to each component, which suits the small coordinates
// compared here. It would be too strict for floats in the millions, whose neighbours lie further
// apart than 1e-4.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(Graph, ParentingKeepsOrDropsWorldPose) {
    GameObject* p = GameObject::Create("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(math::Euler(0, 90, 0));
    GameObject* c = GameObject::Create("C");
    c->transform().SetPosition({10, 0, 5});
    // Passing true keeps the world pose and reworks the local values. The offset from the parent
    // is (0, 0, 5), and the turned parent's right axis is (0, 0, -1), which gives -5 along local
    // x.
    c->transform().SetParent(&p->transform(), true);
    ExpectNear(c->transform().Position(), {10, 0, 5});
    // Yaw +90 turns forward to right: a point 5 ahead of the parent's old forward is now 5 "behind" its right.
    ExpectNear(c->transform().LocalPosition(), {-5, 0, 0});
    ExpectNear(p->transform().Forward(), {1, 0, 0});

    GameObject* k = GameObject::Create("K");
    k->transform().SetLocalPosition({0, 0, 1});
    // Passing false keeps the local values, so the object jumps in the world: one unit along the
    // parent's forward (1, 0, 0) from x = 10 lands at x = 11.
    k->transform().SetParent(&p->transform(), false);
    ExpectNear(k->transform().Position(), {11, 0, 0});
    EXPECT_EQ(p->transform().Find("K"), &k->transform());
    EXPECT_TRUE(k->transform().IsChildOf(p->transform()));
    EXPECT_EQ(GameObject::Find("/P/C"), c);
    EXPECT_EQ(k->transform().Path(), "P/K");
}

// Renderers and physics resync what they hold when a transform's version moves, or when a watch
// tells them: both must follow every change along the parent chain, read before or after the world
// pose, and nothing else.
TEST_F(Graph, AVersionMovesWithEveryChangeAlongTheParentChainOnly) {
    Transform& root = GameObject::Create("Root")->transform();
    Transform& mid = GameObject::Create("Mid", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &mid)->transform();
    Transform& sibling = GameObject::Create("Sibling", &root)->transform();
    Transform& below = GameObject::Create("Below", &leaf)->transform();
    Transform& other = GameObject::Create("Other")->transform();
    CountingWatch watch;
    // Only the leaf is watched. Root and Mid are above it at the start, while Sibling, Below and
    // Other lie off its chain and serve as the changes that must go unheard.
    watch.Watch(&leaf);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in order and build on each other: the leaf hangs under Sibling for two of them
    // and then returns to Mid, so the second pass starts from the same hierarchy. In that pass Mid
    // is given the turn it already has and a move is still expected, so a set counts as a change
    // even when the value is equal.
    const std::vector<Case> cases = {
        {"own move", [&] { leaf.SetLocalPosition({1, 0, 0}); }, true},
        {"parent turned", [&] { mid.SetLocalRotation(math::Euler(0, 30, 0)); }, true},
        {"root moved", [&] { root.SetPosition({0, 2, 0}); }, true},
        {"root moved twice, the chain stale already", [&] {
             root.SetPosition({0, 3, 0});
             // The second set finds the chain already stale, so the watch is still told once, not
             // twice.
             root.SetPosition({0, 4, 0});
         }, true},
        {"re-parented", [&] { leaf.SetParent(&sibling, true); }, true},
        {"the new parent moved", [&] { sibling.SetLocalPosition({0, 0, 1}); }, true},
        {"the old parent moved", [&] { mid.SetLocalPosition({0, 0, 2}); }, false},
        {"back, keeping the world pose", [&] { leaf.SetParent(&mid, true); }, true},
        {"a sibling moved", [&] { sibling.SetLocalPosition({5, 0, 0}); }, false},
        {"a child moved", [&] { below.SetLocalPosition({0, 1, 0}); }, false},
        {"an unrelated object moved", [&] { other.SetPosition({9, 9, 9}); }, false},
        {"world pose read", [&] { (void)leaf.Position(); (void)leaf.Rotation(); }, false},
    };
    // The first pass asks only for versions between most changes, the second also reads poses.
    // This covers a change that arrives while the world pose is stale and one that arrives while
    // it is up to date.
    for (bool readPoseFirst : {false, true}) {
        for (const Case& c : cases) {
            if (readPoseFirst) (void)leaf.LocalToWorldMatrix();
            // This read also makes the watch ready again. Without it, in the pass that reads no
            // pose, a leaf left stale by one case would not report the next change.
            const uint64_t before = leaf.Version();
            watch.told = 0;
            c.change();
            // Reading the child brings the chain above it up to date before the leaf's version is
            // asked for. The change must still show in the leaf's number afterwards.
            if (readPoseFirst) (void)below.Position();
            EXPECT_EQ(leaf.Version() != before, c.moves) << c.what << (readPoseFirst ? ", pose read" : "");
            EXPECT_EQ(watch.told, c.moves ? 1 : 0) << c.what << (readPoseFirst ? ", pose read" : "");
            // Asking for the version must not move it, or holders would resync without cause.
            EXPECT_EQ(leaf.Version(), leaf.Version()) << c.what;
        }
    }
    // Below the leaf, the latest change of the chain shows as well.
    const uint64_t b = below.Version();
    root.SetLocalScale({2, 2, 2});
    EXPECT_GT(below.Version(), b);
    // Equality across two objects shows that a version is not a count of an object's own changes:
    // after a change at the root, an object below reports the root's number.
    EXPECT_EQ(below.Version(), root.Version());
}

// World matrices are built from the local values directly: the result must match the full
// translate * rotate * scale products down a chain, with non-uniform scales and turns.
TEST_F(Graph, WorldMatricesMatchTheChainOfLocalProductsUnderNonUniformScale) {
    Transform& root = GameObject::Create("Root")->transform();
    Transform& mid = GameObject::Create("Mid", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &mid)->transform();
    root.SetLocalPosition({3, -1, 2});
    root.SetLocalRotation(math::Euler(10, 40, -20));
    root.SetLocalScale({2, 0.5f, 3});
    mid.SetLocalPosition({0.5f, 2, -1});
    mid.SetLocalRotation(math::Euler(-30, 75, 5));
    mid.SetLocalScale({1, 4, 0.25f});
    leaf.SetLocalPosition({1, 1, 1});
    leaf.SetLocalRotation(math::Euler(0, -60, 90));
    leaf.SetLocalScale({-1, 2, 1});
    // Reference product for one object: scale applies first, then rotation, then translation, so
    // the factors are written in the reverse order.
    auto local = [](const Transform& t) {
        return glm::translate(Mat4(1.f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
               glm::scale(Mat4(1.f), t.LocalScale());
    };
    // A turned child under a non-uniform scale gets a sheared matrix, which no single position,
    // rotation and scale can express. The products must therefore be multiplied as whole matrices.
    const Mat4 expected = local(root) * local(mid) * local(leaf);
    const Mat4& world = leaf.LocalToWorldMatrix();
    // glm indexes by column first, so world[3] is the translation column.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(world[c][r], expected[c][r], 1e-5f) << c << "," << r;
    ExpectNear(leaf.Position(), Vec3(expected[3]));
    ExpectNear(leaf.TransformPoint({1, 2, 3}), Vec3(expected * Vec4(1, 2, 3, 1)));
    // The round trip needs an invertible matrix, so no scale in this chain may have a zero
    // component.
    ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint({1, 2, 3})), {1, 2, 3});
    // World rotation is the product of the local rotations and leaves scale out. Extracting it
    // from the matrix would not do, since the leaf's x scale of -1 mirrors the axes.
    const Quat q = root.LocalRotation() * mid.LocalRotation() * leaf.LocalRotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(leaf.Rotation(), q)), 1.f, 1e-5f);
    // A change high up reaches the leaf's next read.
    root.SetLocalScale({1, 1, 1});
    // Computed afresh because the earlier product holds the old root scale. Only the root was
    // touched, so a leaf that kept its cached pose would fail here.
    const Mat4 moved = local(root) * local(mid) * local(leaf);
    ExpectNear(leaf.Position(), Vec3(moved[3]));
}

// The world pose is worked out four lanes at a time; it must give the bits of the plain
// component-by-component sums, down chains with mirrored, flat and zero scales (whose zero terms
// must not turn the matrix's last row into -0 or a NaN).
TEST_F(Graph, WorldPosesAreTheBitsOfThePlainSums) {
    struct Local {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    struct Case {
        const char* what;
        std::vector<Local> chain;
    };
    // Each chain is listed from the root down. The -0.f entries matter because -0 equals 0 under
    // == but differs in its bits. With a zero-scaled root at (1, 2, 3), a child at (-1, -1, -1)
    // must land exactly on (1, 2, 3), through terms such as 0 * -1 = -0.
    const std::vector<Case> cases = {
        {"turns and non-uniform scales",
         {{{3, -1, 2}, {10, 40, -20}, {2, 0.5f, 3}},
          {{0.5f, 2, -1}, {-30, 75, 5}, {1, 4, 0.25f}},
          {{1, 1, 1}, {0, -60, 90}, {-1, 2, 1}},
          {{-0.f, 0.3f, 7}, {179, -179, 45}, {1, 1, 1}}}},
        {"mirrored and flattened",
         {{{0, 0, 0}, {0, 0, 0}, {-1, -1, -1}},
          {{-2, 0, -0.f}, {90, 0, 0}, {1, 0, 1}},
          {{1e-3f, -5e4f, 2}, {0, 0, 180}, {-3, 1, -0.5f}}}},
        {"zero scale above, negative offsets below",
         {{{1, 2, 3}, {33, 0, 0}, {0, 0, 0}},
          {{-1, -1, -1}, {0, 12, 0}, {-2, -2, -2}},
          {{-0.f, -0.f, -0.f}, {-90, 0, 0}, {1, 1, 1}}}},
        {"far from the origin",
         {{{1e6f, -3e5f, 2e6f}, {5, 5, 5}, {1, 1, 1}},
          {{0.125f, 1.75f, 0.0625f}, {-45, 130, 10}, {1.5f, 1.5f, 1.5f}}}},
    };
    // A byte comparison tells -0 from 0, which == would not. Both arguments must have the same
    // type, since the size is taken from the first.
    auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : cases) {
        std::vector<Transform*> chain;
        for (const Local& l : c.chain) {
            Transform& t = GameObject::Create("T", chain.empty() ? nullptr : chain.back())->transform();
            t.SetLocalPosition(l.position);
            t.SetLocalRotation(math::Euler(l.euler));
            t.SetLocalScale(l.scale);
            chain.push_back(&t);
        }
        // These two carry the pose down the chain: at the start of each pass they hold the
        // parent's world matrix and rotation, and at its end those of object i.
        Mat4 world(1.f);
        Quat rotation = kIdentity;
        for (size_t i = 0; i < chain.size(); ++i) {
            const Transform& t = *chain[i];
            const Mat3 r = glm::mat3_cast(t.LocalRotation());
            // Scaling the rotation's columns by x, y and z gives the same result as rotation times
            // scale, with no zero products added in.
            const Vec3 c0 = r[0] * t.LocalScale().x, c1 = r[1] * t.LocalScale().y, c2 = r[2] * t.LocalScale().z;
            // The root takes its local values as they are. Multiplying by an identity would add
            // zero terms, which can turn -0 into 0, and normalizing could alter the last bits of
            // the rotation.
            if (i == 0) {
                world = Mat4(Vec4(c0, 0.f), Vec4(c1, 0.f), Vec4(c2, 0.f), Vec4(t.LocalPosition(), 1.f));
                rotation = t.LocalRotation();
            } else {
                const Vec3 p0(world[0]), p1(world[1]), p2(world[2]), p3(world[3]);
                const Vec3& p = t.LocalPosition();
                // Float addition is not associative, so the order of the terms is part of the
                // expected result: x, y, z, then the parent's translation last. Regrouping them
                // could change the last bit and fail the comparison. The bottom row is written as
                // constants, not computed.
                world = Mat4(Vec4(p0 * c0.x + p1 * c0.y + p2 * c0.z, 0.f), Vec4(p0 * c1.x + p1 * c1.y + p2 * c1.z, 0.f),
                             Vec4(p0 * c2.x + p1 * c2.y + p2 * c2.z, 0.f), Vec4(p0 * p.x + p1 * p.y + p2 * p.z + p3, 1.f));
                // Normalized once at every level below the root. Doing it only at the end of the
                // chain could round differently.
                rotation = glm::normalize(rotation * t.LocalRotation());
            }
            EXPECT_TRUE(sameBits(t.LocalToWorldMatrix(), world)) << c.what << ", depth " << i;
            EXPECT_TRUE(sameBits(t.Rotation(), rotation)) << c.what << ", depth " << i;
            for (const Vec3& point : {Vec3(0.f), Vec3(1.5f, -2.f, 0.25f), Vec3(-1e4f, 3e3f, 7.f)})
                EXPECT_TRUE(sameBits(t.TransformPoint(point), Vec3(world * Vec4(point, 1.f)))) << c.what << ", depth " << i;
            // signbit is needed because a -0 here would pass a comparison with 0.
            EXPECT_EQ(std::signbit(t.LocalToWorldMatrix()[0][3]), false) << c.what << ", depth " << i;
            // This also catches a NaN, which equals nothing.
            EXPECT_EQ(t.LocalToWorldMatrix()[3][3], 1.f) << c.what << ", depth " << i;
        }
    }
}

// A watch is told once until the pose is read again; several watch one transform, and a watch
// that outlives its transform, or moves to another, stops hearing the first.
TEST_F(Graph, WatchesHearEachChangeOnceUntilReadAndOutliveTheirTransform) {
    GameObject* a = GameObject::Create("A");
    Transform& b = GameObject::Create("B")->transform();
    CountingWatch first, second;
    first.Watch(&a->transform());
    second.Watch(&a->transform());
    (void)a->transform().Position();
    a->transform().SetPosition({1, 0, 0});
    // No read separates the two sets, so the second finds the pose already stale and both watches
    // stay at one.
    a->transform().SetPosition({2, 0, 0});
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    (void)a->transform().Version();
    a->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(first.told, 2);
    // Watching another transform drops the earlier one, so a watch follows one transform at a
    // time.
    second.Watch(&b);
    EXPECT_EQ(first.Watched(), &a->transform());
    (void)a->transform().Version();
    (void)b.Version();
    a->transform().SetPosition({3, 0, 0});
    b.SetPosition({3, 0, 0});
    EXPECT_EQ(first.told, 3);
    // Two calls came from A and one from B. Had the watch stayed on A as well, this would be four.
    EXPECT_EQ(second.told, 3);
    World::Get().DestroyImmediate(a);
    // The watch reads null once its transform is destroyed. The pointer a is dead from here on, so
    // only the watches and B are used.
    EXPECT_EQ(first.Watched(), nullptr);
    // Clearing a watch whose transform is already gone must be accepted too.
    first.Watch(nullptr);
    EXPECT_EQ(second.Watched(), &b);
}

// A change marks its whole subtree stale in the order of the children lists, through reorders,
// moves and destroys, and never reaches objects made after a destroy in the places it freed.
TEST_F(Graph, AChangeReachesItsSubtreeInChildOrderThroughEveryEditOfTheHierarchy) {
    // The log is borrowed and starts as null, so it must be set before the watch can hear a
    // change.
    struct LogWatch : TransformWatch {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void OnTransformStale() override { log->push_back(name); }
    };
    std::vector<std::string> log;
    // Held by unique_ptr so that each watch stays at one address while the vector grows. Declared
    // after the log, so the watches are destroyed before the log they write to.
    std::vector<std::unique_ptr<LogWatch>> watches;
    auto make = [&](const char* name, Transform* parent) -> Transform& {
        Transform& t = GameObject::Create(name, parent)->transform();
        auto w = std::make_unique<LogWatch>();
        w->log = &log;
        w->name = name;
        w->Watch(&t);
        watches.push_back(std::move(w));
        return t;
    };
    // Names in hierarchy order, each pose read on the way so that the next change is heard.
    std::function<void(const Transform&, std::vector<std::string>&)> walk = [&](const Transform& t, auto& out) {
        (void)t.Position();
        // The parent's name goes in before its children's, which is the order the change is
        // expected to arrive in.
        out.push_back(t.gameObject().Name());
        for (Transform* c : t.Children()) walk(*c, out);
    };
    // Takes the whole subtree with it, so references to the object or to anything below it are
    // dead afterwards.
    auto destroy = [](Transform& t) { World::Get().DestroyImmediate(&t.gameObject()); };

    Transform& root = make("root", nullptr);
    Transform& a = make("a", &root);
    Transform& a1 = make("a1", &a);
    Transform& a2 = make("a2", &a);
    Transform& a3 = make("a3", &a);
    Transform& b = make("b", &root);
    make("b1", &b);
    Transform& c = make("c", &root);
    Transform& spare = make("spare", nullptr);
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    // Each edit works on the hierarchy the previous ones left. By the time c goes out and back,
    // the root's children are c then a, so returning at the end gives a then c.
    const std::vector<Case> cases = {
        {"as built", [] {}},
        {"last child to the front", [&] { a3.SetAsFirstSibling(); }},
        {"first child to the back", [&] { a.SetAsLastSibling(); }},
        {"a child to the middle", [&] { a1.SetSiblingIndex(1); }},
        {"a subtree under another branch", [&] { b.SetParent(&a2); }},
        {"out to the root and back at the end", [&] {
             c.SetParent(nullptr);
             c.SetParent(&root, false);
         }},
        {"a middle child and its subtree destroyed, new objects elsewhere", [&] {
             // By now b and b1 hang under a2, so three objects go at once and no later case may
             // use a2 or b. The new objects belong to another tree, and a change under the root
             // must not reach them.
             destroy(a2);
             make("n1", &spare);
             make("n2", &spare);
         }},
        {"new children in the freed places", [&] {
             make("d1", &a);
             make("d2", &a1);
         }},
        {"a first child destroyed", [&] { destroy(*a.GetChild(0)); }},
        {"a last child destroyed", [&] { destroy(*a.GetChild(a.ChildCount() - 1)); }},
    };
    for (const Case& k : cases) {
        k.edit();
        // Moving the root must reach the whole tree, and moving a only its own part.
        for (Transform* moved : {&root, &a}) {
            std::vector<std::string> expected, unused;
            walk(root, expected);
            // The list is thrown away; the walk is done for its pose reads. With the watches under
            // spare ready to hear, a change that strayed there would show up in the log.
            walk(spare, unused);
            expected.clear();
            walk(*moved, expected);
            log.clear();
            // After the first round this sets the value already there, which still counts as a
            // change, so the edit itself leaves the shape alone.
            moved->SetLocalScale({1.f, 1.f, 1.f});
            // Watches of destroyed objects are still in the vector, so a stale name in the log
            // would fail here too.
            EXPECT_EQ(log, expected) << k.what << ", moving " << moved->gameObject().Name();
        }
    }

    // A new scene's objects take the places of the old scene's, which went in no set order.
    SceneManager::Register("Fresh", [](Scene&) {});
    // The load removes the objects built above, so the references to them must not be used after
    // this line.
    SceneManager::LoadScene("Fresh");
    Transform& top = make("top", nullptr);
    // The inner call runs first, so y exists before x is created under it.
    make("x", &make("y", &top));
    make("z", &top);
    std::vector<std::string> expected;
    // Walked for its pose reads alone, which let the next move be heard. The comparison uses a
    // list written out by hand, so it does not rest on the walk's own order.
    walk(top, expected);
    log.clear();
    top.SetPosition({1.f, 0.f, 0.f});
    EXPECT_EQ(log, (std::vector<std::string>{"top", "y", "x", "z"}));
}

TEST_F(Graph, ComponentQueriesFindBaseTypesInterfacesChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    auto* d = child->AddComponent<Derived>();
    EXPECT_EQ(child->GetComponent<Base>(), d);
    EXPECT_EQ(child->GetComponent<IThing>()->Value(), 7);
    EXPECT_EQ(root->GetComponentInChildren<Derived>(), d);
    // The search upwards starts at the component's own object, so it finds itself.
    EXPECT_EQ(d->GetComponentInParent<Derived>(), d);
    EXPECT_EQ(FindObjectOfType<IThing>(), static_cast<IThing*>(d));
    // From here the queries skip the inactive child unless they are passed true.
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Derived>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Derived>(true), d);
    EXPECT_EQ(FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Derived>(true), d);
}

TEST_F(Graph, ComponentQueriesSeeAddsAndDestroysAfterEarlierAnswers) {
    // Each step asks again after a change to the list; earlier answers (found or not) must not stick.
    GameObject* go = GameObject::Create("go");
    // Asking before anything is added matters: a remembered "none" would make the queries after
    // the add fail.
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    EXPECT_EQ(go->GetComponent<IThing>(), nullptr);
    auto* first = go->AddComponent<Derived>();
    EXPECT_EQ(go->GetComponent<Base>(), first);
    EXPECT_EQ(go->GetComponent<IThing>(), static_cast<IThing*>(first));
    auto* second = go->AddComponent<Derived>();
    // With two matches the one added first wins, so this answer must change once the first is
    // destroyed.
    EXPECT_EQ(go->GetComponent<Derived>(), first);
    Destroy(first);  // pending until the frame's end, and already out of the queries
    EXPECT_EQ(go->GetComponent<Derived>(), second);
    EXPECT_EQ(go->GetComponent<IThing>(), static_cast<IThing*>(second));
    World::Get().DestroyImmediate(second);
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    EXPECT_EQ(go->GetComponent<IThing>(), nullptr);
    World::Get().Frame(1.0 / 60);
    // The last answers were "none" again, so this add checks that such an answer is dropped a
    // second time, after a frame has run.
    auto* third = go->AddComponent<Derived>();
    EXPECT_EQ(go->GetComponent<Base>(), third);
}

TEST_F(Graph, WeakHandlesReadNoneAfterDestructionAndChildrenGoToo) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    auto* comp = child->AddComponent<Derived>();
    // The handles do not keep their targets alive. After the destroy the raw pointers are dead,
    // and only the handles may be asked.
    Weak<GameObject> wr = root, wc = child;
    Weak<Derived> wd = comp;
    Destroy(root);  // outside a frame: at once
    EXPECT_FALSE(wr);
    EXPECT_FALSE(wc);
    EXPECT_FALSE(wd);
}

TEST_F(Graph, TemplatesCopyWithCloneNameAndHooksBeforeReturn) {
    // Static because a member function of a local struct cannot use the enclosing function's
    // automatic variables.
    static int awakes = 0;
    struct Counter : Behaviour {
        void Awake() override { ++awakes; }
    };
    // The builder fills in a prototype, not a live object: it gets the root and adds a component
    // and a child, so the copy below can be checked for both.
    Templates::Register("Crate", [](GameObject& root) {
        root.AddComponent<Counter>();
        GameObject::Create("Lid", &root.transform());
    });
    GameObject* proto = Templates::Get("Crate");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->IsTemplate());
    EXPECT_EQ(awakes, 0);  // prototypes run no hooks
    GameObject* copy = Instantiate(proto, Vec3{1, 2, 3}, kIdentity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Crate(Clone)");
    // No frame has run since the copy was made, so Awake must have run inside Instantiate. A count
    // of two would mean that the prototype's hook ran as well.
    EXPECT_EQ(awakes, 1);
    ExpectNear(copy->transform().Position(), {1, 2, 3});
    EXPECT_NE(copy->transform().Find("Lid"), nullptr);
    // The prototype carries a Counter too, and the search must pass over it and return the copy's.
    EXPECT_EQ(FindObjectOfType<Counter>(), copy->GetComponent<Counter>());
}

TEST_F(Graph, SceneLoadsReplaceObjectsButKeepPersistentOnes) {
    int loaded = 0;
    // The builder runs on load, not on registration, so the objects it creates show which scenes
    // were loaded.
    SceneManager::Register("One", [](Scene&) { GameObject::Create("inOne"); });
    SceneManager::Register("Two", [](Scene&) { GameObject::Create("inTwo"); });
    SceneManager::OnSceneLoaded([&](Scene&) { ++loaded; });
    SceneManager::LoadScene("One");
    GameObject* keep = GameObject::Create("keep");
    // Created while "One" is active, so without this call the next load would remove it along with
    // inOne.
    DontDestroyOnLoad(keep);
    SceneManager::LoadScene("Two");
    EXPECT_EQ(GameObject::Find("inOne"), nullptr);
    EXPECT_NE(GameObject::Find("inTwo"), nullptr);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    // One call for each of the two loads. The unknown name is tried only after this check.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Two");
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
}

TEST_F(Graph, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::Register("Async", [](Scene&) { GameObject::Create("inAsync"); });
    auto op = SceneManager::LoadSceneAsync("Async");
    // Must be cleared before the first frame runs, or the load could finish before the hold
    // applies.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) World::Get().Frame(0.02);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    // The scene's builder has not run during the hold, so none of its objects can be found yet.
    EXPECT_EQ(GameObject::Find("inAsync"), nullptr);
    op->allowSceneActivation = true;
    // A single frame is enough to finish once the hold is lifted.
    World::Get().Frame(0.02);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(GameObject::Find("inAsync"), nullptr);
}

TEST_F(Graph, OperationsByNameReachDerivedClasses) {
    Operations::Register<Derived>("Hit", &Derived::Hit);
    // The extra template argument is the type of the value sent with the message, so the call
    // below passes an int.
    Operations::Register<Derived, int>("Add", &Derived::Add);
    GameObject* g = GameObject::Create("g");
    auto* d = g->AddComponent<Derived>();
    EXPECT_TRUE(g->SendMessage("Hit"));
    EXPECT_TRUE(g->SendMessage("Add", 5));
    EXPECT_FALSE(g->SendMessage("Missing"));
    // One from "Hit" and five from "Add" make six; the missing name changes nothing and returns
    // false.
    EXPECT_EQ(d->hits, 6);
}

TEST_F(Graph, DestroyHooksThatDestroyTheirOwnSubtreeAgainAreSafe) {
    // Its hooks ask for another object's destruction while a destroy is already running, at once
    // in OnDestroy and through Destroy in OnDisable. The target is a weak handle because it may be
    // gone when a hook runs, and then the hook does nothing.
    struct Greedy : Behaviour {
        Weak<GameObject> other;
        void OnDestroy() override {
            if (GameObject* o = other.Get()) World::Get().DestroyImmediate(o);
        }
        void OnDisable() override {
            if (GameObject* o = other.Get()) World::Get().Destroy(o);
        }
    };
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    // The two point at each other, so destroying the root makes the root's hooks ask for the child
    // and the child's hooks ask for the root that is already going. Both links must be set before
    // the destroy starts.
    root->AddComponent<Greedy>()->other = child;
    child->AddComponent<Greedy>()->other = root;
    Weak<GameObject> wr = root, wc = child;
    World::Get().DestroyImmediate(root);
    // Getting this far shows that the repeated requests came to an end, and both handles must read
    // empty.
    EXPECT_FALSE(wr);
    EXPECT_FALSE(wc);
}
