#include "content/people/PeopleDemoScene.h"

#include "combat/BaseNPC.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/SimpleHumanoidController.h"
#include "content/CorePlacement.h"
#include "content/RenderDemoScene.h"
#include "content/people/PeopleContent.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "core/PoolManager.h"

#include <cmath>
#include <vector>

namespace content::people {

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::Enemy::BaseNPC;

constexpr float kKerb = 0.15f;
constexpr float kWalkEnd = 11.f;

// Takes the people from the pool once the scene runs, sends the walkers to and fro along the
// sidewalk and knocks one stander down.
class PeopleDemoDriver : public engine::Behaviour {
public:
    void Update() override {
        const double t = engine::Time::TimeSinceLevelLoad();
        if (!placed_ && t > 0.2) Place();
        for (size_t i = 0; i < walkers_.size(); ++i) {
            BaseNPC* npc = walkers_[i].Get();
            auto* walk = npc ? dynamic_cast<Game::Enemy::SimpleHumanoidController*>(npc->CurrentController()) : nullptr;
            if (!walk) continue;
            const Vec3 pos = npc->transform().Position();
            if (!walk->IsMoving() || std::fabs(pos.x) > kWalkEnd)
                walk->SetMovePoint({pos.x > 0.f ? -kWalkEnd - 1.f : kWalkEnd + 1.f, kKerb, pos.z});
        }
        if (!knocked_ && t > 1.2)
            if (BaseNPC* npc = knockee_.Get()) {
                auto* status = dynamic_cast<Game::Enemy::HumanoidStatusNPC*>(npc->StatusNpc.Get());
                if (status) {
                    status->LastHitVector = {0.f, 0.f, 1.f};
                    status->LastDamage = 20.f;
                    status->ReplaceOnRagdoll(true, Game::Character::DamageType::Collision);
                }
                knocked_ = true;
            }
    }

private:
    BaseNPC* Take(const char* kind, const Vec3& at, float yaw) {
        auto* npc = PoolManager::Instance()->GetFromPool<BaseNPC>(engine::Templates::Get(kind), at,
                                                                  engine::math::Euler(0.f, yaw, 0.f));
        if (npc) npc->ChangeController(BaseNPC::NPCControllerType::Simple);
        return npc;
    }
    void Place() {
        placed_ = true;
        // At the kerb, facing the street.
        Take(kCivilianTemplate, {-5.f, kKerb, 1.4f}, 180.f);
        Take(kOfficerTemplate, {4.5f, kKerb, 1.4f}, 200.f);
        knockee_ = Take(kWorkerTemplate, {0.5f, kKerb, 1.6f}, 170.f);
        // Along the sidewalk, one each way.
        walkers_.emplace_back(Take(kCivilianTemplate, {-9.f, kKerb, 2.8f}, 90.f));
        walkers_.emplace_back(Take(kWorkerTemplate, {8.f, kKerb, 3.5f}, -90.f));
    }

    bool placed_ = false, knocked_ = false;
    engine::Weak<BaseNPC> knockee_;
    std::vector<engine::Weak<BaseNPC>> walkers_;
};

void BuildPeopleDemo(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    PlaceSlab("Street", {0.f, -0.5f, -6.f}, {60.f, 1.f, 14.f}, {0.22f, 0.22f, 0.24f});
    PlaceSlab("Sidewalk", {0.f, kKerb - 0.5f, 3.f}, {60.f, 1.f, 4.f}, {0.72f, 0.7f, 0.66f});
    PlaceSlab("Kerb", {0.f, kKerb - 0.49f, 0.95f}, {60.f, 1.f, 0.12f}, {0.85f, 0.8f, 0.3f});
    PlaceSlab("Facade", {0.f, 4.f, 5.5f}, {60.f, 8.f, 1.f}, {0.55f, 0.42f, 0.36f});
    PlacePeoplePickups();
    PlaceViewAndSun({-1.5f, 2.6f, -6.5f}, {0.f, 0.9f, 2.5f});
    GameObject::Create("PeopleDemoDriver")->AddComponent<PeopleDemoDriver>();
}

}  // namespace

void RegisterPeopleDemoScene() { engine::SceneManager::Register(kPeopleDemoScene, BuildPeopleDemo); }

}  // namespace content::people
