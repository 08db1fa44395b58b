/*
 * Plays camera effects in a small engine world and checks their clock, their creation by kind and
 * the pose they leave behind. A world frame reaches ShakeDriver, which calls the manager's
 * PostUpdate, and the playing effects then offset the camera. The fixture sets a known start pose,
 * and the tests compare against it after an effect stops or runs out. The Kinds table feeds three
 * tests that put the same demands on different effects. Create returns the existing component of a
 * kind, so an effect carries its fields from one loop pass to the next unless it is deleted.
 */
#include "camera/effects/CameraEffect.h"
#include "camera/effects/EffectManager.h"
#include "camera/effects/ExplosionCFX.h"
#include "camera/effects/Fall.h"
#include "camera/effects/FireKick.h"
#include "camera/effects/NodShake.h"
#include "camera/effects/NoiseShake.h"
#include "camera/effects/SpringShake.h"
#include "camera/effects/Stomp.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Game::Character::Effects;
using engine::Vec3;
using State = CameraEffect::FadeState;

// Runs the shakes after animation, as the camera manager does.
class ShakeDriver : public engine::Behaviour {
public:
    void LateUpdate() override {
        // PostUpdate is called from nowhere else in these tests, so without this driver the
        // effects would stand still. The check covers frames in which no manager exists.
        if (EffectManager* m = EffectManager::Instance()) m->PostUpdate();
    }
};

// Records the clock as the subclasses see it.
class ProbeEffect : public CameraEffect {
public:
    // The counters tell restarts from stops: a loop restart raises plays but leaves stops alone.
    int plays = 0, stops = 0, updates = 0;
    std::vector<FadeState> states;
    void OnPlay() override { ++plays; }
    void OnStop() override { ++stops; }
    void OnUpdate() override {
        ++updates;
        // Taken inside OnUpdate, so the list holds one phase per update, in order.
        states.push_back(fadeState);
    }
};

class ShakeTest : public ::testing::Test {
protected:
    // The world owns both components, so the pointers are valid only until the reset in TearDown.
    engine::Camera* camera = nullptr;
    EffectManager* manager = nullptr;
    // Neither the position nor the rotation is neutral, so an effect that put the camera back at
    // the origin or at no rotation would be caught.
    const Vec3 startPos{1, 2, -5};
    const engine::Quat startRot = engine::math::Euler(10, 30, 0);

    // The seed makes random shakes repeat from run to run. The closing frame lets the new
    // components start before a test plays anything.
    void SetUp() override {
        engine::World::Reset();
        engine::Random::Seed(7);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPositionAndRotation(startPos, startRot);
        camera = cam->AddComponent<engine::Camera>();
        engine::GameObject* fx = engine::GameObject::Create("Effects");
        manager = fx->AddComponent<EffectManager>();
        fx->AddComponent<ShakeDriver>();
        engine::World::Get().Frame(0.125);
    }
    void TearDown() override {
        // Restores the clock, so a test that leaves early while paused cannot hand a stopped one
        // to the next.
        engine::Time::SetTimeScale(1);
        engine::World::Reset();
    }

    // The step of 0.02 s suits the shakes. Clock tests pass 0.125, which binary floating point
    // holds exactly, so sums land right on the phase borders.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(dt);
    }
    Vec3 Pos() const { return camera->transform().Position(); }
    engine::Quat Rot() const { return camera->transform().Rotation(); }
    // Checks all seven numbers, because a NaN would make the "moved" comparisons quietly false.
    bool Finite() const {
        Vec3 p = Pos();
        engine::Quat q = Rot();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
               std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }
    void ExpectAtStart(const std::string& what) const {
        EXPECT_LT(engine::math::Distance(Pos(), startPos), 1e-4f) << what;
        EXPECT_LT(engine::math::Angle(Rot(), startRot), 0.01f) << what;
    }
};

// One row gives the settings, the phases expected frame by frame and the fade times that Play
// should leave in the effect.
struct PhaseCase {
    float length, fadeIn, fadeOut;
    bool loop;
    std::vector<State> states;  // one per frame of 0.125 s, up to and including the last
    float storedFadeIn, storedFadeOut;
};

