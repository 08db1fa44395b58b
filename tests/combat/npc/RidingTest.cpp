// Passers-by riding boards and a small bicycle on the game's own templates: the ride carries the
// body along its facing to its point with the ride shown under it, the limbs of a gyro or bicycle
// rider hold the ride's grips and pedals, and a rider that is alarmed or killed leaves its ride
// lying where it was, taken back after a while (one leaving with its sector, or put to stand as it
// was set up, leaves none).
#include "combat/BaseNPC.h"
#include "combat/PedestrianHumanoidController.h"
#include "content/people/RidingPeople.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/physics/Rigidbody.h"
#include "player/PropPickUpDummy.h"
#include "tests/combat/npc/CityPeopleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using people_test::CityPeopleFixture;
using Game::Enemy::PedestrianHumanoidController;
using Kind = Game::Enemy::HumanoidBehaiviour;
using engine::Vec3;

class RidingTest : public CityPeopleFixture {
protected:
    PedestrianHumanoidController* Ride(Game::Enemy::BaseNPC* npc) {
        return npc ? dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController()) : nullptr;
    }
    // The dropped rides in use.
    int Dropped(const char* name) {
        int n = 0;
        for (auto* lying : engine::World::Get().FindObjectsOfType<PropPickUpDummy>())
            if (lying->gameObject().ActiveInHierarchy() && lying->gameObject().Name().rfind(name, 0) == 0) ++n;
        return n;
    }
};

TEST_F(RidingTest, EachRideCarriesItsRiderToItsPointWithTheRideShownUnderIt) {
    for (const content::people::Rider& r : content::people::Riders()) {
        SCOPED_TRACE(r.character);
        auto* status = Take({0.f, 0.f, 0.f}, r.character);
        ASSERT_NE(status, nullptr);
        Game::Enemy::BaseNPC* npc = status->BaseNPC.Get();
        PedestrianHumanoidController* walker = Ride(npc);
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->behaiviour, r.ride);
        ASSERT_NE(walker->behvObject.Get(), nullptr);
        EXPECT_TRUE(walker->behvObject->ActiveInHierarchy());
        EXPECT_EQ(walker->isIK, r.ride == Kind::Gyro || r.ride == Kind::SmallBicycle);
        auto* animator = npc->GetComponent<engine::Animator>();
        EXPECT_EQ(animator->GetBool("BiCycle"), r.ride == Kind::SmallBicycle);
        // Off to a point behind it and to the side: it turns and rolls there at its speed.
        walker->SetMovePoint({-6.f, 0.f, 8.f});
        const bool there = RunUntil(12.0, [&] {
            const Vec3 p = npc->transform().Position();
            return std::hypot(p.x + 6.f, p.z - 8.f) <= walker->StoppingDistance + 0.3f;
        });
        EXPECT_TRUE(there);
        Run(1.0);
        EXPECT_FALSE(walker->IsMoving());
        EXPECT_LT(glm::length(npc->GetComponent<engine::Rigidbody>()->Velocity()), 0.5f) << "stops at its point";
        pool->ReturnToPool(&npc->gameObject());
    }
}

TEST_F(RidingTest, ABicycleRidersHandsAndFeetHoldTheBarAndThePedals) {
    const content::people::Rider& bicycle = content::people::Riders().back();
    ASSERT_EQ(bicycle.ride, Kind::SmallBicycle);
    auto* status = Take({0.f, 0.f, 0.f}, bicycle.character);
    ASSERT_NE(status, nullptr);
    Game::Enemy::BaseNPC* npc = status->BaseNPC.Get();
    PedestrianHumanoidController* walker = Ride(npc);
    ASSERT_TRUE(walker && walker->leftHand && walker->rightFoot);
    Run(0.5);
    auto* animator = npc->GetComponent<engine::Animator>();
    using B = engine::HumanBodyBones;
    const struct {
        B bone;
        engine::GameObject* target;
    } holds[] = {{B::LeftHand, walker->leftHand.Get()}, {B::RightHand, walker->rightHand.Get()},
                 {B::LeftFoot, walker->leftFoot.Get()}, {B::RightFoot, walker->rightFoot.Get()}};
    for (const auto& h : holds) {
        engine::Transform* bone = animator->GetBoneTransform(h.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_LT(glm::length(bone->Position() - h.target->transform().Position()), 0.08f) << engine::HumanBoneName(h.bone);
    }
}

TEST_F(RidingTest, AnAlarmedOrKilledRiderLeavesItsRideLyingWhereItWas) {
    const content::people::Rider& skater = content::people::Riders().front();
    ASSERT_EQ(skater.ride, Kind::SkateBoard);
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "alarmed");
        auto* status = Take({3.f, 0.f, 0.f}, skater.character);
        ASSERT_NE(status, nullptr);
        Game::Enemy::BaseNPC* npc = status->BaseNPC.Get();
        engine::Transform* rig = npc->transform().Find("metarig");
        ASSERT_NE(rig, nullptr);
        EXPECT_GT(std::fabs(glm::dot(rig->Forward(), npc->transform().Right())), 0.9f) << "stands sideways on the board";
        Run(0.3);
        const Vec3 at = npc->transform().Position();
        const int before = Dropped(skater.dropped);
        if (killed)
            status->OnHit(Game::Character::DamageType::Bullet, nullptr, 1000.f, at + Vec3{0.f, 1.f, 0.f}, Vec3{0.f}, 0.f);
        else
            npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart);
        EXPECT_EQ(Dropped(skater.dropped), before + 1);
        if (!killed) {
            EXPECT_LT(std::fabs(glm::dot(rig->Forward(), npc->transform().Right())), 0.1f) << "back to facing ahead";
            pool->ReturnToPool(&npc->gameObject());
        }
    }
    Run(double(PedestrianHumanoidController::DroppedPropTime) + 1.0);
    EXPECT_EQ(Dropped(skater.dropped), 0) << "the rides left lying go back after a while";

    // Put to stand where it was spawned, as a spawn point does at once: still on its ride, none
    // left behind; leaving with its sector it takes the ride along.
    auto* status = Take({3.f, 0.f, 0.f}, skater.character);
    ASSERT_NE(status, nullptr);
    Game::Enemy::BaseNPC* npc = status->BaseNPC.Get();
    npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Simple);
    PedestrianHumanoidController* standing = Ride(npc);
    ASSERT_NE(standing, nullptr);
    EXPECT_TRUE(standing->behvObject->ActiveInHierarchy());
    Run(0.5);
    pool->ReturnToPool(&npc->gameObject());
    EXPECT_EQ(Dropped(skater.dropped), 0);
}

}  // namespace
