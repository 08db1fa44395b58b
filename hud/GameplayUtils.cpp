/*
 * Pauses by setting the global time scale to zero, with the earlier scale kept in a static field
 * for resuming, and names and requests screenshots.
 */
#include "hud/GameplayUtils.h"

#include "engine/app/Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "hud/SoundManager.h"
#include "player/PlayerInfoManager.h"

#include <algorithm>
#include <fmt/format.h>

bool GameplayUtils::OnPause() {
    return engine::Time::TimeScale() == 0.0;
}

void GameplayUtils::PauseGame() {
    // A second pause finds the scale at 0 and must not store it: from 0.5, two pauses still leave
    // 0.5 for ResumeGame.
    if (engine::Time::TimeScale() > 0.0) currentTimeScale_ = static_cast<float>(engine::Time::TimeScale());
    engine::Time::SetTimeScale(0.0);
    Game::Managers::SoundManager::instance()->SetGameSoundMuted(true);
    engine::Prefs::SetInt("Money", Game::Character::PlayerInfoManager::Money());
}

void GameplayUtils::ResumeGame() {
    Game::Managers::SoundManager::instance()->SetGameSoundMuted(false);
    engine::Time::SetTimeScale(currentTimeScale_);
}

std::string GameplayUtils::ScreenshotPath(const std::string& folder, int width, int height, int superSize,
                                          const std::tm& localTime) {
    // Values below 1 count as 1, so the sizes in the name never become zero or negative through
    // the factor.
    superSize = std::max(1, superSize);
    char stamp[32];
    // At 15:04:05 the time part reads 030405, the same as at 03:04:05. The stamp takes 13
    // characters plus the terminator.
    std::strftime(stamp, sizeof stamp, "%y%m%d-%I%M%S", &localTime);
    return fmt::format("{}/screen-{}x{}-{}.png", folder, width * superSize, height * superSize, stamp);
}

std::string GameplayUtils::PerformScreenshot(int superSize) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct instead of the static buffer that localtime shares between callers.
    localtime_r(&now, &local);
    const std::string path = ScreenshotPath(engine::Files::PersistentDataPath(), engine::Screen::Width(),
                                            engine::Screen::Height(), superSize, local);
    engine::Runner::RequestScreenshot(path, superSize);
    engine::Log::Info("Screenshot saved to location: {}", path);
    return path;
}
