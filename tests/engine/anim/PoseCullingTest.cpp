// Animators far from the viewer write their pose less often; nearby their state machine and root
// motion go on every evaluation, and farther away they run less often over the time gathered.
#include "AnimTestRig.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Operations.h"

#include <tuple>
#include <utility>

using namespace engine;
using namespace animtest;

namespace {

// One second of a bone swinging from 0 to 90 degrees, walking forward at 1.5 m/s.
std::shared_ptr<AnimatorController> SwingController() {
    auto c = std::make_shared<AnimatorController>("Swing");
    auto swing = ClipBuilder("Swing")
                     .Length(1.0)
                     .Loop()
                     .Key(0, "Bone", kIdentity)
                     .Key(1, "Bone", math::Euler(90, 0, 0))
                     .RootMotion({0, 0, 1.5f})
                     .Build();
    c->AddLayer("Base Layer").AddState("Swing", swing);
    return c;
}

// Evaluations in which the bone moved, out of `frames`.
int PoseWrites(Animator* a, int frames) {
    Transform* bone = a->transform().Find("Bone");
    int writes = 0;
    for (int i = 0; i < frames; ++i) {
        // An evaluation that skips the pose leaves the rotation exactly as it was, so plain
        // inequality detects a write. The swing turns the bone by about 1.5 degrees per 1/60 s, so
        // a written pose differs from the last one.
        const Quat before = bone->LocalRotation();
        a->Evaluate(1.0 / 60);
        if (bone->LocalRotation() != before) ++writes;
    }
    return writes;
}

class PoseCulling : public AnimTest {};

TEST_F(PoseCulling, FarAndBehindTheViewerWritesLessOftenAndWalksAsBefore) {
    struct Case {
        const char* what;
        Vec3 position;
        AnimatorCullingMode mode;
        bool viewer;
        int writes;  // of 16 evaluations
    };
    using M = AnimatorCullingMode;
    // The counts are 16 divided by the pose interval: every second evaluation gives 8, every
    // fourth gives 4. Behind and far away, just the first pose is written and then held. The body
    // walks 0.4 m during a case, so a position must stay clear of a distance limit by more than
    // that.
    const Case cases[] = {
        {"near", {0, 0, 10}, M::ReduceWithDistance, true, 16},
        {"in front, up to twice the near distance", {3, 0, 30}, M::ReduceWithDistance, true, 8},
        {"in front, farther", {0, 0, 60}, M::ReduceWithDistance, true, 4},
        {"behind (held until seen)", {0, 0, -30}, M::ReduceWithDistance, true, 1},
        {"behind but near", {0, 0, -10}, M::ReduceWithDistance, true, 8},
        {"far, always animated", {0, 0, 60}, M::AlwaysAnimate, true, 16},
        {"far, no viewer", {0, 0, 60}, M::ReduceWithDistance, false, 16},
    };
    for (const Case& c : cases) {
        // Also ends the previous case's viewer. The case without one depends on this, as it sets
        // nothing in its place.
        World::Reset();
        GameObject* viewer = GameObject::Create("Viewer");  // at the origin, looking down +Z
        Animator* a = MakeAnimated(SwingController());
        a->cullingMode = c.mode;
        a->applyRootMotion = true;
        a->transform().SetPosition(c.position);
        if (c.viewer) AnimationSystem::Instance().SetViewer(viewer);
        EXPECT_EQ(PoseWrites(a, 16), c.writes) << c.what;
        // 16 evaluations at 1.5 m/s make 0.4 m, whatever the number of poses written.
        EXPECT_NEAR(a->transform().Position().z - c.position.z, 1.5f * 16 / 60, 1e-4) << c.what;
    }
}

TEST_F(PoseCulling, OutOfTheCamerasViewHoldsItsPoseAsBehindIt) {
    struct Case {
        const char* what;
        Vec3 position;
        int writes;  // of 16 evaluations after the first frame's
        bool besideTheLeftEdge = false;  // `position` is then 1 m outside the view's left side
    };
    // A 60 degree camera at the origin looking down +Z.
    const Case cases[] = {
        {"in view, up to twice the near distance", {3, 0, 30}, 8},
        {"in view, farther", {10, 0, 60}, 4},
        {"off to the side (held until seen)", {60, 0, 20}, 0},
        {"off to the side but near", {15, 0, 5}, 8},
        {"just off the edge, within a body's reach of it", {0, 0, 60}, 4, true},
        {"above the view", {0, 70, 40}, 0},
        {"behind", {0, 0, -30}, 0},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* viewer = GameObject::Create("Viewer");
        auto* camera = viewer->AddComponent<Camera>();
        camera->fieldOfView = 60;
        Vec3 at = c.position;
        if (c.besideTheLeftEdge) {
            const Frustum view = camera->GetFrustum();
            // The plane's distance is positive inside the view. Subtracting the normal times
            // (distance + 1) leaves a distance of -1: a point 12 m inside moves 13 m outward. This
            // holds for any aspect ratio of the camera.
            const Plane& left = view.Planes()[Frustum::Left];
            at -= left.normal * (left.GetDistanceToPoint(at) + 1.f);
        }
        Animator* a = MakeAnimated(SwingController());
        a->cullingMode = AnimatorCullingMode::ReduceWithDistance;
        a->transform().SetPosition(at);
        AnimationSystem::Instance().SetViewer(viewer);
        // Must follow the placing of the camera, viewer and body. The step of 0 leaves the clip's
        // time alone, and the first pose is written here, so held bodies count 0 below where the
        // test above counts 1.
        AnimationSystem::Instance().OnAnimate(0);  // the view as of this frame
        EXPECT_EQ(PoseWrites(a, 16), c.writes) << c.what;
    }
}

TEST_F(PoseCulling, APoseIsWrittenAtOnceOnEnablingAndAfterARebind) {
    GameObject* viewer = GameObject::Create("Viewer");
    AnimationSystem::Instance().SetViewer(viewer);
    Animator* a = MakeAnimated(SwingController());
    a->cullingMode = AnimatorCullingMode::ReduceWithDistance;
    a->transform().SetPosition({0, 0, -30});  // held out of view
    // Uses up the first write, so the pose is being held when the animator is switched off.
    PoseWrites(a, 3);
    a->SetEnabled(false);
    a->SetEnabled(true);
    // A single evaluation is enough to tell: a pose still held would give 0.
    EXPECT_EQ(PoseWrites(a, 1), 1);
    // Puts the animator back into holding, so the write after Rebind cannot be left over from the
    // enabling.
    PoseWrites(a, 3);
    a->Rebind();
    EXPECT_EQ(PoseWrites(a, 1), 1);
}

class StepCounter : public Behaviour {
public:
    void Step() { ++steps; }
    int steps = 0;
};

// A walk whose speed changes through its cycle (so a rate kept between evaluations is never quite
// right) while it turns steadily, a footstep event in each cycle, and a trigger into a stand.
std::shared_ptr<AnimatorController> WalkThenStandController() {
    // The controller is built twice for each pair of walkers, but the operation needs registering
    // once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        Operations::Register<StepCounter>("Step", &StepCounter::Step);
    }
    auto c = std::make_shared<AnimatorController>("WalkStand");
    c->AddTrigger("Stand");
    auto& base = c->AddLayer("Base Layer");
    // The root covers 0.1 m in the first 0.2 s and 1.1 m in the next 0.5 s, so its forward speed
    // goes from 0.5 to 2.2 m/s. The turn is 6 degrees in 0.2 s and 15 in 0.5 s, a steady 30
    // degrees per second.
    base.AddState("Walk", ClipBuilder("Walk")
                              .Length(0.7)
                              .Loop()
                              .Key(0, "Bone", kIdentity)
                              .Key(0.69, "Bone", math::Euler(80, 0, 0))
                              .RootKey(0, {0, 0, 0})
                              .RootKey(0.2, {0.05f, 0, 0.1f}, 6)
                              .RootKey(0.7, {0, 0, 1.2f}, 21)
                              .Event(0.6, "Step")
                              .Build());
    base.AddState("Stand", MarkerClip("Stand", 1, false, 30));
    // The trigger alone starts the fade, wherever the walk is in its cycle.
    base.State("Walk").AddTransition("Stand").If("Stand").Duration(0.25f);
    return c;
}