TEST_F(ShakeTest, PhaseTableOfTheClock) {
    const State I = State::FadeIn, F = State::Full, O = State::FadeOut;
    const std::vector<PhaseCase> cases = {
        // The defaults: fades in for half a second and out for the other half, no full phase.
        {1, 0.5f, 0.5f, false, {I, I, I, F, O, O, O, O, O}, 0.5f, 0.5f},
        // Fading out over the whole length wins from the first frame.
        {1, 1, 1, false, {O, O, O, O, O, O, O, O, O}, 1, 1},
        // A fade-in longer than the effect is cut to its length.
        {1, 2, 0, false, {I, I, I, I, I, I, I, F, F}, 1, 0},
        {1, 0, 0, false, {F, F, F, F, F, F, F, F, F}, 0, 0},
        {0.5f, 0, 0.25f, false, {F, F, O, O, O}, 0, 0.25f},
    };
    for (const PhaseCase& c : cases) {
        auto* probe = manager->Create<ProbeEffect>();
        probe->Length = c.length;
        probe->FadeIn = c.fadeIn;
        probe->FadeOut = c.fadeOut;
        probe->Loop = c.loop;
        probe->Play();
        // Read before a frame runs, so the cut of a too long fade-in has to happen in Play.
        EXPECT_EQ(probe->FadeIn, c.storedFadeIn);
        EXPECT_EQ(probe->FadeOut, c.storedFadeOut);
        // Three frames more than expected: an effect that ran on would add phases and fail the
        // comparison.
        Frames(static_cast<int>(c.states.size()) + 3, 0.125);
        std::string name = std::to_string(c.length) + "/" + std::to_string(c.fadeIn) + "/" + std::to_string(c.fadeOut);
        EXPECT_EQ(probe->states, c.states) << name;
        EXPECT_FALSE(probe->Playing()) << name;
        EXPECT_EQ(probe->plays, 1) << name;
        EXPECT_EQ(probe->stops, 1) << name;
        // The probe leaves the manager first and is then destroyed. Otherwise the next Create
        // would return the same probe with its old counts and phases.
        manager->Delete(probe);
        engine::World::Get().DestroyImmediate(probe);
    }
}

TEST_F(ShakeTest, LoopRestartsInTheFrameItPassesItsLength) {
    auto* probe = manager->Create<ProbeEffect>();
    probe->Length = 0.5f;
    probe->FadeIn = probe->FadeOut = 0;
    probe->Loop = true;
    probe->Play();
    Frames(4, 0.125);  // 0.5 is not past the length yet
    EXPECT_EQ(probe->plays, 1);
    // The fifth frame reaches 0.625 and restarts the effect. The clock goes to 0 and does not keep
    // the 0.125 left over.
    Frames(1, 0.125);
    EXPECT_EQ(probe->plays, 2);
    EXPECT_EQ(probe->Timeout(), 0);
    EXPECT_EQ(probe->updates, 5);  // the restarting frame still updates
    EXPECT_TRUE(probe->Playing());
    probe->Stop();
    // Still one stop after the restart, so looping does not go through OnStop.
    EXPECT_EQ(probe->stops, 1);
}

TEST_F(ShakeTest, CreateByKindReturnsOneComponentPerKind) {
    CameraEffect* a = manager->Create(CameraEffects::Type::Explosion);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, manager->Create(CameraEffects::Type::Explosion));
    EXPECT_NE(dynamic_cast<ExplosionCFX*>(a), nullptr);
    EXPECT_EQ(manager->Effects().size(), 1u);
    // A number that names no kind gives null, not a default effect.
    EXPECT_EQ(manager->Create(static_cast<CameraEffects::Type>(7)), nullptr);
    EXPECT_EQ(manager->Create(static_cast<CameraEffects::Type>(-1)), nullptr);
    // Earthquake and SprintShake share their code but stay two kinds.
    EXPECT_NE(static_cast<CameraEffect*>(manager->Create(CameraEffects::Type::Earthquake)),
              manager->Create(CameraEffects::Type::SprintShake));
}

