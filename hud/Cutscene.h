#pragma once
// Base of the cutscene pieces; a frame of a cutscene runs its pieces in parallel.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace Game::GlobalComponent {

class CutsceneManager;

class Cutscene : public engine::Behaviour {
public:
    std::string Name;
    bool IsMainAction = false;
    bool IsPlaying = false;

    virtual void Init(CutsceneManager* manager) { mainManager = manager; }
    virtual void StartScene() { IsPlaying = true; }
    // With `check`, the manager looks whether the frame is over.
    virtual void EndScene(bool check);

protected:
    engine::Weak<CutsceneManager> mainManager;
};

}  // namespace Game::GlobalComponent
