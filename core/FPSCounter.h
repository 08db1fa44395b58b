#pragma once
// Counts frames in real time and writes the rate into the UI text of its object.
#include "engine/scene/Behaviour.h"

#include <string>

class FPSCounter : public engine::Behaviour {
public:
    float fpsMeasurePeriod = 0.5f;
    std::string display = "{0} FPS";

    void Start() override;
    void Update() override;
    int CurrentFps() const { return fps_; }

private:
    int frames_ = 0;
    double nextPeriod_ = 0;
    int fps_ = 0;
};
