// The voice of a character and the flight of a thrown power.
#include "combat/BaseNPC.h"
#include "combat/PowerGuidedMove.h"
#include "combat/SmartHumanoidController.h"
#include "combat/TalkingObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::World;
using Game::Enemy::TalkingObject;

namespace {

// Checks when a character's voice sounds, when the character may be greeted and how a thrown power
// moves, each test in a world reset before and after it. The fixture puts an audio source and a
// voice on one object and ties them together, and Wait moves game time on in steps of 0.02 s. The
// greeting and flight tests build objects of their own beside that pair, so the fixture's voice
// stays without a body.
class TalkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        GameObject* go = GameObject::Create("Npc");
        source = go->AddComponent<engine::AudioSource>();
        voice = go->AddComponent<TalkingObject>();
        voice->audioSource = source;
    }
    void TearDown() override { World::Reset(); }
    // A clip of half a second.
    static std::shared_ptr<engine::AudioClip> Clip() {
        // 4000 samples at 8000 a second make the half second on which the expected blocking times
        // rest.
        return engine::AudioClip::FromFloats("hello", 8000, std::vector<float>(4000, 0.f));
    }
    void Wait(double seconds) {
        // The margin of 1e-6 in the loop keeps rounding in the summed steps from adding a frame
        // too many.
        const double until = engine::Time::Now() + seconds;
        while (engine::Time::Now() < until - 1e-6) World::Get().Frame(0.02);
    }
    engine::AudioSource* source = nullptr;
    TalkingObject* voice = nullptr;
};

TEST_F(TalkingTest, ASpokenPhraseBlocksForTwiceItsLengthASkippedOneForItsLength) {
    const struct {
        float chance;
        double blocked;
    } cases[] = {{1.f, 1.0}, {-1.f, 0.5}};  // always spoken, never spoken
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        voice->Phrases = {{TalkingObject::PhraseType::Greeting, {Clip()}, c.chance}};
        Wait(1.1);  // whatever blocked before has passed
        voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
        EXPECT_EQ(source->isPlaying(), c.chance > 0.f);
        // Cut off here so that a later isPlaying can come from a new start alone; the block has to
        // outlast the stopped clip.
        source->Stop();
        Wait(c.blocked - 0.1);
        voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
        EXPECT_FALSE(source->isPlaying());  // still blocked
        // 0.9 + 0.12 = 1.02 s for the spoken phrase and 0.4 + 0.12 = 0.52 s for the skipped one,
        // both just past their block.
        Wait(0.12);
        // With this chance the phrase is sure to sound, so silence in the skipped case too would
        // mean a block still running.
        voice->Phrases[0].ChanceToProc = 1.f;
        voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
        EXPECT_TRUE(source->isPlaying());
        source->Stop();
    }
    voice->TalkPhraseOfType(TalkingObject::PhraseType::Alarm);  // no phrase of that kind: nothing
}

TEST_F(TalkingTest, OnlyACalmCharacterCanBeGreeted) {
    using Type = Game::Enemy::BaseNPC::NPCControllerType;
    EXPECT_FALSE(voice->IsGreetingAvaible());  // no body
    engine::Templates::Register(
        "Calm", [](GameObject& root) { root.AddComponent<Game::Enemy::BaseControllerNPC>(); });
    engine::Templates::Register(
        "Fight", [](GameObject& root) { root.AddComponent<Game::Enemy::SmartHumanoidController>(); });
    GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    GameObject* npc = GameObject::Create("Body");
    auto* body = npc->AddComponent<Game::Enemy::BaseNPC>();
    body->Controllers = {{Type::Simple, engine::Templates::Get("Calm")},
                         {Type::Smart, engine::Templates::Get("Fight")}};
    // The voice sits on a child object while the body is on its parent, so the answers below need
    // the two linked across that step.
    GameObject* head = GameObject::Create("Head", &npc->transform());
    auto* talker = head->AddComponent<TalkingObject>();
    body->Init();
    EXPECT_TRUE(talker->IsGreetingAvaible());
    body->ChangeController(Type::Smart);
    EXPECT_FALSE(talker->IsGreetingAvaible());
}

TEST_F(TalkingTest, AThrownPowerClosesOnItsTargetOrFliesStraight) {
    auto* web = GameObject::Create("Web")->AddComponent<Game::Weapons::PowerGuidedMove>();
    web->speed = 10.f;
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({10, 0, 0});
    web->target = target;
    // The step is a share of the distance left: 0.02 x 10 = 0.2 of 10 units, so x = 2.
    World::Get().Frame(0.02);  // a fifth of the way
    EXPECT_NEAR(web->transform().Position().x, 2.f, 1e-3f);
    web->target.Reset();
    World::Get().Frame(0.02);  // straight ahead along its own z: 0.02 x 10 x 5
    EXPECT_NEAR(web->transform().Position().z, 1.f, 1e-3f);
}

}  // namespace