// A fresh world with a viewer at the origin looking down +Z and two walkers: one animated in full,
// one reducing with distance.
std::pair<Animator*, Animator*> FullAndReduced() {
    // Destroys the walkers of an earlier call, so pointers kept from it must not be used again.
    World::Reset();
    GameObject* viewer = GameObject::Create("Viewer");
    AnimationSystem::Instance().SetViewer(viewer);
    // Each walker gets a controller of its own, so the two share no controller object.
    Animator* full = MakeAnimated(WalkThenStandController(), "Full");
    Animator* low = MakeAnimated(WalkThenStandController(), "Low");
    low->cullingMode = AnimatorCullingMode::ReduceWithDistance;
    return {full, low};
}

TEST_F(PoseCulling, BeyondTheLowRateDistanceTheWholeEvaluationWaitsAndStillAddsUp) {
    struct Case {
        const char* what;
        Vec3 position;
        // The state machine and the pose have separate intervals: behind the viewer the animator
        // evaluates every 8 frames but writes its bones every 32.
        int interval;  // frames per evaluation
        int poseInterval;
    };
    const Case cases[] = {
        {"in front, between the low-rate distance and twice the near distance", {0, 0, 35}, 2, 2},
        {"in front, farther", {0, 0, 70}, 4, 4},
        {"behind", {0, 0, -50}, 8, 32},
    };
    // Evaluations fall on frames divisible by the interval, starting at 0. Frame 96, where the
    // trigger is raised, and the last frame, 144, are divisible by 2, 4 and 8, so both walkers are
    // up to date there. 96 is also a multiple of 32, which makes the pose counts whole: 48, 24 and
    // 3.
    constexpr int kWalk = 96, kFrames = kWalk + 48 + 1;  // ends on an evaluation
    for (const Case& c : cases) {
        Animator *full, *low;
        std::tie(full, low) = FullAndReduced();
        for (Animator* a : {full, low}) {
            a->applyRootMotion = true;
            a->transform().SetPosition(c.position);
            a->gameObject().AddComponent<StepCounter>();
        }
        Transform* bone = low->transform().Find("Bone");
        int poses = 0, stillFrames = 0;
        for (int i = 0; i < kFrames; ++i) {
            // Raised just before an evaluation, so both take it in the same frame.
            if (i == kWalk) {
                full->SetTrigger("Stand");
                low->SetTrigger("Stand");
            }
            const Quat before = bone->LocalRotation();
            // Compared exactly after the step: a frame without an evaluation must still move the
            // body a little.
            const Vec3 at = low->transform().Position();
            full->Evaluate(1.0 / 60);
            low->Evaluate(1.0 / 60);
            // Past the trigger the walk fades out, so pose and movement counts cover the walking
            // frames alone.
            if (i >= kWalk) continue;
            if (bone->LocalRotation() != before) ++poses;
            if (low->transform().Position() == at) ++stillFrames;
            // Motion handed out between evaluations is turned with the body as it was then, so a
            // turning walk drifts by millimetres; a frame's walk is 3 cm.
            if (i % c.interval == 0) {
                // Compared on evaluation frames, when the reduced walker has used all its gathered
                // time. Between them it moves at a kept rate, while the full one follows the
                // changing speed.
                EXPECT_NEAR(glm::distance(low->transform().Position(), full->transform().Position()), 0, 1e-2)
                    << c.what << ", frame " << i;
                EXPECT_NEAR(math::Angle(low->transform().Rotation(), full->transform().Rotation()), 0, 0.01)
                    << c.what << ", frame " << i;
            }
        }
        EXPECT_EQ(poses, kWalk / c.poseInterval) << c.what;
        EXPECT_EQ(stillFrames, 0) << c.what << ": the frames between evaluations move the body";
        // Across the cross-fade into the stand a long step weighs the motion as a whole.
        EXPECT_GT(glm::distance(low->transform().Position(), c.position), 2.f) << c.what;
        EXPECT_NEAR(glm::distance(low->transform().Position(), full->transform().Position()), 0, 1e-2) << c.what;
        EXPECT_NEAR(math::Angle(low->transform().Rotation(), full->transform().Rotation()), 0, 0.2) << c.what;
        // The event lies at 0.6 s of a 0.7 s cycle, so 1.6 s of walking passes it at 0.6 and 1.3
        // s. Requiring at least 2 keeps two counters at zero from passing as equal, and long steps
        // of 8 frames must not drop or repeat a footstep.
        const int steps = full->GetComponent<StepCounter>()->steps;
        EXPECT_GE(steps, 2) << c.what;
        EXPECT_EQ(low->GetComponent<StepCounter>()->steps, steps) << c.what;
        // 49 frames after the trigger are about 0.8 s, well beyond the 0.25 s fade.
        EXPECT_TRUE(low->GetCurrentAnimatorStateInfo(0).IsName("Stand")) << c.what;
    }
}

