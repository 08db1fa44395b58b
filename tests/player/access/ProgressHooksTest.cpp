// Where the progress meets the rest of the game: opening the pause panel writes the progress in
// full, so a kill right after keeps what was earned.
#include "hud/UIGame.h"
#include "tests/player/ProgressFixture.h"

using Game::Character::PlayerInfoType;

namespace {

class ProgressHooks : public player_test::ProgressFixture {};

TEST_F(ProgressHooks, OpeningThePausePanelWritesTheProgressValues) {
    sceneExtras = [](engine::Scene&) { engine::GameObject::Create("UI")->AddComponent<Game::UI::UIGame>(); };
    Load("Game");
    // Below the save step: kept in memory only.
    Info().ChangeInfoValue(PlayerInfoType::Money, 250, false);
    Info().ChangeInfoValue(PlayerInfoType::Experience, 40, false);
    const int money = Info().Money(), experience = Info().Experience();
    Game::UI::UIGame::Instance()->Pause();
    KillAndRestart();
    EXPECT_EQ(Info().Money(), money);
    EXPECT_EQ(Info().Experience(), experience);
}

}  // namespace
