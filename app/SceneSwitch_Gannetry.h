#pragma once
// Loads the next scene a set number of game seconds after it starts.
#include "engine/scene/Behaviour.h"

#include <string>

class SceneSwitch_Gannetry : public engine::Behaviour {
public:
    int TimeDelay = 0;
    std::string SceneName;

    void Start() override;
    void Switch();
};
