#pragma once
// Developer tool: feeds a gems line once a second and spins two UI boxes, each while switched on.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class TestUI : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> UIObject, UIObjectOnCanvas;
    bool work = false, rotate = false, rotateCanvas = false;

    void Update() override;
    void Work() { work = !work; }
    void Rotate() { rotate = !rotate; }
    void RotateCanvas() { rotateCanvas = !rotateCanvas; }

private:
    double nextMessage_ = 0;
};
