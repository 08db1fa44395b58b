#pragma once
// The pause service: pausing stops game time and mutes the game sounds; one resume ends any
// number of pauses and brings back the time scale from before the first.
class GameplayUtils {
public:
    // True while the time scale is exactly 0.
    static bool OnPause();
    // Also writes the plain money copy, which wins at the next start.
    static void PauseGame();
    static void ResumeGame();
    static void ResumeGame(bool) { ResumeGame(); }

private:
    static inline float currentTimeScale_ = 1.f;
};
