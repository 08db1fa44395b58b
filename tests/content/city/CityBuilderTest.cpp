/*
 * Builds the whole city from the default seed and compares the scene with the layout it came from.
 * The layout supplies the expected positions, heights and counts, while rays cast straight down
 * and searches through the components supply the actual ones. The checks cover solid ground,
 * water, streamed objects and props. A last test goes through the scene manager instead, to see
 * that the registered game scene yields the same city.
 */
#include "content/Registration.h"
#include "content/Scenes.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/city/CitySector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include "core/PseudoDynamicObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace content::city;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Rebuilds the city for each test. The layout pointer refers into the CityMap component on the
// root, so it is good until the world is reset.
class CitySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        root_ = BuildCity(engine::SceneManager::ActiveScene(), kDefaultCitySeed);
        // One frame runs before the first query so that the new objects are started and their
        // colliders are in place.
        engine::World::Get().Frame(0.02);
        city_ = &root_->GetComponent<CityMap>()->Layout();
    }
    void TearDown() override { engine::World::Reset(); }

    static uint32_t Mask(const char* layer) { return engine::Layers::Bit(engine::Layers::NameToLayer(layer)); }
    // Height of the first surface of `layers` straight below (x, 300, z), or NaN.
    static float Drop(Vec2 p, uint32_t layers, engine::QueryTriggerInteraction q = engine::QueryTriggerInteraction::Ignore,
                      engine::RaycastHit* out = nullptr) {
        engine::RaycastHit hit;
        // The ray starts at 300 and is 400 long, so it reaches down to -100, below the river bed.
        // A miss gives NaN, which fails every near or greater-than comparison, so a missing
        // collider can't pass as a height.
        if (!engine::Physics::Raycast(Vec3{p.x, 300.f, p.y}, Vec3{0.f, -1.f, 0.f}, &hit, 400.f, layers, q))
            return std::nanf("");
        if (out) *out = hit;
        return hit.point.y;
    }

    GameObject* root_ = nullptr;
    const CityLayout* city_ = nullptr;
};

TEST_F(CitySceneTest, CollidersStandWhereTheLayoutPutsThem) {
    const uint32_t statics = Mask("SimpleStaticObject");
    // Roofs of the tallest buildings, on the static layer.
    std::vector<const Building*> tall;
    for (const Building& b : city_->buildings) tall.push_back(&b);
    // Sorted from the tallest down, so the five roofs checked are the ones most likely to show a
    // wrong height.
    std::sort(tall.begin(), tall.end(), [](auto* a, auto* b) { return a->height > b->height; });
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(Drop(tall[k]->footprint.Center(), statics), tall[k]->height, 0.01f);
    // The kerb: sidewalk points stand 0.15 above the street; the street's middle lines are at 0.
    for (size_t k = 0; k < city_->sidewalkGraph.points.size(); k += 37) {
        // Taking one point in 37 keeps the number of rays low while still sampling the whole
        // graph.
        const Vec3 p = city_->sidewalkGraph.points[k].point;
        EXPECT_NEAR(Drop({p.x, p.z}, statics), kKerbHeight, 0.01f) << p.x << ", " << p.z;
    }
    for (const RoadSegment& r : city_->roads) {
        // Bridge segments are left to the water test, which checks a deck separately.
        if (r.bridge) continue;
        EXPECT_NEAR(Drop(r.strip.Center(), statics), 0.f, 0.01f);
    }
}

