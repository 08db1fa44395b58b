// Animators far from the viewer write their pose less often, while their state machine and root
// motion go on every evaluation.
#include "AnimTestRig.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/render/Camera.h"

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
    const Case cases[] = {
        {"near", {0, 0, 10}, M::ReduceWithDistance, true, 16},
        {"in front, up to twice the near distance", {3, 0, 30}, M::ReduceWithDistance, true, 8},
        {"in front, farther", {0, 0, 60}, M::ReduceWithDistance, true, 4},
        {"behind", {0, 0, -30}, M::ReduceWithDistance, true, 2},
        {"behind but near", {0, 0, -10}, M::ReduceWithDistance, true, 16},
        {"far, always animated", {0, 0, 60}, M::AlwaysAnimate, true, 16},
        {"far, no viewer", {0, 0, 60}, M::ReduceWithDistance, false, 16},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* viewer = GameObject::Create("Viewer");  // at the origin, looking down +Z
        Animator* a = MakeAnimated(SwingController());
        a->cullingMode = c.mode;
        a->applyRootMotion = true;
        a->transform().SetPosition(c.position);
        if (c.viewer) AnimationSystem::Instance().SetViewer(viewer);
        EXPECT_EQ(PoseWrites(a, 16), c.writes) << c.what;
        EXPECT_NEAR(a->transform().Position().z - c.position.z, 1.5f * 16 / 60, 1e-4) << c.what;
    }
}

TEST_F(PoseCulling, OutOfTheCamerasViewWritesAsSeldomAsBehindIt) {
    struct Case {
        const char* what;
        Vec3 position;
        int writes;  // of 16 evaluations
        bool besideTheLeftEdge = false;  // `position` is then 1 m outside the view's left side
    };
    // A 60 degree camera at the origin looking down +Z.
    const Case cases[] = {
        {"in view, up to twice the near distance", {3, 0, 30}, 8},
        {"in view, farther", {10, 0, 60}, 4},
        {"off to the side", {60, 0, 20}, 2},
        {"off to the side but near", {15, 0, 5}, 16},
        {"just off the edge, within a body's reach of it", {0, 0, 60}, 4, true},
        {"above the view", {0, 70, 40}, 2},
        {"behind", {0, 0, -30}, 2},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* viewer = GameObject::Create("Viewer");
        auto* camera = viewer->AddComponent<Camera>();
        camera->fieldOfView = 60;
        Vec3 at = c.position;
        if (c.besideTheLeftEdge) {
            const Frustum view = camera->GetFrustum();
            const Plane& left = view.Planes()[Frustum::Left];
            at -= left.normal * (left.GetDistanceToPoint(at) + 1.f);
        }
        Animator* a = MakeAnimated(SwingController());
        a->cullingMode = AnimatorCullingMode::ReduceWithDistance;
        a->transform().SetPosition(at);
        AnimationSystem::Instance().SetViewer(viewer);
        AnimationSystem::Instance().OnAnimate(0);  // the view as of this frame
        EXPECT_EQ(PoseWrites(a, 16), c.writes) << c.what;
    }
}

TEST_F(PoseCulling, APoseIsWrittenAtOnceOnEnablingAndAfterARebind) {
    GameObject* viewer = GameObject::Create("Viewer");
    AnimationSystem::Instance().SetViewer(viewer);
    Animator* a = MakeAnimated(SwingController());
    a->cullingMode = AnimatorCullingMode::ReduceWithDistance;
    a->transform().SetPosition({0, 0, -30});  // every eighth evaluation
    PoseWrites(a, 3);
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(PoseWrites(a, 1), 1);
    PoseWrites(a, 3);
    a->Rebind();
    EXPECT_EQ(PoseWrites(a, 1), 1);
}

}  // namespace