TEST_F(ShakeTest, PlacedEffectPlayedBeforeItsStartKeepsPlaying) {
    // Added directly to the object and not through the manager, as an effect placed in a scene
    // would be.
    auto* fall = manager->gameObject().AddComponent<Fall>();  // starts with the next frame
    ASSERT_FALSE(fall->Initialized());
    // Create takes over the component it finds and does not add a second one.
    EXPECT_EQ(manager->Create<Fall>(), fall);
    fall->Play();
    Frames(1);
    // The first frame also starts the component, and that start must not reset the playback
    // already under way.
    EXPECT_TRUE(fall->Playing());
    EXPECT_EQ(manager->Effects().size(), 1u);
}

// Every kind with tuning as a scene would give it, and with the zeros of an effect made on demand.
struct Kind {
    std::string name;
    // Returns the effect set up but not playing, so a test can still change its fields before
    // Play.
    std::function<CameraEffect*(EffectManager&, bool tuned)> make;
};

void TuneSpring(SpringShake& s, bool tuned) {
    // For mass 1 and strength 120 critical damping would be 2 * sqrt(120), about 22. A damping of
    // 4 is far below that, so the spring swings past its rest point.
    if (!tuned) return;
    s.Mass = 1;
    s.Distance = 0.4f;
    s.Strength = 120;
    s.Damping = 4;
}

std::vector<Kind> Kinds() {
    return {
        {"Explosion",
         [](EffectManager& m, bool tuned) {
             // The cast is unchecked and relies on Create giving the class that belongs to the
             // kind; the test of creation by kind confirms it for this one.
             auto* e = static_cast<ExplosionCFX*>(m.Create(CameraEffects::Type::Explosion));
             TuneSpring(*e, tuned);
             e->position = {10, 0, 10};
             return e;
         }},
        {"Stomp",
         [](EffectManager& m, bool tuned) {
             auto* e = static_cast<Stomp*>(m.Create(CameraEffects::Type::Stomp));
             TuneSpring(*e, tuned);
             return e;
         }},
        {"Earthquake", [](EffectManager& m, bool) { return m.Create(CameraEffects::Type::Earthquake); }},
        {"Yes", [](EffectManager& m, bool) { return m.Create(CameraEffects::Type::Yes); }},
        {"No", [](EffectManager& m, bool) { return m.Create(CameraEffects::Type::No); }},
        {"FireKick",
         [](EffectManager& m, bool tuned) {
             auto* e = static_cast<FireKick*>(m.Create(CameraEffects::Type::FireKick));
             e->KickAngle = 4;
             e->KickTime = tuned ? 0.1f : e->Length;  // untuned: no time left to return in
             return e;
         }},
        {"SprintShake",
         [](EffectManager& m, bool) {
             CameraEffect* e = m.Create(CameraEffects::Type::SprintShake);
             e->Loop = true;
             return e;
         }},
        {"Fall",
         [](EffectManager& m, bool tuned) {
             auto* e = m.Create<Fall>();
             TuneSpring(*e, tuned);
             e->Force = tuned ? 6.f : 3.f;
             e->ForceFrames = 3;
             e->ImpactVelocity = 12;
             return e;
         }},
    };
}

TEST_F(ShakeTest, EveryKindStaysFiniteAndLeavesNoOffsetWhenStopped) {
    for (const Kind& kind : Kinds()) {
        for (bool tuned : {true, false}) {
            std::string name = kind.name + (tuned ? " tuned" : " untuned");
            CameraEffect* e = kind.make(*manager, tuned);
            e->Play();
            bool moved = false;
            for (int i = 0; i < 20; ++i) {
                Frames(1);
                ASSERT_TRUE(Finite()) << name << " frame " << i;
                // The flag stays set once a frame differs. Position and rotation both count, since
                // a shake may show in just one of them.
                moved |= engine::math::Distance(Pos(), startPos) > 1e-4f || engine::math::Angle(Rot(), startRot) > 0.01f;
            }
            // An untuned effect may stay still; for it, finite values and a clean return are
            // enough.
            if (tuned) {
                EXPECT_TRUE(moved) << name;
            }
            e->Stop();
            // Checked before another frame runs, so Stop itself has to take the offset back. The
            // frames after it show that nothing is applied again.
            ExpectAtStart(name);
            Frames(2);
            ExpectAtStart(name + " after more frames");
        }
    }
}

