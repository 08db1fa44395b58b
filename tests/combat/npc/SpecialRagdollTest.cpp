// What a special ragdoll leaves when it is put away: the popped balloons and the burst bubble of
// the game's own ragdolls, set loose where the body lay, lying on the ground, gone after their
// time and ready again for the ragdoll's next use.
#include "combat/EffectDifferentiator.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/RagdollPartingEffect.h"
#include "content/hero/HeroRagdoll.h"
#include "content/people/SpecialRagdolls.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "player/PlayerDieManager.h"
#include "tests/combat/npc/CityPeopleFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::Character::DamageType;
using Game::Enemy::HumanoidStatusNPC;
using Game::Weapons::EffectDifferentiator;
using Game::Weapons::RagdollPartingEffect;

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class SpecialRagdollTest : public people_test::CityPeopleFixture {
protected:
    void SetUp() override {
        CityPeopleFixture::SetUp();
        GameObject::Create("PlayerDieManager")->AddComponent<Game::Character::PlayerDieManager>()->RagdolChangers =
            content::people::SpecialRagdollChangers();
    }
    // Felled for good by `power`, lying `seconds` before its ragdoll goes back.
    GameObject* Fell(DamageType power, const Vec3& at, float seconds) {
        HumanoidStatusNPC* status = Take(at);
        if (!status) return nullptr;
        status->RagdollDestroyTime = seconds;
        status->OnHit(power, nullptr, status->Health.Current + 1.f, at + Vec3{0.f, 1.2f, 0.f}, Vec3{0.f}, 0.f);
        // The body is back in the pool at once; its ragdoll is the one just laid out there.
        for (auto* look : engine::FindObjectsOfType<EffectDifferentiator>())
            if (look->isActualSpawm && Flat(look->transform().Position(), at) < 0.5f) return &look->gameObject();
        return nullptr;
    }
};

TEST_F(SpecialRagdollTest, PutAwayABalloonOrBubbleRagdollLeavesItsPartingEffectWhereItLayUntilItsTimeIsUp) {
    const struct {
        DamageType power;
        const char* parting;
    } cases[] = {{DamageType::Ballon, "PoppedBalloons"}, {DamageType::Bubble, "BurstBubble"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parting);
        const Vec3 at{3.f, 0.f, -2.f};
        GameObject* ragdoll = Fell(c.power, at, 1.f);
        ASSERT_NE(ragdoll, nullptr);
        auto* look = ragdoll->GetComponent<EffectDifferentiator>();
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(look->effects.size(), 4u);  // one per kind of power mark
        for (const auto& e : look->effects) EXPECT_NE(e.Get(), nullptr);
        ASSERT_FALSE(look->DisableEffects.empty());
        GameObject* parting = look->DisableEffects.front().Get();
        ASSERT_NE(parting, nullptr);
        EXPECT_EQ(parting->Name(), c.parting);
        EXPECT_FALSE(parting->ActiveInHierarchy());
        auto* effect = parting->GetComponent<RagdollPartingEffect>();
        ASSERT_NE(effect, nullptr);

        Run(0.8);
        engine::Transform* chest = content::hero::MannequinBone(*ragdoll, engine::HumanBodyBones::Chest);
        ASSERT_NE(chest, nullptr);
        const Vec3 lay = chest->Position();
        Run(0.4);
        ASSERT_FALSE(pool->IsInUse(ragdoll));
        // Loose in the world at the body's place, while the ragdoll is hidden away.
        EXPECT_TRUE(parting->ActiveInHierarchy());
        EXPECT_EQ(parting->transform().Parent(), nullptr);
        EXPECT_LT(glm::length(parting->transform().Position() - lay), 0.5f);
        for (const auto& e : look->effects) EXPECT_FALSE(e->ActiveSelf());

        // Its pieces come down to the street and lie on it.
        Run(2.5);
        ASSERT_FALSE(effect->Pieces.empty());
        for (const auto& piece : effect->Pieces) {
            const float y = piece->transform().Position().y;
            EXPECT_GT(y, -0.01f);
            EXPECT_LT(y, 0.1f);
        }

        // Gone after its time, back hidden under its ragdoll.
        Run(effect->LifeTime - 2.5 - 0.4 + 0.2);
        EXPECT_FALSE(parting->ActiveInHierarchy());
        EXPECT_TRUE(parting->transform().IsChildOf(ragdoll->transform()));

        // The same ragdoll felled again parts again, from its new place.
        const Vec3 next{-4.f, 0.f, 3.f};
        bool again = false;
        for (int tries = 0; tries < 8 && !again; ++tries) {
            GameObject* r = Fell(c.power, next, 0.5f);
            ASSERT_NE(r, nullptr);
            again = r == ragdoll;
        }
        ASSERT_TRUE(again);
        Run(0.4);
        const Vec3 layNext = chest->Position();
        Run(0.3);
        EXPECT_TRUE(parting->ActiveInHierarchy());
        EXPECT_LT(glm::length(parting->transform().Position() - layNext), 0.5f);
    }
}

TEST_F(SpecialRagdollTest, AnotherMarkOrAWarmUpOfThePoolLeavesNothingBehind) {
    GameObject* webbed = Fell(DamageType::Net, {0.f, 0.f, 0.f}, 0.5f);
    ASSERT_NE(webbed, nullptr);
    EXPECT_TRUE(webbed->GetComponent<EffectDifferentiator>()->DisableEffects.empty());
    // A balloon ragdoll taken and put back without a death shows no parting effect.
    GameObject* spare = pool->GetFromPool(engine::Templates::Get(content::people::kBalloonRagdoll), Vec3{2.f, 0.f, 0.f});
    ASSERT_NE(spare, nullptr);
    GameObject* parting = spare->GetComponent<EffectDifferentiator>()->DisableEffects.front().Get();
    pool->ReturnToPool(spare);
    EXPECT_FALSE(parting->ActiveInHierarchy());
    EXPECT_TRUE(parting->transform().IsChildOf(spare->transform()));
}

}  // namespace
