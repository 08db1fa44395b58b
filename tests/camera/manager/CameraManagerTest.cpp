// The manager's frame order, mode switching with blends, pause, and its messages.
#include "CameraRigFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace camera_test {
namespace {

using Game::Character::Effects::CameraEffect;
using Game::Character::Effects::EffectManager;

// An entry that is absent gives log.size(), so a test shows absence by comparing with the size and
// presence by being below it. A less-than between two entries proves their order only if the later
// one is also known to be present. from must not exceed the log's size.
size_t IndexOf(const std::vector<std::string>& log, const std::string& entry, size_t from = 0) {
    auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), entry);
    return static_cast<size_t>(it - log.begin());
}

// Sees the camera as the shakes do: after the mode and the blend.
class PoseProbeEffect : public CameraEffect {
public:
    Vec3 seen{0.f};
    // Copies the camera position at the moment the effect runs and leaves the camera unmoved, so
    // the value can be compared with the pose at the end of the frame.
    void OnUpdate() override {
        HookLog().push_back("effect.OnUpdate");
        seen = EffectCamera()->transform().Position();
    }
};

TEST_F(CameraRigTest, StartActivatesTheStartModeWithoutBlendAndRunsTheHooksInOrder) {
    Load();
    Frame();
    const auto& log = HookLog();
    // Only the first four entries are taken, as later frame hooks follow them in the same log. At
    // least four must exist for this range to be valid.
    std::vector<std::string> activation(log.begin(), log.begin() + 4);
    EXPECT_EQ(activation,
              (std::vector<std::string>{"A.SetCameraTarget", "A.Init", "A.OnActivate", "A.Reset"}));
    EXPECT_EQ(manager->GetCurrentCameraMode(), a);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_EQ(CamPos(), a->pos);  // placed at once
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    // The input hub exists under the camera root once the manager has refreshed it.
    EXPECT_NE(Game::Character::InputManager::TryInstance(), nullptr);

    HookLog().clear();
    // The steps are counted as a difference because the counter may already have advanced in the
    // frame before. A 0.05 s frame is three times the usual 1/60 s, long enough to hold at least
    // two physics steps.
    const int64_t steps = engine::Time::FixedStepCount();
    Frame(0.05);  // physics steps and one frame
    const auto& frame = HookLog();
    size_t fixed = IndexOf(frame, "A.FixedStepUpdate");
    size_t update = IndexOf(frame, "A.GameUpdate");
    size_t probeUpdate = IndexOf(frame, "probe.Update");
    size_t post = IndexOf(frame, "A.PostUpdate");
    // With the last hook known to be present, the chain of less-than checks below also proves the
    // others present: a missing one would have the index frame.size() and fail its own comparison.
    ASSERT_LT(post, frame.size());
    EXPECT_GE(engine::Time::FixedStepCount() - steps, 2);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "A.FixedStepUpdate"), engine::Time::FixedStepCount() - steps);
    EXPECT_LT(fixed, update);
    EXPECT_LT(update, probeUpdate);  // the manager's frame step comes first
    EXPECT_LT(probeUpdate, post);
}

