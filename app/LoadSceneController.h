#pragma once
// Loads one of the app's scenes after a delay: through its asynchronous loader when it has one,
// else synchronously after a short block that hands the menu state on.
#include "app/Constants.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class AsyncSceneLoader;

class LoadSceneController : public engine::Behaviour {
public:
    Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
    Constants::MenuState MenuState = Constants::MenuState::None;
    engine::Weak<AsyncSceneLoader> Loader;
    float Delay = 0.f;
    // The block before a synchronous load, in milliseconds.
    int BlockMilliseconds = 500;

    void Load();
    void DelayLoad();
};
