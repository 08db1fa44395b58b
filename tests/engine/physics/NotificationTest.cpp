// Collision and trigger notifications: enter, stay, exit, exits on disable, and sign conventions.
#include "PhysicsFixture.h"

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Drives small scenes step by step and compares the notifications that scripts receive with the
// expected ones. Two kinds of recorder are used: Listener turns the six collision and trigger
// hooks into text lines and keeps a copy of each collision entered, while the Script types append
// to one log shared by several components, so that order between them shows. The tests build
// objects, attach recorders before the contact of interest, advance the world with Steps and then
// read the logs. Some checks come straight after a call that disables or destroys something, with
// no step between, because the exit must arrive during that call.
class Listener : public Behaviour {
public:
    std::vector<std::string> log;
    // Kept so that a test can examine signs and impulses after stepping; the objects a collision
    // points to must still exist by then.
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter " + c.gameObject->Name());
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { log.push_back("CollisionStay " + c.gameObject->Name()); }
    void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit " + c.gameObject->Name()); }
    void OnTriggerEnter(Collider& c) override { log.push_back("TriggerEnter " + c.gameObject().Name()); }
    void OnTriggerStay(Collider& c) override { log.push_back("TriggerStay " + c.gameObject().Name()); }
    void OnTriggerExit(Collider& c) override { log.push_back("TriggerExit " + c.gameObject().Name()); }
    // Compares whole lines, so the name must be exact: "TriggerExit Ball" does not count an exit
    // of "Ball2".
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : log) n += l == what;
        return n;
    }
};

// Scripts that each implement one hook, writing to a shared log.
struct Script : Behaviour {
    // Not owned. The hooks write through it unchecked, so it must be set before the first step
    // that can deliver a contact.
    std::vector<std::string>* log = nullptr;
    std::string name;
};
struct Enters : Script {
    void OnCollisionEnter(const Collision&) override { log->push_back(name + " enter"); }
};
struct Stays : Script {
    void OnCollisionStay(const Collision&) override { log->push_back(name + " stay"); }
};
// Overrides no hook; added first in the ordering test, it must leave delivery to the scripts after
// it undisturbed.
struct Quiet : Behaviour {};
// Destroys another component from inside a delivery, so the list of receivers changes while it is
// being worked through. The victim must be set before the first contact.
struct Remover : Script {
    Component* victim = nullptr;
    void OnCollisionEnter(const Collision&) override {
        log->push_back(name + " enter");
        World::Get().DestroyImmediate(victim);
    }
};

// T must derive from Script. The log and name are filled in only after the component has been
// added, and the vector must outlive the deliveries that write to it.
template <typename T>
T* AddScript(GameObject& go, std::vector<std::string>& log, const char* name) {
    auto* s = go.AddComponent<T>();
    s->log = &log;
    s->name = name;
    return s;
}

// Several scripts on one object: each hears the hooks it implements, in component order; one
// removed by an earlier one during the same delivery, or waiting to be removed, hears nothing.
TEST_F(PhysicsTest, EveryScriptOnAnObjectHearsTheHooksItImplementsInOrder) {
    Physics::SetGravity(Vec3{0.f});
    Box(Vec3{0.f, 0.f, 3.f}, Vec3{10.f, 10.f, 1.f});
    Rigidbody* ball = Ball(Vec3{0.f});
    GameObject& go = ball->gameObject();
    std::vector<std::string> log;
    go.AddComponent<Quiet>();
    AddScript<Enters>(go, log, "a");
    auto* remover = AddScript<Remover>(go, log, "r");
    // Added after the remover, so its turn would come later in the same delivery; if it were still
    // called, "b enter" would be in the log and the comparison would fail.
    remover->victim = AddScript<Enters>(go, log, "b");
    AddScript<Stays>(go, log, "s");
    World::Get().Destroy(AddScript<Enters>(go, log, "pending"));
    ball->SetVelocity(Vec3{0.f, 0.f, 10.f});
    // Stops once three lines are logged, before a lasting contact can pile up more "s stay" lines.
    // At 10 units/s and 0.02 s a step, the 40-step limit allows 8 units of travel; the wall's near
    // face is at 2.5.
    for (int i = 0; i < 40 && log.size() < 3; ++i) Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "r enter", "s stay"}));
}

TEST_F(PhysicsTest, KinematicTriggerSeesStaticBoxSwitchedOnInsideAndItsExitOnDisable) {
    auto* sensor = GameObject::Create("Sensor");
    sensor->AddComponent<BoxCollider>(Vec3{4.f})->SetIsTrigger(true);
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* listener = sensor->AddComponent<Listener>();

    GameObject* obstacle = Box(Vec3{0.5f, 0.f, 0.f}, Vec3{1.f});
    obstacle->SetName("Obstacle");
    auto* box = obstacle->GetComponent<BoxCollider>();
    // Switched off before the first step, so the overlap that is already there must go unreported.
    box->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(listener->log.empty());

    box->SetEnabled(true);
    Steps(2);
    // One step gives the enter and the next the stay. The exact size also rules out duplicates.
    ASSERT_EQ(listener->log.size(), 2u);
    EXPECT_EQ(listener->log[0], "TriggerEnter Obstacle");
    EXPECT_EQ(listener->log[1], "TriggerStay Obstacle");

    box->SetEnabled(false);
    // No step has run since the collider was disabled: the exit is delivered inside SetEnabled.
    EXPECT_EQ(listener->log.back(), "TriggerExit Obstacle");
    Steps(2);
    // The later steps must neither repeat the exit nor add a stay for the pair that has ended.
    EXPECT_EQ(listener->Count("TriggerExit Obstacle"), 1);
    EXPECT_EQ(listener->Count("TriggerStay Obstacle"), 1);
}

