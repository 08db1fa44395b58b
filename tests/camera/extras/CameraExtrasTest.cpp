// The camera framework's extras: ring mesh, explosion effect, pointer lock, ground marker and
// the small samples.
#include "camera/extras/ButtonScript.h"
#include "camera/extras/CameraSwitch.h"
#include "camera/extras/Compatibility.h"
#include "camera/extras/CursorLocking.h"
#include "camera/extras/DragMouseOrbit.h"
#include "camera/extras/ExplosionSFX.h"
#include "camera/extras/HealthBar.h"
#include "camera/extras/ProjectileShowcase.h"
#include "camera/extras/RTSProjector.h"
#include "camera/extras/RingPrimitive.h"
#include "core/PoolManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

using namespace Game::Character;

// Runs the camera extras in an engine world whose time advances only through Frame, and reads the
// results off the components. World, input and the explosion sound callback are static and outlive
// a test, so the fixture resets world and input before and after each test and clears the callback
// at the end. Tests that depend on time place objects, set fields or feed input, step some frames
// and compare with worked numbers. Ring geometry and health bar rectangles are computed without a
// frame. ExplosionEffects extends the fixture with a pool, an effect object and a list of the
// sounds asked for.
class Extras : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Input::Reset();
        // ExplosionEffects stores a lambda here that captures the fixture, so it must not stay
        // behind once the fixture is gone.
        ExplosionSFX::PlayExplosionSound = nullptr;
    }
    void Frame(double dt) { engine::World::Get().Frame(dt); }
};

// The segment count is held between 3 and 100, so 2 becomes 3 and 500 becomes 100. Each segment
// has two vertices and two triangles: 50 segments make 100 vertices and 300 indices.
TEST_F(Extras, RingMeshCountsClampsAndWinding) {
    struct Case {
        float rx, rz, w;
        int segments, expectedSegments;
    } cases[] = {{3, 3, 0.1f, 50, 50}, {3, 3, 0.1f, 2, 3}, {3, 3, 0.1f, 500, 100}, {1, 2, 5, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        engine::Mesh mesh;
        RingPrimitive::GenerateGeometry(mesh, c.rx, c.rz, c.w, c.segments);
        const auto n = static_cast<size_t>(c.expectedSegments);
        ASSERT_EQ(mesh.vertices.size(), 2 * n);
        ASSERT_EQ(mesh.Triangles().size(), 6 * n);
        for (const auto& normal : mesh.normals) EXPECT_EQ(normal, engine::Vec3(0, -1, 0));
        // The last segment wraps to the first two vertices.
        const auto& t = mesh.Triangles();
        // Six indices belong to a segment, so the last one starts at 6 * (n - 1). For n = 50 that
        // is index 294, where the values run 99, 98, 1 and, two places on, 0.
        const auto last = 6 * (n - 1);
        EXPECT_EQ(t[last + 0], 2 * n - 1);
        EXPECT_EQ(t[last + 1], 2 * n - 2);
        EXPECT_EQ(t[last + 2], 1u);
        EXPECT_EQ(t[last + 4], 0u);
        // Vertices come in pairs, the outer one first. In the last case the outer z is 2 and the
        // width 5, so the inner z is 2 - 5 = -3.
        EXPECT_NEAR(mesh.vertices[0].z, c.rz, 1e-6f);
        EXPECT_NEAR(mesh.vertices[1].z, c.rz - c.w,
                    1e-6f);  // a width past the radius goes through the centre
    }
    engine::GameObject* ring = RingPrimitive::Create(3, 3, 0.1f, engine::Color::Red(), 50);
    EXPECT_EQ(ring->Name(), "DebugRing");
    auto* renderer = ring->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh()->vertices.size(), 100u);
    EXPECT_EQ(renderer->mesh()->IndexCount(), 300u);
    EXPECT_EQ(renderer->sharedMaterial()->color, engine::Color::Red());
    // Turned half over: its up axis points down, so the downward normals face up.
    EXPECT_NEAR((ring->transform().Rotation() * engine::Vec3{0, -1, 0}).y, 1, 1e-5f);
    // Generating into an existing ring replaces its geometry: 10 segments leave 20 vertices
    // instead of adding to the 100 already there.
    RingPrimitive::Generate(4, 2, 0.5f, ring, 10);
    EXPECT_EQ(renderer->mesh()->vertices.size(), 20u);
}

class ExplosionEffects : public Extras {
protected:
    // The base SetUp has to run first, because its world reset would otherwise sweep away the pool
    // and the effect object.
    void SetUp() override {
        Extras::SetUp();
        // The template adds nothing to its object, since these tests only count copies and never
        // look at what a copy contains.
        engine::Templates::Register("TestBoom", [](engine::GameObject&) {});
        pool = engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        sfx = engine::GameObject::Create("ExplosionSFX")->AddComponent<ExplosionSFX>();
        ExplosionSFX::PlayExplosionSound = [this](const engine::Vec3& p) { sounds.push_back(p); };
    }
    // The pool may have no entry for the template, and a null entry counts as zero copies in use.
    int InUse() { return pool->Config("TestBoom") ? pool->Config("TestBoom")->ItemsInUse : 0; }
    PoolManager* pool = nullptr;
    ExplosionSFX* sfx = nullptr;
    std::vector<engine::Vec3> sounds;
};

