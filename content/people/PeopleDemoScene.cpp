#include "content/people/PeopleDemoScene.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/SimpleHumanoidController.h"
#include "content/CorePlacement.h"
#include "content/combat/CombatTemplates.h"
#include "hud/PointSoundManager.h"
#include "content/RenderDemoScene.h"
#include "content/people/PeopleContent.h"
#include "content/people/RidingPeople.h"
#include "content/people/SpecialRagdolls.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMeshSurface.h"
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
// sidewalk (riders on boards and a small bicycle among them), knocks one stander down and fells
// four others along the facade with the powers (the balloons and the bubble put away soon after).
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
        if (!felled_ && t > 1.0) {
            felled_ = true;
            // Struck down by the hero's powers, each lies as that power left it.
            const Game::Character::DamageType powers[] = {
                Game::Character::DamageType::Energy, Game::Character::DamageType::Net,
                Game::Character::DamageType::Bubble, Game::Character::DamageType::Ballon};
            // The bubble and the balloons are put away soon, to burst and pop where they lay.
            const float lyingFor[] = {0.f, 0.f, 7.f, 2.f};
            for (size_t i = 0; i < felledPeople_.size() && i < 4; ++i)
                if (BaseNPC* npc = felledPeople_[i].Get(); npc && npc->StatusNpc) {
                    if (auto* status = dynamic_cast<Game::Enemy::HumanoidStatusNPC*>(npc->StatusNpc.Get());
                        status && lyingFor[i] > 0.f)
                        status->RagdollDestroyTime = lyingFor[i];
                    npc->StatusNpc->OnHit(powers[i], nullptr, npc->StatusNpc->Health.Current + 1.f,
                                          npc->transform().Position() + Vec3{0.f, 1.2f, 0.f}, Vec3{0.f}, 0.f);
                }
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
        // Riders along the sidewalk, on each kind of ride.
        float z = 2.2f;
        int n = 0;
        for (const Rider& r : Riders()) {
            const float x = n++ % 2 ? 10.f : -10.f;
            auto* rider = PoolManager::Instance()->GetFromPool<BaseNPC>(
                engine::Templates::Get(r.character), {x, kKerb, z}, engine::math::Euler(0.f, x < 0.f ? 90.f : -90.f, 0.f));
            walkers_.emplace_back(rider);
            z += 0.45f;
        }
        // Along the facade, four to be felled by the powers.
        for (int i = 0; i < 4; ++i)
            felledPeople_.emplace_back(Take(kCivilianTemplate, {-6.f + 3.5f * static_cast<float>(i), kKerb, 4.4f}, 180.f));
    }

    bool placed_ = false, knocked_ = false, felled_ = false;
    engine::Weak<BaseNPC> knockee_;
    std::vector<engine::Weak<BaseNPC>> walkers_, felledPeople_;
};

// Street, sidewalk, kerb and facade under one parent, the ground of the fight's navigation.
GameObject* Street() {
    auto* colliders = GameObject::Create("Colliders");
    for (GameObject* slab : {PlaceSlab("Street", {0.f, -0.5f, -6.f}, {60.f, 1.f, 14.f}, {0.22f, 0.22f, 0.24f}),
                             PlaceSlab("Sidewalk", {0.f, kKerb - 0.5f, 3.f}, {60.f, 1.f, 4.f}, {0.72f, 0.7f, 0.66f}),
                             PlaceSlab("Kerb", {0.f, kKerb - 0.49f, 0.95f}, {60.f, 1.f, 0.12f}, {0.85f, 0.8f, 0.3f}),
                             PlaceSlab("Facade", {0.f, 4.f, 5.5f}, {60.f, 8.f, 1.f}, {0.55f, 0.42f, 0.36f})})
        slab->transform().SetParent(&colliders->transform());
    return colliders;
}

void BuildPeopleDemo(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    Street();
    PlacePeoplePickups();
    GameObject::Create("PlayerDieManager")->AddComponent<Game::Character::PlayerDieManager>()->RagdolChangers =
        SpecialRagdollChangers();
    PlaceViewAndSun({-1.5f, 2.6f, -6.5f}, {0.f, 0.9f, 2.5f});
    GameObject::Create("PeopleDemoDriver")->AddComponent<PeopleDemoDriver>();
}

// Once the scene runs: an officer and a gang member shoot it out across the street, a passer-by
// caught between them is shot down and lies there as a ragdoll, another runs away.
class FightDemoDriver : public engine::Behaviour {
public:
    void Update() override {
        const double t = engine::Time::TimeSinceLevelLoad();
        if (!placed_ && t > 0.2) Place();
        if (placed_ && !shot_ && t > 0.5) {
            shot_ = true;
            BaseNPC* victim = victim_.Get();
            BaseNPC* gang = gang_.Get();
            if (victim && gang && victim->StatusNpc && gang->StatusNpc) {
                Game::Enemy::BaseStatusNPC* status = victim->StatusNpc.Get();
                const Vec3 at = victim->transform().Position() + Vec3{0.f, 1.3f, 0.f};
                status->OnHit(Game::Character::DamageType::Bullet, gang->StatusNpc.Get(), status->Health.Current + 1.f, at,
                              glm::normalize(at - gang->transform().Position()), 0.f);
            }
        }
    }

private:
    static BaseNPC* Take(const char* kind, const Vec3& at, float yaw) {
        return PoolManager::Instance()->GetFromPool<BaseNPC>(engine::Templates::Get(kind), at,
                                                             engine::math::Euler(0.f, yaw, 0.f));
    }
    static void Fight(BaseNPC* npc, BaseNPC* foe) {
        if (npc && foe && foe->StatusNpc) npc->OnAlarm(foe->StatusNpc.Get());
    }
    void Place() {
        placed_ = true;
        // The shots' and blows' positional sounds.
        if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance()) {
            sounds->pointSound = engine::Templates::Get(combat::kPointSound3D);
            sounds->SamplePointSound3D = sounds->pointSound;
        }
        BaseNPC* officer = Take(kOfficerTemplate, {-7.f, 0.f, -3.f}, 90.f);
        gang_ = Take(kGangMemberTemplate, {7.f, 0.f, -2.f}, -90.f);
        victim_ = Take(kCivilianTemplate, {1.5f, 0.f, -2.5f}, 200.f);
        BaseNPC* runner = Take(kCivilianTemplate, {-2.5f, kKerb, 2.2f}, 100.f);
        Fight(officer, gang_.Get());
        Fight(gang_.Get(), officer);
        Fight(runner, gang_.Get());
    }

    bool placed_ = false, shot_ = false;
    engine::Weak<BaseNPC> gang_, victim_;
};

void BuildFightDemo(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    auto* nav = GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    nav->sources.emplace_back(Street());
    PlacePeoplePickups();
    PlaceViewAndSun({-2.f, 3.2f, -13.f}, {0.f, 0.6f, -1.f});
    GameObject::Create("FightDemoDriver")->AddComponent<FightDemoDriver>();
}

}  // namespace

void RegisterPeopleDemoScene() {
    engine::SceneManager::Register(kPeopleDemoScene, BuildPeopleDemo);
    engine::SceneManager::Register(kFightDemoScene, BuildFightDemo);
}

}  // namespace content::people
