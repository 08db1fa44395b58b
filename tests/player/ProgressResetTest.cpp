// The full progress reset reaches the running progress values, so their next full write keeps the
// reset.
#include "ProgressFixture.h"

#include "core/BaseProfile.h"

namespace {

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

class ProgressResetTest : public player_test::ProgressFixture {};

TEST_F(ProgressResetTest, ResetIsNotUndoneByTheNextFullWrite) {
    Load("Game");
    PlayerInfoManager::SetVipLevel(0);
    Info().ChangeInfoValue(PlayerInfoType::Money, 5000, false);
    Info().ChangeInfoValue(PlayerInfoType::Experience, 700, false);
    core::BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
    Restart();  // quitting writes every value in full
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
}

}  // namespace
