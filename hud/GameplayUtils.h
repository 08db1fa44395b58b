#pragma once
// The pause service: pausing stops game time and mutes the game sounds; one resume ends any
// number of pauses and brings back the time scale from before the first.
#include <ctime>
#include <string>

class GameplayUtils {
public:
    // True while the time scale is exactly 0.
    static bool OnPause();
    // Also writes the plain money copy, which wins at the next start.
    static void PauseGame();
    static void ResumeGame();
    static void ResumeGame(bool) { ResumeGame(); }
    // A picture of the screen in the data folder, `superSize` times the screen's size; returns
    // its path.
    static std::string PerformScreenshot(int superSize);
    // "<folder>/screen-<w>x<h>-<yyMMdd-hhmmss>.png", the size times `superSize` (at least 1), the
    // hour on a 12-hour clock.
    static std::string ScreenshotPath(const std::string& folder, int width, int height, int superSize,
                                      const std::tm& localTime);

private:
    static inline float currentTimeScale_ = 1.f;
};