TEST_F(PoseCulling, ABodyComingNearEvaluatesAtOnceWithTheTimeGathered) {
    Animator *full, *low;
    std::tie(full, low) = FullAndReduced();
    // The first call evaluates; the next four just gather time.
    low->transform().SetPosition({0, 0, -50});  // every eighth frame
    for (int i = 0; i < 5; ++i) {
        full->Evaluate(1.0 / 60);
        low->Evaluate(1.0 / 60);
    }
    // Shows that the reduced walker really lags, 1 frame against 5. Otherwise the match at the end
    // would prove nothing.
    EXPECT_LT(low->GetCurrentAnimatorStateInfo(0).normalizedTime,
              full->GetCurrentAnimatorStateInfo(0).normalizedTime);
    low->transform().SetPosition({0, 0, 5});
    full->Evaluate(1.0 / 60);
    // Takes the 4 gathered frames together with its own, so both clocks stand at 6/60 s, about
    // 0.143 of the cycle.
    low->Evaluate(1.0 / 60);
    EXPECT_NEAR(low->GetCurrentAnimatorStateInfo(0).normalizedTime,
                full->GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-6);
}

TEST_F(PoseCulling, APoseHeldOutOfViewIsWrittenWithinTheInViewIntervalOnceSeen) {
    struct Case {
        const char* what;
        Vec3 seenAt;
        // Counts from 1, as the pose can change no sooner than the first frame after the move.
        int within;  // frames after coming into view
    };
    const Case cases[] = {
        {"far in front (evaluated every fourth frame there)", {0, 0, 70}, 4},
        {"in front, within the low-rate distance", {0, 0, 25}, 1},
        {"near", {0, 0, 5}, 1},
    };
    for (const Case& c : cases) {
        Animator *full, *low;
        std::tie(full, low) = FullAndReduced();
        low->transform().SetPosition({0, 0, -50});
        Transform* lowBone = low->transform().Find("Bone");
        Transform* fullBone = full->transform().Find("Bone");
        auto frame = [&] {
            full->Evaluate(1.0 / 60);
            low->Evaluate(1.0 / 60);
        };
        // Writes the one pose that is then held; it is kept as the reference for noticing the next
        // write.
        frame();
        const Quat first = lowBone->LocalRotation();
        // Two frames past its last evaluation out of view.
        for (int i = 0; i < 9; ++i) frame();
        // The animator has evaluated again by now, at the eighth frame after the first, but its
        // pose is not due for 32.
        EXPECT_EQ(lowBone->LocalRotation(), first) << c.what << ": held while out of view";
        low->transform().SetPosition(c.seenAt);
        int frames = 0;
        // The cap of 8 ends the loop if no pose is ever written, and the upper limit below then
        // reports it.
        while (lowBone->LocalRotation() == first && frames < 8) {
            frame();
            ++frames;
        }
        EXPECT_GE(frames, 1) << c.what;
        EXPECT_LE(frames, c.within) << c.what;
        // The clocks must agree at the moment of writing, so no time gathered out of view is lost.
        EXPECT_NEAR(low->GetCurrentAnimatorStateInfo(0).normalizedTime,
                    full->GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-6)
            << c.what;
        // The new pose must belong to the current time: an old pose written late would leave the
        // loop but fail here.
        EXPECT_LT(math::Angle(lowBone->LocalRotation(), fullBone->LocalRotation()), 0.01f) << c.what;
    }
}

