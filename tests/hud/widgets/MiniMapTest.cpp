// The mini-map: where a known world point lands in the small view, the full map's zoom and scroll
// limits, the waypoint tap, and the edge arrows of far marks.
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Layers.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/MarkForMiniMap.h"
#include "hud/MiniMap.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using engine::World;
using Game::MiniMap::MarkForMiniMap;
using Game::MiniMap::MiniMap;

namespace {

class MiniMapTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        engine::RegisterPhysicsLayers();
        GameObject* world = GameObject::Create("MapWorld");
        GameObject* camGo = GameObject::Create("MapCamera");
        camGo->transform().SetPositionAndRotation({0, -400, 0}, engine::math::Euler(90, 0, 0));
        cam = camGo->AddComponent<engine::Camera>();
        cam->farClipPlane = 400;
        cam->targetTexture = std::make_shared<engine::RenderTexture>(256, 256);
        target = GameObject::Create("Hero");
        target->transform().SetPosition({100, 0, 50});
        userMark = GameObject::Create("UserMark", &world->transform());
        userMark->SetActive(false);
        world->SetActive(false);
        map = world->AddComponent<MiniMap>();
        map->MiniMapCamera = cam;
        map->WorldSpace = world;
        map->WorldSpacePosition = {0, -600, 0};
        map->WorldSpaceSize = {1000, 1000};
        map->UserMark = userMark;
        map->Target = target;
        world->SetActive(true);
        World::Get().Frame(1.0 / 60);
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    engine::Camera* cam = nullptr;
    MiniMap* map = nullptr;
    GameObject* target = nullptr;
    GameObject* userMark = nullptr;
};

TEST_F(MiniMapTest, ThePlayerSitsInTheMiddleAndAPointEastAndNorthLandsWhereTheScaleSays) {
    EXPECT_EQ(cam->cullingMask, engine::Layers::Bit(MiniMap::MiniMapLayer()));
    EXPECT_EQ(MiniMap::MiniMapLayer(), 21);
    const Vec3 centre = cam->WorldToViewportPoint({100, -600, 50});
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    // 60 m east and 30 m north at a half height of 120 m on a square view.
    const Vec3 p = cam->WorldToViewportPoint({160, -600, 80});
    EXPECT_NEAR(p.x, 0.5f + 60.f / 240.f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f + 30.f / 240.f, 1e-4f);
    // The plane covers the mapped area on the map's own layer.
    ASSERT_NE(map->Plane(), nullptr);
    EXPECT_EQ(map->Plane()->Layer(), 21);
}

TEST_F(MiniMapTest, TheFullMapZoomsWithinItsLimitsAndStopsAtTheBorder) {
    map->ChangeMapSize(true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 550.f);
    map->FullMapControll(0, 0, -100);  // zoom in hard
    EXPECT_FLOAT_EQ(cam->orthographicSize, 250.f);
    map->FullMapControll(0, 0, 500);  // zoom out hard: half the width + 1000
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1500.f);
    map->FullMapControll(0, 0, -125);  // back to 250
    const Vec3 before = cam->transform().Position();
    map->FullMapControll(-1.f, 0, 0);  // a scroll of 500 m east stays inside
    EXPECT_NEAR(cam->transform().Position().x, before.x + 500.f, 1e-3f);
    map->FullMapControll(-2.f, 0, 0);  // 1000 m more would pass the border: blocked
    EXPECT_NEAR(cam->transform().Position().x, before.x + 500.f, 1e-3f);
}

TEST_F(MiniMapTest, ATapPlacesTheWaypointAndASecondTapNearItTakesItAway) {
    map->ChangeMapSize(true);
    World::Get().Frame(1.0 / 60);
    const Vec3 rig = cam->transform().Position();
    map->LocateUserMark({70, 0, 0});
    ASSERT_TRUE(userMark->ActiveSelf());
    EXPECT_NEAR(userMark->transform().Position().x, rig.x + 70.f, 1e-3f);
    map->LocateUserMark({10, 0, 0});  // 60 m from it: taken away
    EXPECT_FALSE(userMark->ActiveSelf());
    map->LocateUserMark({10, 0, 0});
    EXPECT_TRUE(userMark->ActiveSelf());
    map->LocateUserMark({80, 0, 0});  // 70 m away: moved
    EXPECT_TRUE(userMark->ActiveSelf());
    EXPECT_NEAR(userMark->transform().Position().x, rig.x + 80.f, 1e-3f);
}

TEST_F(MiniMapTest, FarMarksShowAnArrowAtTheEdgeOfTheSmallView) {
    const Vec3 hero{0, 0, 0};
    auto at = MarkForMiniMap::ArrowPlace({200, 0, 0}, hero, 107, false, true, 0);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 107.f, 1e-4f);
    EXPECT_FALSE(MarkForMiniMap::ArrowPlace({200, 0, 0}, hero, 107, true, true, 0));  // full map: the icon
    EXPECT_FALSE(MarkForMiniMap::ArrowPlace({50, 0, 0}, hero, 107, false, true, 0));   // in range
    // Without arrows on the far map, only between the view's range and 300 m.
    EXPECT_TRUE(MarkForMiniMap::ArrowPlace({200, 0, 0}, hero, 107, false, false, 300));
    EXPECT_FALSE(MarkForMiniMap::ArrowPlace({400, 0, 0}, hero, 107, false, false, 300));
}

}  // namespace
