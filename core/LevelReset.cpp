/*
 * A click passes the active scene's own name to an asynchronous load.
 */
#include "core/LevelReset.h"

#include "engine/scene/SceneManager.h"

void LevelReset::OnPointerClick(engine::PointerEventData&) {
    engine::SceneManager::LoadSceneAsync(engine::SceneManager::ActiveScene().Name());
}
