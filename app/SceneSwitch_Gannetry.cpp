/*
 * Start schedules Switch through Invoke, and Switch loads the scene by its name.
 */
#include "app/SceneSwitch_Gannetry.h"

#include "engine/scene/SceneManager.h"

void SceneSwitch_Gannetry::Start() {
    Invoke("Switch", TimeDelay, [this] { Switch(); });
}

void SceneSwitch_Gannetry::Switch() {
    engine::SceneManager::LoadScene(SceneName);
}
