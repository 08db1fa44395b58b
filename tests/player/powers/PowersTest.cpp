// The hero's powers on the game clock: the throw cooldown's read-out from "0:29" down to
// "Ready", each power with its own cooldown, and which presses a running power or the air refuse.
#include "content/combat/CombatTemplates.h"
#include "engine/ui/Text.h"
#include "engine/scene/Time.h"
#include "hud/UIGame.h"
#include "tests/player/climb/ClimbFixture.h"

namespace climbtest {
namespace {

// Drives the powers through player inputs and reads back cooldowns, running states and the count
// of powers used. Setup leaves the hero out, so that the HUD test can build its text before
// spawning him. A press is held for a few steps and then released. The timing checks rely on 60
// steps making one second.
class Powers : public ClimbFixture {
protected:
    void SetUp() override {
        ClimbFixture::SetUp();
        content::combat::RegisterCombatTemplates();
    }
    void Press(Player::Inputs in) {
        hero->SetInputs(in);
        Frames(4);  // the record reaches the power step one physics step later
        hero->SetInputs({});
    }
    static Player::Inputs Web() {
        Player::Inputs in;
        in.webthrow = true;
        return in;
    }
};

TEST_F(Powers, CooldownTextsAreMinutesAndSecondsWithoutPadding) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 90 splits into 1 minute and 30 seconds, 5 stays a single digit, and 28.6 shows as 29, so
    // fractions are not simply cut off.
    for (const Case& k : {Case{29, "0:29"}, Case{5, "0:5"}, Case{0, "0:0"}, Case{90, "1:30"}, Case{28.6f, "0:29"}})
        EXPECT_EQ(AnimationController::CooldownText(k.seconds), k.text);
}

TEST_F(Powers, AThrownWebCountsDownOnTheHudAndIsReadyAgainAfterThirtySeconds) {
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<Game::UI::UIGame>();
    auto* net = engine::GameObject::Create("NetTimer")->AddComponent<engine::Text>();
    hud->netTimerText = net;
    Spawn();
    Frames(60);
    ASSERT_TRUE(c->IsNetReady()) << "ready about a second after the body comes up";
    ASSERT_TRUE(c->IsBallonReady());
    EXPECT_EQ(net->text, "Ready");

    const double thrownAt = engine::Time::Now();
    Press(Web());
    EXPECT_FALSE(c->IsNetReady());
    EXPECT_EQ(c->PowersUsed(), 1);
    std::vector<std::string> texts;  // the changes after the throw
    double readyAt = -1;
    // The limit of 33 seconds ends the loop even if Ready never returns.
    for (int i = 0; i < 60 * 33 && readyAt < 0; ++i) {
        Frames(1);
        // The Ready still showing from before the throw is skipped. Once the first countdown text
        // is stored, each change counts, including the final Ready.
        if (net->text != "Ready" || !texts.empty())
            if (texts.empty() || texts.back() != net->text) texts.push_back(net->text);
        if (net->text == "Ready" && texts.size() > 1) readyAt = engine::Time::Now();
    }
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front(), "0:29");
    EXPECT_EQ(texts[texts.size() - 2], "0:0");
    EXPECT_EQ(texts.back(), "Ready");
    // 30 countdown texts from 29 to 0 and one Ready make 31.
    EXPECT_EQ(texts.size(), 31u) << "one text a second, 0:29 to 0:0, then Ready";
    EXPECT_GE(readyAt - thrownAt, 29.9);
    EXPECT_LE(readyAt - thrownAt, 31.1);
    EXPECT_TRUE(c->IsBallonReady()) << "the balloon keeps its own cooldown";
}

TEST_F(Powers, RunningPowersTheAirAndTheBubbleQuirkDecideWhatStarts) {
    Spawn();
    Frames(60);
    Player::Inputs bubble;
    bubble.bubblethrow = true;
    Press(bubble);
    ASSERT_TRUE(c->IsThrowing());
    Player::Inputs flame;
    flame.flame = true;
    Press(flame);
    EXPECT_FALSE(c->IsFlame()) << "refused during a throw";
    Player::Inputs laser;
    laser.laser = true;
    Press(laser);
    EXPECT_TRUE(c->IsLaser()) << "the laser alone may start during a bubble throw";
    // The laser has then run for about two of its 4.5 seconds, so the flame press meets it still
    // on.
    Frames(120);
    Press(flame);
    EXPECT_FALSE(c->IsFlame()) << "refused while the laser runs";
    // With the earlier waits this comes to about 5.1 seconds since the laser press, past its end.
    Frames(60 * 3);
    EXPECT_FALSE(c->IsLaser()) << "the beam ends after 4.5 s";
    // In the air nothing starts.
    c->Body()->SetPosition({0, 30, 0});
    // A sixth of a second of falling costs far less than the 30 units of height, so the hero is
    // still in the air for the press.
    Frames(10);
    ASSERT_FALSE(c->OnGround());
    Press(flame);
    EXPECT_FALSE(c->IsFlame());
    // The bubble and the laser; the three refused flame presses are not counted.
    EXPECT_EQ(c->PowersUsed(), 2);
}

}  // namespace
}  // namespace climbtest