// The first copy is emitted at 0 s and the second at 1 s. At 3.02 s the first is back while the
// second, 2.02 s old, is still out, and at 4.02 s both are back. A single timer shared by the
// copies would return them together.
TEST_F(ExplosionEffects, EachPooledCopyReturnsItsOwnTimeAfterItsEmit) {
    ASSERT_EQ(ExplosionSFX::Instance(), sfx);
    engine::GameObject* boom = engine::Templates::Get("TestBoom");
    sfx->Emit({1, 2, 3}, boom);
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(sfx->ExplosionPrefab, boom);
    for (int i = 0; i < 50; ++i) Frame(0.02);  // 1 s
    sfx->Emit({4, 5, 6}, boom);
    EXPECT_EQ(InUse(), 2);
    for (int i = 0; i < 101; ++i) Frame(0.02);  // 3.02 s after the first
    EXPECT_EQ(InUse(), 1);
    for (int i = 0; i < 50; ++i) Frame(0.02);  // 3.02 s after the second
    EXPECT_EQ(InUse(), 0);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1], engine::Vec3(4, 5, 6));
}

TEST_F(ExplosionEffects, WithoutATemplateItsOwnParticlesPlayAtThePoint) {
    // This clears away the pool and effect object from SetUp, so the test uses neither pool nor
    // sfx, and Emit has to work without them.
    engine::World::Reset();
    engine::GameObject* go = engine::GameObject::Create("ExplosionSFX");
    auto* particles =
        engine::GameObject::Create("Sparks", &go->transform())->AddComponent<engine::ParticleSystem>();
    // Together with the stop, this keeps the particles still until Emit, so isPlaying afterwards
    // can only be the work of Emit.
    particles->playOnAwake = false;
    particles->Stop(true);
    auto* own = go->AddComponent<ExplosionSFX>();
    ASSERT_EQ(own->Emitters().size(), 1u);
    // No typed sound player: the effect still shows.
    ExplosionSFX::PlayExplosionSound = nullptr;
    // A null template selects the effect's own particles. The effect object itself moves to the
    // point and takes its child along.
    own->Emit({7, 0, 7}, nullptr);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(go->transform().Position(), engine::Vec3(7, 0, 7));
}

TEST_F(Extras, CursorLockingFollowsItsWantedStateAndKeys) {
    // The cursor state is shared by the whole process, so the test starts by bringing it to a
    // known value.
    Compatibility::LockCursor(false);
    EXPECT_FALSE(Compatibility::IsCursorLocked());
    auto* lock = engine::GameObject::Create("Cursor")->AddComponent<CursorLocking>();
    Frame(0.02);
    EXPECT_FALSE(CursorLocking::IsLocked);
    engine::Input::FeedKey(lock->LockKey, true);
    Frame(0.02);
    engine::Input::FeedKey(lock->LockKey, false);
    EXPECT_TRUE(lock->LockCursor);
    // The key only changes the wanted state, LockCursor. The actual lock is checked one frame
    // later, which leaves the component time to apply it.
    Frame(0.02);
    EXPECT_TRUE(CursorLocking::IsLocked);
    EXPECT_TRUE(engine::Input::CursorLocked());
    engine::Input::FeedKey(lock->UnlockKey, true);
    Frame(0.02);
    Frame(0.02);
    EXPECT_FALSE(lock->LockCursor);
    EXPECT_FALSE(CursorLocking::IsLocked);
    EXPECT_TRUE(Compatibility::CursorVisible());
}

// The field of view falls from 30 to 10 twice within the timeout of 1 s, so one pulse lasts 0.5 s.
// At 0.1 s it is 30 - 20 * 0.1 / 0.5 = 26 and at 0.4 s it is 14. At 0.6 s and 0.9 s the same
// values return, and past 1 s it stays at 30.
TEST_F(Extras, GroundMarkerPulsesTwiceThenRests) {
    auto* marker = engine::GameObject::Create("Marker")->AddComponent<RTSProjector>();
    marker->AnimTimeout = 1;
    marker->FovMax = 30;
    marker->FovMin = 10;
    marker->Distance = 4;
    marker->Project({2, 0, 3}, engine::Color::Green());
    EXPECT_TRUE(marker->ProjectorEnabled());
    // The marker hangs Distance above the given point: y is 0 + 4.
    EXPECT_EQ(marker->transform().Position(), engine::Vec3(2, 4, 3));
    struct Step {
        // Each dt is added to the ones before it, so the checks fall at 0.1, 0.4, 0.6, 0.9, 1.1
        // and 1.6 s.
        double dt;
        float fov;
    } steps[] = {{0.1, 26}, {0.3, 14}, {0.2, 26}, {0.3, 14}, {0.2, 30}, {0.5, 30}};
    for (const Step& s : steps) {
        Frame(s.dt);
        EXPECT_NEAR(marker->FieldOfView(), s.fov, 1e-3f);
    }
    marker->Disable();
    EXPECT_FALSE(marker->ProjectorEnabled());
}

