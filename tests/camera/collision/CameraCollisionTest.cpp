// Camera collision in a physics scene: look-point and distance tests, classification, near clip
// plane, and occluder fading on per-renderer materials.
#include "../manager/CameraRigFixture.h"

#include "camera/collision/CameraCollision.h"
#include "camera/collision/CollisionMarkers.h"
#include "camera/collision/TransparencyManager.h"
#include "camera/configs/CollisionConfig.h"
#include "camera/configs/DeadConfig.h"
#include "camera/modes/DeadCameraMode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/math/Vector.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <memory>

namespace camera_test {
namespace {

using Game::Character::CameraCollision;
using Game::Character::IgnoreCollision;
using Game::Character::TransparencyManager;
using Game::Character::TransparentCollision;

class CameraCollisionTest : public CameraRigTest {
protected:
    CameraCollision* collision = nullptr;
    const Vec3 base{0, 0, 0};
    const Vec3 head{0, 1.6f, 0};
    const Vec3 forward{0, 0, 1};  // the camera stands behind the look point, at -z

    void SetUp() override {
        CameraRigTest::SetUp();
        extraModes = [this](engine::Transform& rig) {
            auto* go = engine::GameObject::Create("CameraCollision", &rig);
            go->AddComponent<Game::Character::Configs::CollisionConfig>();
            collision = go->AddComponent<CameraCollision>();
        };
    }

