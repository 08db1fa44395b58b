#pragma once
// The pedals' axis: the gas and brake buttons write it on press and release.
#include "engine/scene/Behaviour.h"

#include <string>

class ControlButtonManager : public engine::Behaviour {
public:
    std::string AxisName = "Vertical";

    void OnEnable() override;
    void OnDisable() override;
    void SetAxis(float value);
};
