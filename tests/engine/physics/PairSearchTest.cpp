// Pairs found by the broadphase: moves between steps are searched at the next step (teleports
// included, objects removed meanwhile forgotten), queries see moves at once, bodies without
// shapes pair with nothing, ignored pairs hold per collider pair until either one goes (shapes of
// a body that ignore a collider pass through it while its others collide), and layers
// and ignored pairs changed while a pair touches part it at the next step (and let go of a body
// it held up).
#include "PhysicsFixture.h"

#include "engine/scene/Behaviour.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class Log : public Behaviour {
public:
    std::vector<std::string> entered;
    int collisions = 0, exits = 0;
    void OnTriggerEnter(Collider& c) override { entered.push_back(c.gameObject().Name()); }
    void OnCollisionEnter(const Collision&) override { ++collisions; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

Rigidbody* FloatingBall(const char* name, const Vec3& pos) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    go->AddComponent<SphereCollider>(0.5f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
}

// As a query made between steps (the sync is what a new frame's first query does).
bool RayDownHits(float x, Collider* expected) {
    Physics::SyncTransforms();
    RaycastHit hit;
    return Physics::Raycast(Vec3{x, 10.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 20.f, Layers::kAll,
                            QueryTriggerInteraction::Ignore) &&
           hit.collider == expected;
}

TEST_F(PhysicsTest, MovesBetweenStepsPairAtTheNextStepAndRemovedObjectsAreForgotten) {
    GameObject* zone = Box(Vec3{40.f, 0.f, 0.f}, Vec3{6.f}, true);
    auto* log = zone->AddComponent<Log>();
    Rigidbody* a = FloatingBall("A", Vec3{0.f});
    Rigidbody* b = FloatingBall("B", Vec3{2.f, 0.f, 0.f});
    Rigidbody* c = FloatingBall("C", Vec3{4.f, 0.f, 0.f});
    Steps(2);
    ASSERT_TRUE(log->entered.empty());

    // Teleported into the zone; a query in between sees each move at once.
    a->transform().SetPosition(Vec3{40.f, 0.f, 0.f});
    EXPECT_TRUE(RayDownHits(40.f, a->GetComponent<Collider>()));
    b->transform().SetPosition(Vec3{20.f, 0.f, 0.f});
    EXPECT_TRUE(RayDownHits(20.f, b->GetComponent<Collider>()));
    b->transform().SetPosition(Vec3{41.f, 0.f, 0.f});  // moved on before the step
    EXPECT_TRUE(RayDownHits(41.2f, b->GetComponent<Collider>()));
    EXPECT_FALSE(RayDownHits(20.f, b->GetComponent<Collider>()));
    // Moved and gone, or switched off and on, before the step.
    c->transform().SetPosition(Vec3{39.f, 0.f, 0.f});
    Physics::SyncTransforms();
    World::Get().DestroyImmediate(&c->gameObject());
    Rigidbody* d = FloatingBall("D", Vec3{6.f, 0.f, 0.f});
    Steps(1);
    d->transform().SetPosition(Vec3{42.f, 0.f, 0.f});
    Physics::SyncTransforms();
    d->gameObject().SetActive(false);
    d->gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(log->entered, (std::vector<std::string>{"A", "B", "D"}));

    // Out and back in one frame: nothing changes for the zone.
    a->transform().SetPosition(Vec3{-40.f, 0.f, 0.f});
    Physics::SyncTransforms();
    a->transform().SetPosition(Vec3{40.f, 0.f, 0.f});
    Steps(2);
    EXPECT_EQ(log->entered.size(), 3u);
}

TEST_F(PhysicsTest, AFastSensorMeetsEveryPostOnItsWayThereAndBack) {
    auto* sensor = GameObject::Create("Sensor");
    sensor->AddComponent<BoxCollider>(Vec3{0.5f})->SetIsTrigger(true);
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* sensed = sensor->AddComponent<Log>();
    std::vector<std::string> posts;
    for (int i = 1; i <= 10; ++i) {
        posts.push_back("Post" + std::to_string(i));
        Box(Vec3{2.f * i, 0.f, 0.f}, Vec3{0.5f})->SetName(posts.back());
    }
    // Out at a walk, then faster and faster, back at a car's pace with a stop on the way, each
    // move as far as the step before or farther: every post is met once each way.
    std::vector<std::string> expected = posts;
    expected.insert(expected.end(), posts.rbegin(), posts.rend());
    float x = 0.f, speed = 0.05f;
    while (x < 22.f) {
        x += speed;
        speed = std::min(speed * 1.05f, 0.45f);
        sensor->transform().SetPosition(Vec3{x, 0.f, 0.f});
        Steps(1);
    }
    for (int stop = 0; x > 0.f; ++stop) {
        if (stop != 20) x -= 0.6f;
        sensor->transform().SetPosition(Vec3{x, 0.f, 0.f});
        Steps(1);
    }
    EXPECT_EQ(sensed->entered, expected);
}

// A kinematic body is taken where it was put at each step, stands still with no velocity and
// starts again after any number of steps at rest.
TEST_F(PhysicsTest, AKinematicPusherStopsAndStartsAgain) {
    Physics::SetGravity(Vec3{0.f});
    auto* pusher = GameObject::Create("Pusher");
    pusher->AddComponent<BoxCollider>(Vec3{1.f});
    auto* body = pusher->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Rigidbody* ball = FloatingBall("Ball", Vec3{3.f, 0.f, 0.f});
    float x = 0.f;
    auto drive = [&](float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            x += speed;
            pusher->transform().SetPosition(Vec3{x, 0.f, 0.f});
            Steps(1);
        }
    };
    drive(0.05f, 10);
    EXPECT_NEAR(body->Velocity().x, 2.5f, 1e-3f);
    drive(0.f, 1);
    EXPECT_NEAR(body->Velocity().x, 0.f, 1e-4f);
    drive(0.f, 30);
    EXPECT_NEAR(body->Velocity().x, 0.f, 1e-4f);
    EXPECT_NEAR(ball->transform().Position().x, 3.f, 1e-4f);  // not reached yet
    // Where the step took it, a ray finds it.
    EXPECT_TRUE(RayDownHits(x + 0.4f, pusher->GetComponent<Collider>()));
    drive(0.05f, 60);
    EXPECT_NEAR(body->Velocity().x, 2.5f, 1e-3f);
    EXPECT_TRUE(RayDownHits(x + 0.4f, pusher->GetComponent<Collider>()));
    EXPECT_GT(ball->transform().Position().x, x + 0.9f);  // pushed ahead
    EXPECT_GT(ball->Velocity().x, 1.f);
}

TEST_F(PhysicsTest, ABodyWithOnlyTriggersSensesButItsEmptyBodyPairsWithNothing) {
    // As a walker's sensor: a kinematic body whose only collider is a trigger, carried along.
    auto* sensor = GameObject::Create("Sensor");
    sensor->AddComponent<BoxCollider>(Vec3{1.f})->SetIsTrigger(true);
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* sensed = sensor->AddComponent<Log>();
    Box(Vec3{10.f, 0.f, 0.f}, Vec3{1.f})->SetName("Post");
    FloatingBall("Ball", Vec3{20.f, 0.f, 0.f});
    // A dynamic body without a shape falls through the ground and meets nothing.
    auto* ghost = GameObject::Create("Ghost");
    ghost->transform().SetPosition(Vec3{30.f, 1.f, 0.f});
    ghost->AddComponent<Rigidbody>();
    auto* ghostLog = ghost->AddComponent<Log>();
    GameObject* ground = Box(Vec3{30.f, -1.f, 0.f}, Vec3{4.f, 1.f, 4.f});
    auto* groundLog = ground->AddComponent<Log>();
    for (float x = 0.f; x <= 20.f; x += 0.25f) {
        sensor->transform().SetPosition(Vec3{x, 0.f, 0.f});
        Steps(1);
    }
    EXPECT_EQ(sensed->entered, (std::vector<std::string>{"Post", "Ball"}));
    EXPECT_LT(ghost->transform().Position().y, -2.f);
    EXPECT_EQ(ghostLog->collisions + groundLog->collisions, 0);
    EXPECT_TRUE(groundLog->entered.empty());
}

TEST_F(PhysicsTest, IgnoredPairsHoldPerColliderPairAndGoWithEitherCollider) {
    Physics::SetGravity(Vec3{0.f});
    // Two shapes on one body against a wall: it passes only when both shapes are ignored.
    auto build = [](int ignoredShapes) {
        World::Reset();
        Physics::SetGravity(Vec3{0.f});
        GameObject* wall = Box(Vec3{0.f, 0.f, 3.f}, Vec3{10.f, 10.f, 1.f});
        auto* body = GameObject::Create("Body");
        auto* left = GameObject::Create("Left", &body->transform());
        left->transform().SetLocalPosition(Vec3{-0.6f, 0.f, 0.f});
        auto* right = GameObject::Create("Right", &body->transform());
        right->transform().SetLocalPosition(Vec3{0.6f, 0.f, 0.f});
        Collider* shapes[] = {left->AddComponent<SphereCollider>(0.5f),
                              right->AddComponent<SphereCollider>(0.5f)};
        auto* rb = body->AddComponent<Rigidbody>();
        for (int i = 0; i < ignoredShapes; ++i)
            Physics::IgnoreCollision(shapes[i], wall->GetComponent<Collider>());
        rb->SetVelocity(Vec3{0.f, 0.f, 10.f});
        Steps(60);
        return body->transform().Position().z;
    };
    EXPECT_LT(build(0), 3.f);
    EXPECT_LT(build(1), 3.f);
    EXPECT_GT(build(2), 5.f);

    // Either side may go first, a collider that never woke (its object inactive) included.
    World::Reset();
    GameObject* a = Box(Vec3{0.f}, Vec3{1.f});
    GameObject* b = Box(Vec3{3.f, 0.f, 0.f}, Vec3{1.f});
    auto* sleeper = GameObject::Create("Sleeper");
    sleeper->SetActive(false);
    auto* asleep = sleeper->AddComponent<BoxCollider>(Vec3{1.f});
    Collider* ca = a->GetComponent<Collider>();
    Collider* cb = b->GetComponent<Collider>();
    Physics::IgnoreCollision(ca, cb);
    Physics::IgnoreCollision(ca, asleep);
    Physics::IgnoreCollision(cb, asleep);
    EXPECT_TRUE(Physics::GetIgnoreCollision(cb, ca));
    Physics::IgnoreCollision(cb, ca, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(ca, cb));
    EXPECT_TRUE(Physics::GetIgnoreCollision(asleep, ca));
    World::Get().DestroyImmediate(sleeper);
    EXPECT_FALSE(Physics::GetIgnoreCollision(ca, cb));
    Physics::IgnoreCollision(ca, cb);
    World::Get().DestroyImmediate(b);
    World::Get().DestroyImmediate(a);
    // A new pair of colliders starts with nothing ignored.
    GameObject* c = Box(Vec3{0.f}, Vec3{1.f});
    GameObject* d = Box(Vec3{0.f, 0.f, 0.f}, Vec3{1.f});
    EXPECT_FALSE(Physics::GetIgnoreCollision(c->GetComponent<Collider>(), d->GetComponent<Collider>()));
}

TEST_F(PhysicsTest, LayersAndIgnoredPairsChangedWhileTouchingPartThePairAtTheNextStep) {
    // A body of two shapes rests on the ground; then something changes, and the pair parts or
    // holds. Each change comes after the pair has been filtered many times.
    struct Case {
        const char* name;
        void (*change)(GameObject& body, Collider& left, Collider& right, GameObject& ground, GameObject& other);
        int exits;  // of the body's two collider pairs with the ground
    };
    const Case cases[] = {
        {"body to a layer that ignores the ground's",
         [](GameObject& body, Collider&, Collider&, GameObject&, GameObject&) { body.SetLayer(21); }, 2},
        {"ground to a layer that ignores the body's",
         [](GameObject&, Collider&, Collider&, GameObject& ground, GameObject&) { ground.SetLayer(22); }, 2},
        {"layer changed and changed back",
         [](GameObject& body, Collider&, Collider&, GameObject&, GameObject&) {
             body.SetLayer(21);
             body.SetLayer(0);
         },
         0},
        {"another object's layer",
         [](GameObject&, Collider&, Collider&, GameObject&, GameObject& other) { other.SetLayer(21); }, 0},
        {"one of its shapes ignores the ground",
         [](GameObject&, Collider& left, Collider&, GameObject& ground, GameObject&) {
             Physics::IgnoreCollision(&left, ground.GetComponent<Collider>());
         },
         1},
        {"both of its shapes ignore the ground",
         [](GameObject&, Collider& left, Collider& right, GameObject& ground, GameObject&) {
             Physics::IgnoreCollision(&left, ground.GetComponent<Collider>());
             Physics::IgnoreCollision(&right, ground.GetComponent<Collider>());
         },
         2},
        {"both ignored, then one not",
         [](GameObject&, Collider& left, Collider& right, GameObject& ground, GameObject&) {
             Physics::IgnoreCollision(&left, ground.GetComponent<Collider>());
             Physics::IgnoreCollision(&right, ground.GetComponent<Collider>());
             Physics::IgnoreCollision(&right, ground.GetComponent<Collider>(), false);
         },
         1},
        {"both ignore another collider",
         [](GameObject&, Collider& left, Collider& right, GameObject&, GameObject& other) {
             Physics::IgnoreCollision(&left, other.GetComponent<Collider>());
             Physics::IgnoreCollision(&right, other.GetComponent<Collider>());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Physics::IgnoreLayerCollision(21, 0);
        Physics::IgnoreLayerCollision(22, 0);
        GameObject* ground = Box(Vec3{0.f, -0.5f, 0.f}, Vec3{10.f, 1.f, 10.f});
        GameObject* other = Box(Vec3{30.f, 0.f, 0.f}, Vec3{1.f});
        auto* body = GameObject::Create("Body");
        body->transform().SetPosition(Vec3{0.f, 0.6f, 0.f});
        auto* left = GameObject::Create("Left", &body->transform());
        left->transform().SetLocalPosition(Vec3{-0.6f, 0.f, 0.f});
        auto* right = GameObject::Create("Right", &body->transform());
        right->transform().SetLocalPosition(Vec3{0.6f, 0.f, 0.f});
        Collider* l = left->AddComponent<SphereCollider>(0.5f);
        Collider* r = right->AddComponent<SphereCollider>(0.5f);
        auto* log = body->AddComponent<Log>();
        body->AddComponent<Rigidbody>();
        Steps(50);
        ASSERT_GT(log->collisions, 0);
        ASSERT_NEAR(body->transform().Position().y, 0.5f, 0.05f);
        ASSERT_EQ(log->exits, 0);
        c.change(*body, *l, *r, *ground, *other);
        Steps(1);
        EXPECT_EQ(log->exits, c.exits);
        // A pair the filter turns away as a whole no longer holds the body up; one shape still
        // colliding holds its side up while the ignored one sinks.
        Steps(50);
        if (c.exits == 2) {
            EXPECT_LT(body->transform().Position().y, -1.f);
        } else if (c.exits == 1) {
            EXPECT_NEAR(right->transform().Position().y, 0.5f, 0.05f);
            EXPECT_LT(left->transform().Position().y, 0.3f);
        } else {
            EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.05f);
        }
    }

    // A body whose every shape comes to ignore a wall while it flies (after it met a trigger on
    // the way) passes through the wall it meets afterwards.
    World::Reset();
    Physics::SetGravity(Vec3{0.f});
    Box(Vec3{2.f, 0.f, 0.f}, Vec3{1.f}, true);
    GameObject* wall = Box(Vec3{8.f, 0.f, 0.f}, Vec3{1.f, 10.f, 10.f});
    Rigidbody* ball = FloatingBall("Ball", Vec3{0.f});
    ball->SetVelocity(Vec3{5.f, 0.f, 0.f});
    Steps(30);
    ASSERT_GT(ball->transform().Position().x, 2.5f);
    ASSERT_LT(ball->transform().Position().x, 5.f);
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), wall->GetComponent<Collider>());
    Steps(60);
    EXPECT_GT(ball->transform().Position().x, 8.5f);  // stopped at 7 by the wall
}

}  // namespace