    static engine::GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size,
                                   std::shared_ptr<engine::Material> material = nullptr) {
        auto* go = engine::CreatePrimitive(engine::PrimitiveType::Box, name, nullptr, std::move(material));
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(size);
        go->AddComponent<engine::BoxCollider>(Vec3{1.f});
        return go;
    }
    void Algorithm(const std::string& name) {
        collision->Configuration()->SetSelection("Default", "CollisionAlgorithm", name);
    }
    static float Alpha(engine::GameObject* go) { return TransparencyManager::GetAlpha(go); }
};

TEST_F(CameraCollisionTest, WallBehindTheLookPointShortensTheDistance) {
    Load();
    Frame();
    Box("Wall", {0, 0, -3}, {6, 6, 0.2f});  // its near face at 2.9 behind the look point
    struct Case {
        const char* algorithm;
        float lo, hi;
    };
    for (Case c : {Case{"Simple", 2.4f - 1e-3f, 2.4f + 1e-3f}, Case{"Spherical", 2.4f - 1e-2f, 2.4f + 1e-2f},
                   Case{"Volumetric", 1.5f, 2.4f}}) {
        Algorithm(c.algorithm);
        Frame();
        auto r = collision->ProcessCollision(base, head, forward, 5);
        EXPECT_FLOAT_EQ(r.fraction, 1) << c.algorithm;
        EXPECT_GE(r.distance, c.lo) << c.algorithm;
        EXPECT_LE(r.distance, c.hi) << c.algorithm;
    }
    // Nothing in the way: the wanted distance; a wall right behind: never below the minimum.
    Algorithm("Simple");
    Frame();
    EXPECT_FLOAT_EQ(collision->ProcessCollision(base, head, -forward, 5).distance, 5);
    Box("Close", {0, 0, 0.7f}, {6, 6, 0.2f});
    EXPECT_FLOAT_EQ(collision->ProcessCollision(base, head, -forward, 5).distance, 0.5f);
    // Disabled: the full distance and no look-point shift.
    collision->Enable(false);
    auto off = collision->ProcessCollision(base, head, forward, 5);
    EXPECT_EQ(off.fraction, 1);
    EXPECT_EQ(off.distance, 5);
}

TEST_F(CameraCollisionTest, SphereStartingInsideFallsBackToARay) {
    Load();
    Frame();
    Algorithm("Spherical");
    Frame();
    // The sphere at 0.1 in front of the look point starts inside this slab (0.05 to 0.3); the
    // ray that replaces it starts at 0.2, still inside, so the slab does not count.
    Box("Slab", {0, 0, 0.175f}, {6, 6, 0.25f});
    Box("Wall", {0, 0, -3}, {6, 6, 0.2f});
    auto r = collision->ProcessCollision(base, head, forward, 5);
    // From p = 0.2 back to the wall face at -2.9: 3.1, less the tolerance.
    EXPECT_NEAR(r.distance, 2.6f, 1e-3f);
}

TEST_F(CameraCollisionTest, WallBetweenHeadAndBasePointPullsTheLookPoint) {
    Load();
    Frame();
    Box("Ledge", {0, 0.8f, 0}, {2, 0.2f, 2});  // its top at 0.9: 0.7 below the head
    // Nearer the head: a trigger, an ignored body and a see-through one, all passed.
    Box("Zone", {0, 1.45f, 0}, {2, 0.05f, 2})->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Box("Hero", {0, 1.3f, 0}, {2, 0.05f, 2})->SetTag("Player");
    Box("Glass", {0, 1.15f, 0}, {2, 0.05f, 2})->AddComponent<TransparentCollision>();
    auto r = collision->ProcessCollision(base, head, forward, 5);
    EXPECT_NEAR(r.fraction, (0.7f - 0.5f) / 1.6f, 1e-4f);
}

TEST_F(CameraCollisionTest, ClassesDecideWhatStopsTheCamera) {
    extraModes = [this](engine::Transform& rig) {
        auto* go = engine::GameObject::Create("CameraCollision", &rig);
        go->AddComponent<Game::Character::Configs::CollisionConfig>();
        collision = go->AddComponent<CameraCollision>();
        AddPoseMode(rig, "Vehicle", Modes::Type::ThirdPersonVehicle, {0, 0, -5}, engine::kIdentity);
    };
    Load();
    Frame();
    auto* player = Box("Hero", {0, 0, -2}, {1, 2, 1});
    player->SetTag("Player");
    auto* trigger = Box("Zone", {0, 0, -1.5f}, {3, 3, 0.2f});
    trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    EXPECT_FLOAT_EQ(collision->ProcessCollision(base, head, forward, 5).distance, 5);
    EXPECT_FALSE(TransparencyManager::Instance()->IsTracked(player));

    // A car body: solid for the on-foot camera, passed by the vehicle camera.
    auto* car = Box("Car", {0, 0, -3}, {3, 2, 0.2f});
    car->AddComponent<IgnoreCollision>()->NeededCameraMods = {Modes::Type::ThirdPersonVehicle};
    EXPECT_NEAR(collision->ProcessCollision(base, head, forward, 5).distance, 2.4f, 1e-3f);
    manager->SetMode(Modes::Type::ThirdPersonVehicle);
    EXPECT_FLOAT_EQ(collision->ProcessCollision(base, head, forward, 5).distance, 5);
    EXPECT_EQ(collision->GetCollisionClass(*trigger->GetComponent<engine::Collider>()),
              Game::Character::ViewCollision::CollisionClass::Trigger);
}

TEST_F(CameraCollisionTest, NearClipPlaneFollowsTheAllowedDistance) {
    Load();
    Frame();
    const float standard = collision->Configuration()->GetFloat("NearClipPlane");
    EXPECT_FLOAT_EQ(camera->nearClipPlane, standard);
    collision->ControllCameraNearClipPlanes(1.9f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
    camera->nearClipPlane = 0.3f;  // the camera is written only on a change
    collision->ControllCameraNearClipPlanes(1.5f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
    collision->ControllCameraNearClipPlanes(2);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, standard);
}

TEST_F(CameraCollisionTest, SeeThroughBoxFadesAndIsRestoredWhileAnotherUserOfItsMaterialNeverChanges) {
    Load();
    Frame();
    auto glass = engine::Material::Create(engine::Color(0.2f, 0.6f, 0.9f, 0.8f));
    auto* pane = Box("Pane", {0, 0, -2}, {4, 4, 0.2f}, glass);
    pane->SetTag("CameraTransparent");
    auto* twin = Box("Twin", {30, 0, 0}, {1, 1, 1}, glass);  // same material, never in the way
    auto* paneRenderer = pane->GetComponent<engine::MeshRenderer>();
    paneRenderer->SetStatic(true);
    auto* twinRenderer = twin->GetComponent<engine::MeshRenderer>();

    for (int i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(collision->ProcessCollision(base, head, forward, 5).distance, 5) << "not shortened";
        Frame(0.02);
        EXPECT_EQ(twinRenderer->sharedMaterial(), glass);
        EXPECT_FLOAT_EQ(glass->color.a, 0.8f);
    }
    EXPECT_NEAR(Alpha(pane), 0.5f, 0.01f);
    EXPECT_NE(paneRenderer->sharedMaterial(), glass) << "faded on its own copy";
    EXPECT_TRUE(paneRenderer->Fadable()) << "kept out of merged static batches while faded";

    // No longer hit: held for 0.1 s, then eased back and given its own material again.
    for (int i = 0; i < 5; ++i) Frame(0.02);
    EXPECT_NEAR(Alpha(pane), 0.5f, 0.02f);
    float last = Alpha(pane);
    for (int i = 0; i < 100 && TransparencyManager::Instance()->IsTracked(pane); ++i) {
        Frame(0.02);
        EXPECT_GE(Alpha(pane), last - 1e-6f);
        last = Alpha(pane);
    }
    EXPECT_FALSE(TransparencyManager::Instance()->IsTracked(pane));
    EXPECT_EQ(paneRenderer->sharedMaterial(), glass);
    EXPECT_FLOAT_EQ(glass->color.a, 0.8f);
    EXPECT_FALSE(paneRenderer->Fadable());
    EXPECT_EQ(twinRenderer->sharedMaterial(), glass);
}

TEST_F(CameraCollisionTest, TwoFadingObjectsSmoothOnTheirOwn) {
    Load();
    Frame();
    auto shared = engine::Material::Create(engine::Color(1, 1, 1, 1));
    auto* left = Box("Left", {-1, 0, -2}, {1.5f, 4, 0.2f}, shared);
    auto* right = Box("Right", {1, 0, -2}, {1.5f, 4, 0.2f}, shared);
    left->AddComponent<TransparentCollision>();
    right->AddComponent<TransparentCollision>();
    EXPECT_TRUE(left->GetComponent<engine::MeshRenderer>()->Fadable());
    const Vec3 leftBase{-1, 0, 0}, rightBase{1, 0, 0};
    for (int i = 0; i < 30; ++i) {
        collision->ProcessCollision(leftBase, leftBase + Vec3(0, 1.6f, 0), forward, 5);
        Frame(0.02);
    }
    ASSERT_NEAR(Alpha(left), 0.5f, 0.01f);
    // Now the view swings: the left one eases back while the right one fades in.
    float lastLeft = Alpha(left), lastRight = Alpha(right);
    for (int i = 0; i < 20; ++i) {
        collision->ProcessCollision(rightBase, rightBase + Vec3(0, 1.6f, 0), forward, 5);
        Frame(0.02);
        if (i > 5) {  // after the 0.1 s hold
            EXPECT_GE(Alpha(left), lastLeft - 1e-6f) << i;
        }
        EXPECT_LE(Alpha(right), lastRight + 1e-6f) << i;
        lastLeft = Alpha(left);
        lastRight = Alpha(right);
    }
    EXPECT_NEAR(Alpha(right), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(shared->color.a, 1);
    // Quitting gives every faded object its own material back.
    engine::World::Get().ApplicationQuit();
    EXPECT_EQ(right->GetComponent<engine::MeshRenderer>()->sharedMaterial(), shared);
    EXPECT_EQ(TransparencyManager::Instance()->TrackedCount(), 0u);
}

TEST_F(CameraCollisionTest, DeathCameraClosesInByTheClipSpeedEachFrame) {
    startMode = "";
    extraModes = [this](engine::Transform& rig) {
        auto* go = engine::GameObject::Create("CameraCollision", &rig);
        go->AddComponent<Game::Character::Configs::CollisionConfig>();
        collision = go->AddComponent<CameraCollision>();
        auto* dead = engine::GameObject::Create("Dead", &rig);
        dead->AddComponent<Game::Character::Configs::DeadConfig>();
        dead->AddComponent<Game::Character::Modes::DeadCameraMode>();
    };
    Load();
    Frame();
    manager->SetMode(Modes::Type::Dead);
    // Starts at the distance it had (|(0, 5, -10)|) and closes in on the table's 2 units, a
    // "ClipSpeed" fraction of the gap per frame.
    float d = engine::math::Distance(CamPos(), target->transform().Position());
    const float clip = collision->GetClipSpeed();
    for (int i = 0; i < 10; ++i) {
        Frame();
        float expected = d + (2 - d) * clip;
        d = engine::math::Distance(CamPos(), target->transform().Position());
        EXPECT_NEAR(d, expected, 1e-3f) << i;
    }
    EXPECT_GT(d, 2.f);
}

TEST_F(CameraCollisionTest, VolumetricLookingStraightDownStaysFinite) {
    Load();
    Frame();
    Algorithm("Volumetric");
    Frame();
    Box("Ceiling", {0, 4, 0}, {6, 0.2f, 6});
    auto r = collision->ProcessCollision(base, head, {0, -1, 0}, 6);
    EXPECT_TRUE(std::isfinite(r.distance));
    EXPECT_LT(r.distance, 6.f);
    EXPECT_GE(r.distance, 0.5f);
}

}  // namespace
}  // namespace camera_test