TEST_F(ShakeTest, EveryKindEndsWithoutOffset) {
    for (const Kind& kind : Kinds()) {
        CameraEffect* e = kind.make(*manager, true);
        // SprintShake is made looping and would not end by itself.
        e->Loop = false;
        e->Length = 0.3f;
        e->Play();
        // Twenty frames make 0.4 s, enough to pass the length of 0.3 s.
        Frames(20);
        EXPECT_FALSE(e->Playing()) << kind.name;
        ExpectAtStart(kind.name);
    }
}

TEST_F(ShakeTest, PausedGameHoldsTheCameraStill) {
    for (const Kind& kind : Kinds()) {
        CameraEffect* e = kind.make(*manager, true);
        e->Play();
        Frames(5);
        const Vec3 p = Pos();
        const engine::Quat q = Rot();
        // Frames keep coming but game time stands still. The offset must neither grow nor drop
        // out, hence the exact comparison after ten of them.
        engine::Time::SetTimeScale(0);
        Frames(10);
        EXPECT_EQ(Pos(), p) << kind.name;
        EXPECT_EQ(Rot(), q) << kind.name;
        // The clock runs again before Stop, and the next kind needs it to move at all.
        engine::Time::SetTimeScale(1);
        e->Stop();
        ExpectAtStart(kind.name);
    }
}

TEST_F(ShakeTest, FallDipIsLimitedByImpactSpeed) {
    struct Case {
        float impact, limit;
    };
    // The expected limits fit a fifth of the impact speed, held at 2: 5 gives 1, 10 gives 2 and 20
    // still gives 2.
    for (Case c : {Case{5, 1}, Case{10, 2}, Case{20, 2}}) {
        auto* fall = manager->Create<Fall>();
        fall->Mass = 1;
        fall->Strength = 20;
        fall->Damping = 1;
        fall->Force = 10;  // far more than the limit allows
        fall->ForceFrames = 5;
        fall->ImpactVelocity = c.impact;
        // Without fades the effect stays in its full phase, so no fade is at work while the depth
        // is measured.
        fall->FadeIn = fall->FadeOut = 0;
        fall->Play();
        float lowest = startPos.y;
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            lowest = std::min(lowest, Pos().y);
        }
        // The dip is bounded on both sides: for impact 5 the lowest height lies between about 1
        // and 1.05, so the limit is reached but not passed.
        EXPECT_GE(lowest, startPos.y - c.limit - 1e-4f) << c.impact;
        EXPECT_LT(lowest, startPos.y - c.limit + 0.05f) << c.impact;
        EXPECT_EQ(fall->DistanceMax(), c.limit);
        fall->Stop();
    }
}

TEST_F(ShakeTest, FireKickTipsUpAndReturns) {
    auto* kick = static_cast<FireKick*>(manager->Create(CameraEffects::Type::FireKick));
    kick->Length = 1;
    kick->KickAngle = 6;
    kick->KickTime = 0;
    EXPECT_FLOAT_EQ(kick->KickAt(0), 6);  // starts at the full kick
    EXPECT_NEAR(kick->KickAt(1), 0, 1e-6f);
    EXPECT_NEAR(kick->KickAt(2), 0, 1e-6f);  // a long last frame does not overshoot
    kick->KickTime = 0.2f;
    // Halfway through the rise the kick is at 0.625 and not at half, which is t + t^2 - t^3 for t
    // = 0.5.
    EXPECT_FLOAT_EQ(kick->KickAt(0.1f), 6 * 0.625f);
    EXPECT_FLOAT_EQ(kick->KickAt(0.2f), 6);
    kick->KickTime = 1;  // nothing left to return in
    EXPECT_EQ(kick->KickAt(1.5f), 0);

    kick->KickTime = 0.1f;
    kick->Play();
    Frames(3);
    // Pitch is read back as 0..360; the kick pitches the view up (smaller pitch).
    float pitch = camera->transform().EulerAngles().x;
    // The start pitch is 10 and the kick is 6, so the view must have risen but cannot get past 4.
    EXPECT_LT(pitch, 10.f);
    EXPECT_GT(pitch, 4.f);
}

}  // namespace