namespace {

// A body of two boxes stacked on each other, 1 m each, its origin between them; it falls from 3 m
// onto a slab whose top is at zero. Resting on its lower box it stands at 1, hung from its upper
// box (the lower one inside the slab) at 0.
struct Stack {
    GameObject* body;
    Collider* lower;
    Collider* upper;
};

Stack FallingStack() {
    auto* body = GameObject::Create("Stack");
    body->transform().SetPosition(Vec3{0.f, 3.f, 0.f});
    auto* lower = GameObject::Create("Lower", &body->transform());
    lower->transform().SetLocalPosition(Vec3{0.f, -0.5f, 0.f});
    auto* upper = GameObject::Create("Upper", &body->transform());
    upper->transform().SetLocalPosition(Vec3{0.f, 0.5f, 0.f});
    Stack s{body, lower->AddComponent<BoxCollider>(Vec3{1.f}), upper->AddComponent<BoxCollider>(Vec3{1.f})};
    body->AddComponent<Rigidbody>();
    return s;
}

}  // namespace

TEST_F(PhysicsTest, ShapesOfABodyIgnoringAColliderPassThroughItWhileItsOtherShapesCollide) {
    struct Case {
        const char* name;
        bool slabOnBody;  // the slab is a shape of a kinematic body of two (else a static collider)
        int lowerIgnores, upperIgnores;  // steps after which the shape ignores the slab (-1: never)
        int lowerHeeds;  // steps after which the lower shape's ignore is cleared again (-1: never)
        float rest;      // the body's height at rest (below -1: fell through)
    };
    const Case cases[] = {
        {"nothing ignored", false, -1, -1, -1, 1.f},
        {"the lower shape ignores the slab", false, 0, -1, -1, 0.f},
        {"the lower shape ignores a slab on a body", true, 0, -1, -1, 0.f},
        {"the lower shape ignores it once resting on it", false, 60, -1, -1, 0.f},
        {"ignored, then cleared before landing", false, 0, -1, 10, 1.f},
        {"both shapes ignore the slab", false, 0, 0, -1, -2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* slab = Box(Vec3{0.f, -0.5f, 0.f}, Vec3{10.f, 1.f, 10.f});
        if (c.slabOnBody) {
            auto* far = GameObject::Create("Far", &slab->transform());
            far->transform().SetLocalPosition(Vec3{30.f, 0.f, 0.f});
            far->AddComponent<BoxCollider>(Vec3{1.f});
            slab->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        Collider* ground = slab->GetComponent<Collider>();
        Stack s = FallingStack();
        for (int step = 0; step < 150; ++step) {
            if (step == c.lowerIgnores) Physics::IgnoreCollision(s.lower, ground);
            if (step == c.upperIgnores) Physics::IgnoreCollision(s.upper, ground);
            if (step == c.lowerHeeds) Physics::IgnoreCollision(s.lower, ground, false);
            Steps(1);
        }
        const float y = s.body->transform().Position().y;
        if (c.rest < -1.f) {
            EXPECT_LT(y, -1.f);
        } else {
            EXPECT_NEAR(y, c.rest, 0.05f);
            // Upright and still: hung from its upper shape, not tipped over it.
            EXPECT_NEAR(s.upper->transform().Position().x, 0.f, 0.05f);
            EXPECT_LT(glm::length(s.body->GetComponent<Rigidbody>()->Velocity()), 0.05f);
        }
    }
}