TEST_F(CameraRigTest, SwitchBlendsFromTheOldPoseAndEndsAtItsTime) {
    struct Case {
        bool fast;
        float minEnd, maxEnd;
    };
    // Both speeds run in one test body, so SetUp is called again by hand to drop the first world
    // and its log. Load then gives new a, b and camera pointers.
    for (Case c : {Case{false, 0.8f, 1.1f}, Case{true, 0.35f, 0.6f}}) {
        SetUp();
        Load();
        Frame();
        int finished = 0;
        manager->RegisterTransitionCallback([&] { ++finished; });
        const Vec3 from = CamPos();
        ASSERT_EQ(manager->SetMode(Modes::Type::Orbit, c.fast), b);
        EXPECT_EQ(manager->FastTranslation, c.fast);
        EXPECT_TRUE(manager->InTransition());
        EXPECT_EQ(manager->OldModeTransform().pos, from);
        const double dt = 1.0 / 60;
        double t = 0;
        // A negative value means the blend has not ended. If it is still running after 120 frames
        // (2 s), the value stays -1 and the lower bound below fails.
        double endedAt = -1;
        // From A at (0, 2, -6) to B at (8, 3, 2) this starts at sqrt(64 + 1 + 64), about 11.36,
        // and may only shrink from frame to frame.
        float lastDistance = engine::math::Distance(from, b->pos);
        for (int i = 0; i < 120 && endedAt < 0; ++i) {
            Frame(dt);
            t += dt;
            float d = engine::math::Distance(CamPos(), b->pos);
            EXPECT_LE(d, lastDistance + 1e-4f) << "frame " << i;  // approaches, never overshoots
            lastDistance = d;
            if (!manager->InTransition()) endedAt = t;
        }
        EXPECT_GE(endedAt, c.minEnd) << c.fast;
        EXPECT_LE(endedAt, c.maxEnd) << c.fast;
        EXPECT_EQ(finished, 1) << "listeners are called once, in the arrival frame";
        EXPECT_LT(engine::math::Distance(CamPos(), b->pos), 0.05f);
        // The arrival frame need only be within 0.05 of B. One frame later B places the camera
        // itself, so the position must match exactly and the listener must stay silent.
        Frame();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(CamPos(), b->pos);
    }
}

TEST_F(CameraRigTest, SwitchToTheActiveModeChangesNothing) {
    Load();
    Frame();
    HookLog().clear();
    // The fast flag is passed as true to show that a switch to the active mode returns before
    // storing it: FastTranslation stays false and no hook runs.
    EXPECT_EQ(manager->SetMode(a, true), a);
    EXPECT_FALSE(manager->FastTranslation);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_TRUE(HookLog().empty());
}

TEST_F(CameraRigTest, SwitchDuringABlendStartsFromTheBlendedPose) {
    // Must be set before Load, which calls it while the scene is being built.
    extraModes = [](engine::Transform& rig) {
        AddPoseMode(rig, "C", Modes::Type::Debug, {-6, 1, 0}, engine::math::Euler(0, 90, 0));
    };
    Load();
    Frame();
    manager->SetMode(Modes::Type::Orbit);
    // Twenty frames are a third of a second, well inside the normal blend, which takes at least
    // 0.8 s. The distance check below confirms that B has not been reached.
    for (int i = 0; i < 20; ++i) Frame();
    const Vec3 blended = CamPos();
    ASSERT_GT(engine::math::Distance(blended, b->pos), 0.1f);
    HookLog().clear();
    manager->SetMode(Modes::Type::Debug);
    EXPECT_EQ(HookLog().front(), "B.OnDeactivate");
    // The new blend starts where the camera really is. Starting from B's own pose would make the
    // picture jump, and the time and speed ratio also begin afresh.
    EXPECT_EQ(manager->OldModeTransform().pos, blended);
    EXPECT_EQ(manager->OldModeTransform().timeout, 0);
    EXPECT_EQ(manager->OldModeTransform().speedRatio, 1);
}

TEST_F(CameraRigTest, FrameTimeZeroFreezesCameraAndBlend) {
    Load();
    Frame();
    manager->SetMode(Modes::Type::Orbit);
    for (int i = 0; i < 10; ++i) Frame();
    const Vec3 pos = CamPos();
    const engine::Quat rot = camera->transform().Rotation();
    const float timeout = manager->OldModeTransform().timeout;
    // Frames are still run with 1/60 s, but the scale turns the game's frame time into zero.
    // TearDown sets the scale back even if an assertion ends the test early.
    engine::Time::SetTimeScale(0);
    HookLog().clear();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(CamPos(), pos);
    EXPECT_EQ(camera->transform().Rotation(), rot);
    EXPECT_EQ(manager->OldModeTransform().timeout, timeout);
    EXPECT_TRUE(manager->InTransition());
    EXPECT_EQ(IndexOf(HookLog(), "B.PostUpdate"), HookLog().size()) << "the mode does not place";
    EXPECT_LT(IndexOf(HookLog(), "B.GameUpdate"), HookLog().size()) << "its frame step still runs";
    engine::Time::SetTimeScale(1);
    // The 90 frames add 1.5 s, more than the whole normal blend needs, so a blend that resumes
    // after the pause must be over.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_FALSE(manager->InTransition());
}

