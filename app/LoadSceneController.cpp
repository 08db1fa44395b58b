/*
 * Load schedules DelayLoad through Invoke, and DelayLoad picks the asynchronous or the blocking
 * path.
 */
#include "app/LoadSceneController.h"

#include "app/AsyncSceneLoader.h"
#include "app/MApplication.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <thread>

void LoadSceneController::Load() {
    Invoke("DelayLoad", Delay, [this] { DelayLoad(); });
}

void LoadSceneController::DelayLoad() {
    const std::string name = Constants::SceneName(SceneToLoad);
    if (AsyncSceneLoader* loader = Loader.Get()) {
        loader->LoadScene(name);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(BlockMilliseconds));
    // Stored before the load so the next scene can read it; None means no request and leaves the
    // earlier value standing.
    if (MenuState != Constants::MenuState::None) MApplication::MenuState = MenuState;
    engine::SceneManager::LoadScene(name);
}