TEST_F(Extras, CameraSwitchWrapsToTheFirstEntry) {
    auto* sw = engine::GameObject::Create("Switch")->AddComponent<CameraSwitch>();
    sw->NextCamera();  // no entries: nothing
    std::vector<engine::GameObject*> cams;
    for (const char* n : {"A", "B", "C"}) {
        cams.push_back(engine::GameObject::Create(n));
        sw->objects.push_back(cams.back());
    }
    sw->currentActiveObject = 2;
    sw->NextCamera();
    EXPECT_EQ(sw->currentActiveObject, 0);
    EXPECT_TRUE(cams[0]->ActiveSelf());
    // B is neither the entry that was left nor the one that was reached, yet it must be off too,
    // so setting just those two would not be enough.
    EXPECT_FALSE(cams[1]->ActiveSelf());
    EXPECT_FALSE(cams[2]->ActiveSelf());
}

// On a 1000 by 600 screen the bar starts at x = 0.1 * 1000 = 100 and y = 0.5 * 600 = 300 and is
// 200 high. The filled part shrinks from the top: at health 50 it begins at 300 + 100 = 400. A
// health of -5 leaves a sliver 0.2 high that ends at 500, not a negative height.
TEST_F(Extras, HealthBarRectangles) {
    auto* bar = engine::GameObject::Create("Bar")->AddComponent<HealthBar>();
    bar->PosX = 0.1f;
    bar->PosY = 0.5f;
    struct Case {
        float health, y, height;
    } cases[] = {{0, 500, 0}, {50, 400, 97.5f}, {100, 300, 200}, {-5, 300 + 199.8f, 0.2f}};
    for (const Case& c : cases) {
        bar->SetHealth(c.health);
        engine::Rect r = bar->FullRect(1000, 600);
        EXPECT_FLOAT_EQ(r.x, 100);
        EXPECT_NEAR(r.y, c.y, 1e-3f) << c.health;
        EXPECT_NEAR(r.height, c.height, 1e-3f) << c.health;
    }
    EXPECT_FLOAT_EQ(bar->EmptyRect(1000, 600).height, 200);
}

// A wall between target and camera places the camera in front of it without shortening the
// orbit for good.
TEST_F(Extras, OrbitStaysAtItsDistanceWhenAWallWasInTheWay) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    engine::GameObject* cam = engine::GameObject::Create("Cam");
    cam->transform().SetPosition({0, 0, -5});
    auto* orbit = cam->AddComponent<DragMouseOrbit>();
    orbit->target = target;
    orbit->yMinLimit = -20;
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, -3});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 10, 0.2f});
    Frame(0.02);
    Frame(0.02);
    // The wanted distance stays 5 although the camera stands closer. If the shortened value were
    // stored, the camera could not return to z = -5 once the wall is gone.
    EXPECT_FLOAT_EQ(orbit->distance, 5);
    // The wall is 0.2 thick around z = -3, so the camera has to end up on the target's side of its
    // centre.
    EXPECT_LT(-cam->transform().Position().z, 3.f);
    engine::World::Get().Destroy(wall);
    Frame(0.02);
    Frame(0.02);
    EXPECT_FLOAT_EQ(orbit->distance, 5);
    EXPECT_NEAR(cam->transform().Position().z, -5, 1e-4f);
}

TEST_F(Extras, ShowcaseButtonsNameTheCurrentProjectileAndKnowTheirRectangles) {
    engine::GameObject* particle = engine::GameObject::Create("FireballParticle");
    engine::GameObject* projectile = engine::GameObject::Create("Fireball");
    projectile->AddComponent<ProjectileScript>()->projectileParticle = particle;
    auto* launcher = engine::GameObject::Create("FireProjectile")->AddComponent<FireProjectile>();
    launcher->projectiles.push_back(projectile);
    auto* buttons = engine::GameObject::Create("Buttons")->AddComponent<ButtonScript>();
    // The first button covers x 10 to 110 and y 20 to 50, and the second starts 200 further on, at
    // x = 210. So x = 150 falls into the gap, and 60 from the top lies below both buttons.
    buttons->buttonsX = 10;
    buttons->buttonsY = 20;
    buttons->buttonsSizeX = 100;
    buttons->buttonsSizeY = 30;
    buttons->buttonsDistance = 200;
    Frame(0.02);
    // The buttons were never handed the launcher. The name comes from the launcher's projectile,
    // through its ProjectileScript, to the particle object.
    EXPECT_EQ(buttons->projectileParticleName, "FireballParticle");
    // The pointer counts from the bottom; the rectangles from the top of a 600 high screen.
    EXPECT_TRUE(buttons->overButton({50, 600 - 25}, 600));
    EXPECT_TRUE(buttons->overButton({250, 600 - 45}, 600));
    EXPECT_FALSE(buttons->overButton({150, 600 - 25}, 600));
    EXPECT_FALSE(buttons->overButton({50, 600 - 60}, 600));
    buttons->LoadStage3();  // no such scene here: ignored
}

}  // namespace