TEST_F(CameraRigTest, BlendTowardAPoseWithRollEnds) {
    Load();
    Frame();
    // B normally has a third angle of 0. With 30 degrees there, the blend must still recognise its
    // arrival within 2.5 s and tell the listener once.
    b->rot = engine::math::Euler(15, 200, 30);
    int finished = 0;
    manager->RegisterTransitionCallback([&] { ++finished; });
    manager->SetMode(Modes::Type::Orbit);
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_FALSE(manager->InTransition());
    EXPECT_EQ(finished, 1);
}

TEST_F(CameraRigTest, ShakesRunAfterTheModeAndTheBlend) {
    Load();
    Frame();
    auto* probe = EffectManager::Instance()->Create<PoseProbeEffect>();
    probe->Length = 10;
    probe->Play();
    manager->SetMode(Modes::Type::Orbit);
    HookLog().clear();
    Frame();
    const auto& log = HookLog();
    EXPECT_LT(IndexOf(log, "B.PostUpdate"), IndexOf(log, "effect.OnUpdate"));
    // Needed beside the check above: if the effect never ran, its index would be log.size() and
    // the order check would pass anyway.
    EXPECT_LT(IndexOf(log, "effect.OnUpdate"), log.size());
    EXPECT_EQ(probe->seen, CamPos());              // the blended pose, not the mode's
    EXPECT_NE(probe->seen, b->pos);
}

TEST_F(CameraRigTest, MissingModeRaisesTheFixedMessage) {
    Load();
    Frame();
    try {
        // The rig holds only ThirdPerson and Orbit modes, so Fly cannot be found.
        manager->SetMode(Modes::Type::Fly);
        FAIL() << "no error raised";
    } catch (const CameraManager::MissingModeError& e) {
        // The text is compared character by character, so any edit to the message must be made
        // here too.
        EXPECT_STREQ(e.what(), "Camera Manager not contains moode for 'Fly' mode type.");
    }
    EXPECT_THROW(manager->SetDefaultConfiguration(Modes::Type::Shop, "Default"), CameraManager::MissingModeError);
    EXPECT_EQ(manager->GetCurrentCameraMode(), a);  // nothing changed
    // The configuration is set on a mode that is present but not active, which shows that the
    // lookup covers the whole rig.
    manager->SetDefaultConfiguration(Modes::Type::Orbit, "Interior");
    EXPECT_EQ(b->DefaultConfiguration, "Interior");
}

TEST_F(CameraRigTest, MissingTargetMakesADummyWithAWarning) {
    withTarget = false;
    // The capture has to exist before Load, so that a warning raised during loading or in the
    // first frame is caught.
    engine::LogCapture log;
    Load();
    Frame();
    EXPECT_TRUE(log.Contains("Empty CameraTarget! Creating dummy one...", engine::LogLevel::Warning));
    ASSERT_NE(manager->CameraTarget.Get(), nullptr);
    EXPECT_EQ(manager->CameraTarget->Name(), "DummyTarget");
    EXPECT_EQ(a->Target.Get(), manager->CameraTarget.Get());
}