TEST_F(CitySceneTest, WaterTriggersSitAtTheSurfaceOverTheRiverBed) {
    const WaterBody& w = city_->water.front();
    // The middle of the river may lie under a bridge, whose deck would stop the later ray to the
    // bed. Moving 60 along x takes the point clear of it.
    Vec2 p = w.area.Center();
    for (const Bridge& b : city_->bridges)
        if (b.deck.Bounds().Expanded(5.f).Contains(p)) p.x += 60.f;
    engine::RaycastHit hit;
    // Water is a trigger, and Drop ignores triggers unless told otherwise, so Collide has to be
    // passed here.
    const float surface = Drop(p, Mask("Water"), engine::QueryTriggerInteraction::Collide, &hit);
    EXPECT_NEAR(surface, w.surface, 0.01f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_TRUE(hit.collider->IsTrigger());
    // The object itself stands at the surface height, not just the top of its box, so code may
    // read the water level from its transform.
    EXPECT_NEAR(hit.transform->Position().y, w.surface, 1e-4f);
    // Without triggers a ray goes through the water to the bed.
    EXPECT_NEAR(Drop(p, engine::Physics::kDefaultRaycastLayers), w.bottom, 0.01f);
    // A bridge carries the street over it.
    const Bridge& bridge = city_->bridges.front();
    // The deck's x and the river's z meet where the street crosses the water; the second part of a
    // Vec2 holds z here.
    EXPECT_NEAR(Drop({bridge.deck.Center().x, w.area.Center().y}, Mask("SimpleStaticObject")), 0.f, 0.01f);
}

TEST_F(CitySceneTest, StreamedObjectsCarryTheirSectorAndStreetPropsArePhysicsProps) {
    // The true includes inactive objects, without which the street props, built switched off,
    // would be missed.
    const auto sectors = root_->GetComponentsInChildren<CitySector>(true);
    // A lower bound, since other objects may carry a sector as well; the exact counts of props and
    // trees are checked further down.
    EXPECT_GE(sectors.size(), city_->props.size() + city_->trees.size() + city_->parking.size());
    for (const CitySector* s : sectors) {
        // The stored sector must agree with the one worked out from the position, and a negative
        // one would mean a place outside the grid.
        ASSERT_EQ(s->sector, SectorOf(s->transform().Position())) << s->gameObject().Name();
        ASSERT_GE(s->sector, 0);
    }
    const int smallDynamic = engine::Layers::NameToLayer("SmallDynamic");
    size_t props = 0, trees = 0;
    for (const CitySector* s : sectors) {
        const GameObject& go = s->gameObject();
        if (go.Layer() == smallDynamic) {
            ++props;
            // Static props that a hard hit turns into bodies; built off, the stash switches them.
            EXPECT_NE(go.GetComponent<PseudoDynamicObject>(), nullptr);
            EXPECT_NE(go.GetComponent<engine::BoxCollider>(), nullptr);
            EXPECT_FALSE(go.ActiveSelf());
        }
        if (go.CompareTag("CameraTransparent")) {
            ++trees;
            auto* r = go.GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(r->Fadable());
        }
    }
    EXPECT_EQ(props, city_->props.size());
    EXPECT_EQ(trees, city_->trees.size());
    // A street prop stands on the sidewalk and can be knocked over: a ray meets it above the kerb.
    const Prop& lamp = *std::find_if(city_->props.begin(), city_->props.end(),
                                     [](const Prop& p) { return p.kind == PropKind::Lamp; });
    // Inactive objects take no part in physics, so the props have to be switched on before the ray
    // can meet one.
    for (const CitySector* s : sectors)
        if (s->gameObject().Layer() == smallDynamic) const_cast<GameObject&>(s->gameObject()).SetActive(true);
    // More than 5 is far above the kerb's 0.15, so the ray must have met the lamp's upper part.
    EXPECT_GT(Drop({lamp.position.x, lamp.position.z}, Mask("SmallDynamic")), 5.f);
}

TEST(CityInGameScene, TheGameSceneBuildsTheCity) {
    engine::World::Reset();
    // Scenes are loaded by name, so they must be registered before the first LoadScene.
    content::RegisterAll();
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(0.02);
    auto* map = engine::World::Get().FindObjectOfType<CityMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Layout().seed, kDefaultCitySeed);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kCityStreetViewScene));
    engine::World::Get().Frame(0.02);
    EXPECT_NE(engine::GameObject::FindWithTag("MainCamera"), nullptr);
    engine::World::Reset();
}

}  // namespace
