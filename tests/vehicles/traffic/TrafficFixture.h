#pragma once
// A small street block for traffic tests: flat ground, a square loop road, the sector grid around
// it with the camera in the middle, a pool, and the traffic manager with the game's own cars.
#include "content/combat/CombatTemplates.h"
#include "content/traffic/TrafficPlacement.h"
#include "content/traffic/TrafficTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/core/Random.h"
#include "core/SectorManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "vehicles/RoadMapPreprocessor.h"
#include "vehicles/RoadMapText.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace traffic_test {

using engine::GameObject;
using engine::Templates;
using engine::Vec3;

// A fresh world with the layers, the weapons, the cars and the traffic's templates.
inline void ResetTrafficWorld(uint64_t seed) {
    engine::World::Reset();
    engine::RegisterPhysicsLayers();
    content::traffic::SetTrafficLayerMatrix();
    content::combat::RegisterCombatTemplates();
    content::vehicles::RegisterVehicleTemplates();
    content::traffic::RegisterTrafficTemplates();
    Game::Traffic::TrafficManager::Stats() = {};
    engine::Random::Seed(seed);
}

class TrafficBlock : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTrafficWorld(1);
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::Terrain);
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(600.f, 1.f, 600.f));
        auto* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(Vec3(0.f, 20.f, 0.f));
        cam->AddComponent<engine::Camera>();
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        GameObject::Create("SectorManager")->AddComponent<SectorManager>();
        engine::World::Get().Frame(0);
    }
    void TearDown() override { engine::World::Reset(); }

    // A two-way square loop of side 2h centred on the origin, split every `split` units.
    static std::string Loop(float h, float split, int lines = 1) {
        Game::Traffic::RoadMap m;
        Game::Traffic::RoadPoint* c[4];
        const Vec3 at[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        for (int i = 0; i < 4; ++i) {
            c[i] = m.Add();
            c[i]->Point = at[i];
            c[i]->LineCount = lines;
        }
        for (int i = 0; i < 4; ++i) {
            c[i]->RoadLinks.push_back({c[(i + 1) % 4], 0.5f});
            c[(i + 1) % 4]->RoadLinks.push_back({c[i], 0.5f});
        }
        Game::Traffic::RoadMapPreprocessor::SplitLongLinks(m, split);
        return Game::Traffic::RoadMapText::Write(m);
    }

    // `setUp` sets what the manager reads when it starts.
    // A straight two-way street along x from -h to h, split every `split` units.
    static std::string Street(float h, float split = 25.f) {
        Game::Traffic::RoadMap road;
        Game::Traffic::RoadPoint* a = road.Add();
        Game::Traffic::RoadPoint* b = road.Add();
        a->Point = Vec3(-h, 0.f, 0.f);
        b->Point = Vec3(h, 0.f, 0.f);
        a->LineCount = b->LineCount = 1;
        a->RoadLinks.push_back({b, 0.5f});
        b->RoadLinks.push_back({a, 0.5f});
        Game::Traffic::RoadMapPreprocessor::SplitLongLinks(road, split);
        return Game::Traffic::RoadMapText::Write(road);
    }

    Game::Traffic::TrafficManager* MakeManager(const std::string& roads, int cars,
                                               const std::function<void(Game::Traffic::TrafficManager*)>& setUp = {}) {
        auto* go = GameObject::Create("TrafficManager");
        auto* m = go->AddComponent<Game::Traffic::TrafficManager>();
        m->SerializedMapForVehicle = roads;
        m->AllowCivilians = false;
        m->CollisionDetectionLayes = engine::Layers::Bit(engine::PhysicsLayer::BigDynamic);
        m->m_CitizenSpawnVehicles.m_AutoPilotPrefab = Templates::Get(content::traffic::kTrafficDriverTemplate);
        m->m_CitizenSpawnVehicles.m_VehicleList.Add(Templates::Get(content::vehicles::CarTemplateName("Pregunta")));
        if (setUp) setUp(m);
        engine::World::Get().Frame(1.0 / 60.0);
        m->MaxCountVehicles = cars;
        return m;
    }

    static void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }

    PoolManager* pool = nullptr;
};

}  // namespace traffic_test