TEST_F(CameraRigTest, NoStartModeLeavesTheCameraAlone) {
    // Load sets ActivateModeOnStart only when this is "A".
    startMode = "";
    Load();
    const Vec3 start = CamPos();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(manager->GetCurrentCameraMode(), nullptr);
    EXPECT_EQ(CamPos(), start);
    // Mode entries begin with the object's name, so this counts A's hooks and ignores the probe's
    // entries, which begin with a small p.
    EXPECT_EQ(std::count_if(HookLog().begin(), HookLog().end(), [](const std::string& e) { return e[0] == 'A'; }), 0);
    manager->SetMode(a);
    EXPECT_FALSE(manager->InTransition()) << "no previous mode, no blend";
}

TEST_F(CameraRigTest, TargetGoesToTheActiveMode) {
    Load();
    Frame();
    auto* other = engine::GameObject::Create("Vehicle");
    manager->SetCameraTarget(other);
    // The active mode has the new target without a frame in between, while B receives it when it
    // is switched to.
    EXPECT_EQ(a->Target.Get(), other);
    manager->SetMode(Modes::Type::Orbit);
    EXPECT_EQ(b->Target.Get(), other);
    manager->SetCameraStatus(false);
    EXPECT_FALSE(camera->gameObject().ActiveSelf());
    manager->SetCameraStatus(true);
    manager->ResetCameraMode();
    // A is both the start mode and the one used before B, so this proves the way back but does not
    // tell the two apart.
    EXPECT_EQ(manager->GetCurrentCameraMode(), a);
}

TEST_F(CameraRigTest, FrustumTestCountsTheBoxAroundThePoint) {
    Load();
    Frame();
    // No frame may run after this, since A's PostUpdate would put the camera back at its own pose.
    camera->transform().SetPositionAndRotation({0, 0, 0}, engine::kIdentity);
    camera->fieldOfView = 60;
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, 0, 10}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, 0, -10}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, 50, 10}));
    // Just above the top plane at distance 10: half-height is 10 tan 30 = 5.7735.
    const float top = 10 * std::tan(30 * engine::math::Deg2Rad);
    // The top plane is tilted by 30 degrees, so 0.04 above it is 0.04 cos 30 = 0.035 away from it
    // and 0.2 is 0.173 away. The box around the point must reach across the first gap but not the
    // second.
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, top + 0.04f, 10}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, top + 0.2f, 10}));
}

TEST_F(CameraRigTest, ProjectionKeyOnlyInDevelopmentBuilds) {
    Load();
    Frame();
    // The key is held down for one whole frame and then released, so that the manager can see it
    // in its update.
    engine::Input::FeedKey(engine::KeyCode::O, true);
    Frame();
    engine::Input::FeedKey(engine::KeyCode::O, false);
#ifdef HEROCITY_DEV_BUILD
    EXPECT_TRUE(camera->orthographic);
#else
    EXPECT_FALSE(camera->orthographic);
#endif
}

TEST_F(CameraRigTest, HeadPositionAndZoomFactor) {
    Load();
    Frame();
    target->transform().SetPosition({1, 0, 2});
    // No collision in this scene: no head offset.
    EXPECT_EQ(a->GetTargetHeadPos(), Vec3(1, 0, 2));
    auto& crouch = Game::Character::InputManager::Instance()->GetInput(Game::Character::InputType::Crouch);
    // Valid and Value are set directly, and no frame runs before the next read, so the hub cannot
    // refresh them in between. Crouching then puts the head 1.2 above the target.
    crouch.Valid = true;
    crouch.Value = true;
    EXPECT_EQ(a->GetTargetHeadPos(), Vec3(1, 1.2f, 2));
    camera->orthographic = true;
    // At a size of e, about 2.718, the factor is half the size, 1.359, but at 0.5 it is the size
    // itself, so it is not simply proportional.
    camera->orthographicSize = std::exp(1.f);
    EXPECT_FLOAT_EQ(a->GetZoomFactor(), std::exp(1.f) / 2);
    camera->orthographicSize = 0.5f;
    EXPECT_FLOAT_EQ(a->GetZoomFactor(), 0.5f);
}

}  // namespace
}  // namespace camera_test