// Neither object has a rigidbody, and the small box lies wholly inside the zone, so the silence
// cannot come from a lack of overlap.
TEST_F(PhysicsTest, StaticTriggerNeverPairsWithStaticColliders) {
    GameObject* zone = Box(Vec3{0.f}, Vec3{4.f}, true);
    auto* listener = zone->AddComponent<Listener>();
    Box(Vec3{0.f}, Vec3{1.f});
    Steps(3);
    EXPECT_TRUE(listener->log.empty());
}

TEST_F(PhysicsTest, StaticTriggerReportsABodyEnteringStayingAndLeaving) {
    GameObject* zone = Box(Vec3{0.f}, Vec3{2.f}, true);
    zone->SetName("Zone");
    auto* zoneListener = zone->AddComponent<Listener>();
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* ball = Ball(Vec3{-3.f, 0.f, 0.f}, 0.25f);
    ball->gameObject().SetName("Ball");
    auto* ballListener = ball->gameObject().AddComponent<Listener>();
    ball->SetVelocity(Vec3{5.f, 0.f, 0.f});
    Steps(60);  // 6 units: through the zone and out
    EXPECT_EQ(zoneListener->Count("TriggerEnter Ball"), 1);
    // The ball moves 0.1 a step and overlaps while its centre is between -1.25 and 1.25, which is
    // about 25 steps; 10 leaves a wide margin.
    EXPECT_GT(zoneListener->Count("TriggerStay Ball"), 10);
    EXPECT_EQ(zoneListener->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(ballListener->Count("TriggerEnter Zone"), 1);
    EXPECT_EQ(ballListener->Count("TriggerExit Zone"), 1);
    EXPECT_EQ(ballListener->log.front(), "TriggerEnter Zone");
    EXPECT_EQ(ballListener->log.back(), "TriggerExit Zone");
}

TEST_F(PhysicsTest, DeactivatingAnObjectInsideATriggerDeliversTheExit) {
    GameObject* zone = Box(Vec3{0.f}, Vec3{4.f}, true);
    auto* listener = zone->AddComponent<Listener>();
    Rigidbody* ball = Ball(Vec3{0.f});
    // Without gravity the ball stays in the middle of the zone, so the exits below can come only
    // from switching it off or destroying it.
    ball->SetUseGravity(false);
    ball->gameObject().SetName("Ball");
    Steps(2);
    ASSERT_EQ(listener->Count("TriggerEnter Ball"), 1);
    ball->gameObject().SetActive(false);
    EXPECT_EQ(listener->Count("TriggerExit Ball"), 1);
    ball->gameObject().SetActive(true);
    Steps(1);
    // Coming back is a new entry, not a continued stay, although the ball has not moved.
    EXPECT_EQ(listener->Count("TriggerEnter Ball"), 2);
    // The ball pointer dangles from here on; only the zone's listener may still be read.
    World::Get().DestroyImmediate(&ball->gameObject());
    EXPECT_EQ(listener->Count("TriggerExit Ball"), 2);
    Steps(1);
}

TEST_F(PhysicsTest, HeadOnHitHasTheDocumentedSigns) {
    Physics::SetGravity(Vec3{0.f});
    GameObject* wall = Box(Vec3{0.f, 0.f, 5.f}, Vec3{10.f, 10.f, 1.f});
    wall->SetName("Wall");
    auto* wallListener = wall->AddComponent<Listener>();
    Rigidbody* ball = Ball(Vec3{0.f}, 0.5f, 2.f);
    ball->gameObject().SetName("Ball");
    auto* ballListener = ball->gameObject().AddComponent<Listener>();
    ball->SetVelocity(Vec3{0.f, 0.f, 10.f});
    Steps(50);
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(ballListener->enters.size(), 1u);
    const Collision& c = ballListener->enters[0];
    EXPECT_EQ(c.collider, wall->GetComponent<Collider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    // The normal points from the wall to the ball; the wall approaches the ball at 10 u/s.
    EXPECT_NEAR(c.GetContact(0).normal.z, -1.f, 1e-3f);
    // The other side's velocity minus the listener's own, as it was before the hit: 0 - 10 = -10
    // for the ball, and 10 - 0 = 10 for the wall below.
    EXPECT_NEAR(c.relativeVelocity.z, -10.f, 1e-3f);
    // Positive means approaching: (-10) * (-1) = 10.
    EXPECT_GT(glm::dot(c.relativeVelocity, c.GetContact(0).normal), 9.9f);
    // The impulse on the ball stops it: along the normal, m * dv = 20 at most.
    EXPECT_LT(c.impulse.z, -1.f);
    EXPECT_GT(c.impulse.z, -20.5f);
    // The wall's view is the mirror image.
    ASSERT_EQ(wallListener->enters.size(), 1u);
    const Collision& w = wallListener->enters[0];
    EXPECT_EQ(w.rigidbody, ball);
    EXPECT_NEAR(w.GetContact(0).normal.z, 1.f, 1e-3f);
    EXPECT_NEAR(w.relativeVelocity.z, 10.f, 1e-3f);
    EXPECT_NEAR(w.impulse.z, -c.impulse.z, 1e-4f);
}

TEST_F(PhysicsTest, RestingBodyStaysAndLeavingGivesOneExit) {
    GameObject* ground = Box(Vec3{0.f, -0.5f, 0.f}, Vec3{10.f, 1.f, 10.f});
    ground->SetName("Ground");
    Rigidbody* ball = Ball(Vec3{0.f, 0.6f, 0.f});
    auto* listener = ball->gameObject().AddComponent<Listener>();
    Steps(30);
    EXPECT_EQ(listener->Count("CollisionEnter Ground"), 1);
    // The short drop uses up a few of the 30 steps; nearly all the rest must report a stay, so
    // contact may not flicker while the ball rests.
    EXPECT_GT(listener->Count("CollisionStay Ground"), 20);
    // Ten steps at this speed carry the ball nearly 4 units up, too briefly for it to fall back
    // and touch again.
    ball->SetVelocity(Vec3{0.f, 20.f, 0.f});
    Steps(10);
    EXPECT_EQ(listener->Count("CollisionExit Ground"), 1);
}

TEST_F(PhysicsTest, CompoundChildContactsReachTheChildAndTheBody) {
    GameObject* ground = Box(Vec3{0.f, -0.5f, 0.f}, Vec3{10.f, 1.f, 10.f});
    ground->SetName("Ground");
    auto* car = GameObject::Create("Car");
    car->transform().SetPosition(Vec3{0.f, 2.f, 0.f});
    auto* rb = car->AddComponent<Rigidbody>();
    auto* bodyListener = car->AddComponent<Listener>();
    auto* wheel = GameObject::Create("Wheel", &car->transform());
    wheel->transform().SetLocalPosition(Vec3{0.f, -0.5f, 0.f});
    auto* sphere = wheel->AddComponent<SphereCollider>(0.5f);
    auto* wheelListener = wheel->AddComponent<Listener>();
    // The sphere sits on a child without a rigidbody of its own, so it becomes a shape of the
    // parent's body, even though that body was added first.
    EXPECT_EQ(sphere->AttachedRigidbody(), rb);
    Steps(60);
    EXPECT_EQ(bodyListener->Count("CollisionEnter Ground"), 1);
    EXPECT_EQ(wheelListener->Count("CollisionEnter Ground"), 1);
    // The sphere's centre rests at its radius, 0.5, and the car's origin is 0.5 above that.
    EXPECT_NEAR(car->transform().Position().y, 1.f, 0.05f);
    // Switching the child off removes its shape: the body falls.
    wheel->SetActive(false);
    EXPECT_EQ(bodyListener->Count("CollisionExit Ground"), 1);
    Steps(30);
    EXPECT_LT(car->transform().Position().y, 0.f);
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsSuppressContacts) {
    Physics::SetGravity(Vec3{0.f});
    // Each run starts from a reset world, so neither objects nor ignore settings leak from one
    // case into the next; gravity has to be set again after the reset.
    auto hit = [](bool ignoreLayers, bool ignorePair) {
        World::Reset();
        Physics::SetGravity(Vec3{0.f});
        GameObject* wall = Box(Vec3{0.f, 0.f, 3.f}, Vec3{10.f, 10.f, 1.f});
        wall->SetLayer(13);
        Rigidbody* ball = Ball(Vec3{0.f});
        ball->gameObject().SetLayer(15);
        if (ignoreLayers) Physics::IgnoreLayerCollision(13, 15);
        if (ignorePair) Physics::IgnoreCollision(ball->GetComponent<Collider>(), wall->GetComponent<Collider>());
        auto* l = ball->gameObject().AddComponent<Listener>();
        ball->SetVelocity(Vec3{0.f, 0.f, 10.f});
        // 60 steps at 0.2 each make 12 units, well past the wall at 2.5 to 3.5, so a missing enter
        // means the ball went through and not that it fell short.
        Steps(60);
        return !l->enters.empty();
    };
    // The control case: with nothing ignored the same throw does hit, which gives the two misses
    // below their meaning.
    EXPECT_TRUE(hit(false, false));
    EXPECT_FALSE(hit(true, false));
    EXPECT_FALSE(hit(false, true));
    World::Reset();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 15));  // settings end with the world
}

}  // namespace
