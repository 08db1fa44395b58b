#include "hud/GameplayUtils.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Time.h"
#include "hud/SoundManager.h"
#include "player/PlayerInfoManager.h"

bool GameplayUtils::OnPause() {
    return engine::Time::TimeScale() == 0.0;
}

void GameplayUtils::PauseGame() {
    if (engine::Time::TimeScale() > 0.0) currentTimeScale_ = static_cast<float>(engine::Time::TimeScale());
    engine::Time::SetTimeScale(0.0);
    Game::Managers::SoundManager::instance()->SetGameSoundMuted(true);
    engine::Prefs::SetInt("Money", Game::Character::PlayerInfoManager::Money());
}

void GameplayUtils::ResumeGame() {
    Game::Managers::SoundManager::instance()->SetGameSoundMuted(false);
    engine::Time::SetTimeScale(currentTimeScale_);
}
