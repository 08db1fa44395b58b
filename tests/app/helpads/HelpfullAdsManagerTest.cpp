// Help offers: answered at once when not ready, the fixed error for a missing kind, and ad results
// from another thread resolved on the main thread.
#include "app/HelpfullAdsManager.h"
#include "core/MainThreadExecuter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "hud/UniversalYesNoPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

using namespace Game::GlobalComponent::HelpfulAds;
using engine::GameObject;
using engine::World;

namespace {

// Counts the grants, so a test can tell an offer that was granted from one that only got an
// answer.
class StaminaAds : public HelpfulAds {
public:
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Stamina; }
    void HelpAccepted() override { ++accepted; }
    int accepted = 0;
};

class HelpAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
        GameObject* go = GameObject::Create("HelpfullAdsManager");
        // The manager is kept inactive while its child offer and IsReady are set, so that both are
        // in place when it is activated.
        go->SetActive(false);
        manager = go->AddComponent<HelpfullAdsManager>();
        GameObject* offer = GameObject::Create("SecondBreath", &go->transform());
        stamina = offer->AddComponent<StaminaAds>();
        manager->IsReady = true;
        go->SetActive(true);
        // A frame of zero length lets the new components start without any game time passing.
        World::Get().Frame(0);
    }
    void TearDown() override { World::Reset(); }

    HelpfullAdsManager* manager = nullptr;
    StaminaAds* stamina = nullptr;
    // Empty until the offer's callback runs. That keeps "no answer yet" apart from an answer of
    // false, and comparing an empty value with false fails.
    std::optional<bool> answer;
};

TEST_F(HelpAdsTest, NotReadyAnswersFalseAtOnce) {
    manager->IsReady = false;
    // No frame runs between the offer and the check, so the answer has to come from inside this
    // call.
    manager->OfferAssistance(HelpfullAdsType::Stamina, [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, false);
}

TEST_F(HelpAdsTest, MissingKindFailsWithFixedMessage) {
    try {
        // The fixture creates only a Stamina offer, so Ammo has nothing to be found.
        manager->OfferAssistance(HelpfullAdsType::Ammo);
        // Reached only if the call returns normally; without it a missing exception would let the
        // test pass.
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "HelpfullAds for Ammo type not found!");
    }
}

TEST_F(HelpAdsTest, ResultFromAnotherThreadIsResolvedOnTheMainThread) {
    struct Case {
        AdsResult result;
        bool expected;
        int accepted;
    };
    // The accepted column is a running total, because all three cases share one StaminaAds:
    // Finished raises it to 1, and Skipped and Failed must leave it there.
    for (const Case& c : {Case{AdsResult::Finished, true, 1}, Case{AdsResult::Skipped, false, 1},
                          Case{AdsResult::Failed, false, 1}}) {
        answer.reset();
        std::thread::id ranOn;
        manager->OfferAssistance(HelpfullAdsType::Stamina, [&](bool ok) {
            answer = ok;
            ranOn = std::this_thread::get_id();
        });
        manager->SelectionChoosed(true);
        // The join makes sure Callback has returned before the next check, so an empty answer
        // there means the result is waiting for a frame and not that the thread is late.
        std::thread([&] { manager->Callback(c.result); }).join();
        EXPECT_FALSE(answer.has_value());
        World::Get().Frame(0.016);
        EXPECT_EQ(answer, c.expected);
        // The callback noted the thread it ran on; it must be the one that calls Frame, not the
        // one that called Callback.
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_EQ(stamina->accepted, c.accepted);
    }
}

TEST_F(HelpAdsTest, DeclinedOfferAnswersFalse) {
    manager->OfferAssistance(HelpfullAdsType::Stamina, [&](bool ok) { answer = ok; });
    manager->SelectionChoosed(false);
    EXPECT_EQ(answer, false);
}

TEST_F(HelpAdsTest, ResultAfterTheManagerIsGoneDoesNothing) {
    manager->OfferAssistance(HelpfullAdsType::Stamina, [&](bool ok) { answer = ok; });
    std::thread([&] { manager->Callback(AdsResult::Finished); }).join();
    // The order matters: the result is handed over first, then the manager is destroyed, and only
    // then does a frame run that could deliver it.
    World::Get().DestroyImmediate(&manager->gameObject());
    World::Get().Frame(0.016);
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(HelpfullAdsManager::Instance(), nullptr);
}

// The offer is asked in the shared dialog; a No answers the caller and a late ad result for the
// declined offer grants nothing.
TEST_F(HelpAdsTest, TheOfferIsAskedInTheDialogAndADeclinedOfferIsNeverGranted) {
    auto* dialog = GameObject::Create("YesNo")->AddComponent<Game::UI::UniversalYesNoPanel>();
    GameObject* content = GameObject::Create("Content");
    dialog->Content = content;
    dialog->MessageText = content->AddComponent<engine::Text>();
    // Hidden beforehand, so finding it active later shows that the offer opened the dialog.
    content->SetActive(false);
    stamina->Message = "Watch a video for a second breath?";

    manager->OfferAssistance(HelpfullAdsType::Stamina, [&](bool ok) { answer = ok; });
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_EQ(dialog->MessageText->text, "Watch a video for a second breath?");
    dialog->NoClick();
    EXPECT_EQ(answer, false);
    // A declined offer also sets the time of the last help.
    EXPECT_EQ(manager->LastHelpTime(), static_cast<float>(engine::Time::Now()));
    // Cleared so that a second call of the callback by the late result would show.
    answer.reset();
    std::thread([&] { manager->Callback(AdsResult::Finished); }).join();
    World::Get().Frame(0.016);
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(stamina->accepted, 0);
    // The time scale is global, so it is set to normal here and no change made while the dialog
    // was open reaches a later test.
    engine::Time::SetTimeScale(1.0);
}

}  // namespace
