// The weapon choice: the panel pauses while it shows, each button stands for one of the player's
// slots, and pressing a filled one takes that weapon, closes the panel and resumes the game.
#include "combat/UIWeaponHelper.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/ChooseWeaponPanel.h"
#include "hud/UIGame.h"
#include "tests/combat/weapons/WeaponFixture.h"

using namespace weapons_test;
using namespace Game::Weapons;

namespace {

// A weapon that only has to be there.
class Stick : public Weapon {
public:
    void Attack(Game::Character::HitEntity*) override {}
    void Attack(Game::Character::HitEntity*, const engine::Vec3&) override {}
    void Attack(Game::Character::HitEntity*, Game::Character::HitEntity*) override {}
};

class WeaponChooserTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        engine::Templates::Register("ChooserTestStick", [](engine::GameObject& root) {
            root.AddComponent<Stick>()->Name = "Stick";
        });
        hud = engine::GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
        panel = engine::GameObject::Create("ChooseWeaponPanel");
        chooser = panel->AddComponent<Game::UI::ChooseWeaponPanel>();
        panel->SetActive(false);
        engine::GameObject::Create("WeaponManager")->AddComponent<WeaponManager>()->chooseWeaponPanel = panel;
        wc = MakePlayer();
        engine::GameObject* hold = engine::GameObject::Create("Hold", &wc->transform());
        wc->WeaponSet.Slots.resize(2);
        wc->WeaponSet.Slots[1].WeaponSlotType = WeaponSlotTypes::Melee;
        wc->WeaponSet.Slots[1].WeaponPrefab = engine::Templates::Get("ChooserTestStick");
        wc->WeaponSet.Slots[1].Placeholder = hold;
        wc->UpdateWeaponSlotPlaceholder(1);
        wc->Initialization();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Slot", &panel->transform());
            go->AddComponent<engine::Button>();
            auto* helper = go->AddComponent<UIWeaponHelper>();
            helper->RelatedSlotIndex = i;
            helper->WaterMark = engine::GameObject::Create("WaterMark", &go->transform());
            helper->WeaponName = go->AddComponent<engine::Text>();
            buttons.push_back(helper);
        }
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        WeaponFixture::TearDown();
    }
    Game::UI::UIGame* hud = nullptr;
    engine::GameObject* panel = nullptr;
    Game::UI::ChooseWeaponPanel* chooser = nullptr;
    WeaponController* wc = nullptr;
    std::vector<UIWeaponHelper*> buttons;
};

TEST_F(WeaponChooserTest, OpeningPausesAndAFilledSlotIsTakenClosingThePanelAndResuming) {
    chooser->OpenPanel();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    // The empty slot: its mark shown, nothing to press; the filled one names its weapon.
    EXPECT_TRUE(buttons[0]->WaterMark->ActiveSelf());
    EXPECT_FALSE(buttons[0]->Button->IsInteractable());
    EXPECT_FALSE(buttons[1]->WaterMark->ActiveSelf());
    EXPECT_TRUE(buttons[1]->Button->IsInteractable());
    EXPECT_EQ(buttons[1]->WeaponName->text, "Stick");

    buttons[1]->Click();
    ASSERT_NE(wc->CurrentWeapon(), nullptr);
    EXPECT_EQ(wc->CurrentWeapon()->Name, "Stick");
    EXPECT_EQ(wc->currentSlotIndex, 1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);

    // While the set is locked no other slot is taken, but the panel still closes.
    chooser->OpenPanel();
    wc->LockWeponSet();
    buttons[0]->Click();
    EXPECT_EQ(wc->currentSlotIndex, 1);
    chooser->ClosePanel();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

}  // namespace
