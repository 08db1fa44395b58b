// People standing let their bodies sleep: idle, turning on the spot to face a foe they face
// already, or aiming at it, nothing they hand their locomotion wakes the body or moves it; sent on
// their way they wake at once. On the game's own people, driven as their behaviours drive them.
#include "combat/BaseNPC.h"
#include "combat/BaseControllerNPC.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "player/AnimationController.h"
#include "player/AttackState.h"
#include "tests/combat/npc/CityPeopleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Quat;
using engine::Rigidbody;
using engine::Vec3;
using engine::World;
using Game::Character::AttackState;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Locomotion = Game::Character::CharacterController::AnimationController;
using people_test::CityPeopleFixture;

// What a standing person is told every frame.
enum class Standing { Idle, TurningToAFoeAhead, AimingAtAFoeAhead };

struct Person {
    std::string name;
    Standing standing;
    Rigidbody* body;
    Locomotion* locomotion;
    Vec3 ahead;
    Vec3 toFoe;  // where the foe stands, from the body
    std::unique_ptr<AttackState> attack = std::make_unique<AttackState>();
};

class RestingPeopleTest : public CityPeopleFixture {
protected:
    // Every kind in every way of standing, far enough apart not to touch. Their own behaviours are
    // off: the test hands the records.
    void StandEveryKindEveryWay() {
        namespace p = content::people;
        const struct {
            Standing standing;
            const char* name;
        } ways[] = {{Standing::Idle, "idle"},
                    {Standing::TurningToAFoeAhead, "turning to a foe ahead"},
                    {Standing::AimingAtAFoeAhead, "aiming at a foe ahead"}};
        float z = -60.f;
        for (const auto& way : ways) {
            float x = -60.f;
            for (const char* kind : {p::kCivilianTemplate, p::kWorkerTemplate, p::kOfficerTemplate, p::kGangMemberTemplate}) {
                HumanoidStatusNPC* status = Take({x, 0.f, z}, kind);
                x += 40.f;
                ASSERT_NE(status, nullptr) << kind;
                BaseNPC* npc = status->BaseNPC.Get();
                if (auto* behaviour = npc->CurrentController()) behaviour->SetEnabled(false);
                Person person{std::string(kind) + " " + way.name, way.standing, npc->GetComponent<Rigidbody>(),
                              npc->GetComponent<Locomotion>(), npc->transform().Forward(), npc->transform().Forward()};
                ASSERT_TRUE(person.body && person.locomotion) << person.name;
                people.push_back(std::move(person));
            }
            z += 60.f;
        }
    }
    // A frame of 1/50 s, each person handed its record first; `walk` sends them all straight ahead.
    void Frame(bool walk = false) {
        for (Person& p : people) {
            Locomotion::Input in;
            const Vec3 at = p.body->Position();
            in.lookPos = at + p.toFoe * 10.f + Vec3{0.f, 1.4f, 0.f};
            in.smoothAimRotation = true;
            in.attackState = p.attack.get();
            p.attack->Aim = !walk && p.standing == Standing::AimingAtAFoeAhead;
            if (walk) {
                in.camMove = p.ahead * 0.5f;
                in.inputMove = {0.f, 0.5f, 0.f};
            } else if (p.standing != Standing::Idle) {
                // How a fighter turns in place towards its foe.
                in.camMove = p.toFoe * 0.01f;
                in.inputMove = {0.f, 0.01f, 0.f};
            }
            p.locomotion->Move(in);
        }
        World::Get().Frame(1.0 / 50.0);
    }
    void FallAsleep() {
        for (int i = 0; i < 5 * 50 && !AllAsleep(); ++i) Frame();
        for (const Person& p : people) EXPECT_TRUE(p.body->IsSleeping()) << p.name << ": awake after 5 s standing";
    }
    bool AllAsleep() const {
        for (const Person& p : people)
            if (!p.body->IsSleeping()) return false;
        return true;
    }

    std::vector<Person> people;
};

TEST_F(RestingPeopleTest, AStandingPersonSleepsAndStaysPutWhileStandingAndWakesTheFrameItIsSentWalking) {
    StandEveryKindEveryWay();
    ASSERT_EQ(people.size(), 12u);
    FallAsleep();
    ASSERT_TRUE(AllAsleep());

    // Standing on, nothing it does wakes it or moves it by a bit.
    std::vector<Vec3> at;
    std::vector<Quat> facing;
    for (const Person& p : people) {
        at.push_back(p.body->Position());
        facing.push_back(p.body->Rotation());
    }
    for (int i = 0; i < 3 * 50; ++i) Frame();
    for (size_t i = 0; i < people.size(); ++i) {
        EXPECT_TRUE(people[i].body->IsSleeping()) << people[i].name << ": woken while standing";
        EXPECT_EQ(people[i].body->Position(), at[i]) << people[i].name;
        EXPECT_EQ(people[i].body->Rotation(), facing[i]) << people[i].name;
    }

    // Sent straight ahead: no turn wakes it, only the walk it starts, at once.
    Frame(true);
    for (const Person& p : people) EXPECT_FALSE(p.body->IsSleeping()) << p.name << ": sent walking, still asleep";
    for (int i = 0; i < 2 * 50; ++i) Frame(true);
    for (size_t i = 0; i < people.size(); ++i)
        EXPECT_GT(glm::dot(people[i].body->Position() - at[i], people[i].ahead), 1.f) << people[i].name;
}

// The sleep takes nothing from a real turn: a foe that steps aside is faced as before.
TEST_F(RestingPeopleTest, AStandingPersonWhoseFoeStepsAsideWakesAndTurnsToFaceIt) {
    StandEveryKindEveryWay();
    FallAsleep();
    ASSERT_TRUE(AllAsleep());
    const Quat aside = engine::math::AngleAxis(30.f, {0.f, 1.f, 0.f});
    for (Person& p : people)
        if (p.standing != Standing::Idle) p.toFoe = aside * p.ahead;
    std::vector<Quat> facing;
    for (const Person& p : people) facing.push_back(p.body->Rotation());
    // It turns in the frame the foe moves, and its body is awake for the next step.
    Frame();
    for (size_t i = 0; i < people.size(); ++i)
        if (people[i].standing != Standing::Idle) EXPECT_NE(people[i].body->Rotation(), facing[i]) << people[i].name;
    Frame();
    for (const Person& p : people)
        if (p.standing != Standing::Idle) EXPECT_FALSE(p.body->IsSleeping()) << p.name << ": its foe moved, still asleep";
    for (int i = 0; i < 2 * 50; ++i) Frame();
    for (const Person& p : people) {
        if (p.standing == Standing::Idle) continue;
        const float off = std::acos(std::min(1.f, glm::dot(p.body->transform().Forward(), p.toFoe))) * 57.29578f;
        EXPECT_LT(off, 1.f) << p.name;
    }
}

}  // namespace