class IKCounter : public Behaviour {
public:
    // One layer asks for IK, so this counts the evaluations that ran the pass.
    void OnAnimatorIK(int) override { ++passes; }
    int passes = 0;
};

TEST_F(PoseCulling, FarOrOutOfViewPosesAreWrittenWithoutTheIKPass) {
    struct Case {
        const char* what;
        Vec3 position;
        int passes;  // of 16 evaluations
    };
    // The pass runs only along with a pose write: at 50 m that is every fourth evaluation, giving
    // 4. The near body behind the viewer still writes every second pose, as the first test shows,
    // yet gets no pass, so a pose write alone does not bring one.
    const Case cases[] = {
        {"near", {0, 0, 10}, 16},
        {"in front, within the IK distance", {0, 0, 50}, 4},
        {"in front, beyond it", {0, 0, 70}, 0},
        {"behind, past the near distance", {0, 0, -30}, 0},
        {"behind but near", {0, 0, -10}, 0},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* viewer = GameObject::Create("Viewer");
        AnimationSystem::Instance().SetViewer(viewer);
        auto controller = SwingController();
        // The controller was built for this case alone, so the extra layer does not reach other
        // tests. Its state is empty: the layer is there to request the pass.
        controller->AddLayer("Look").IKPass().AddState("Empty");
        Animator* a = MakeAnimated(controller);
        a->cullingMode = AnimatorCullingMode::ReduceWithDistance;
        a->transform().SetPosition(c.position);
        auto* counter = a->gameObject().AddComponent<IKCounter>();
        Step(a, 1.0 / 60, 16);
        EXPECT_EQ(counter->passes, c.passes) << c.what;
    }
}

}  // namespace
