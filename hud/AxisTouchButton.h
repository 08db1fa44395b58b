#pragma once
// Two buttons sharing one axis (left and right, gas and brake): a held button moves the axis
// toward its value every frame, and after release the axis returns to 0.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>

class AxisTouchButton : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    std::string axisName = "Horizontal";
    float axisValue = 1.f;
    float responseSpeed = 3.f;
    float returnToCentreSpeed = 3.f;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;

    AxisTouchButton* PairedWith() const { return pairedWith_.Get(); }

private:
    void FindPair();

    engine::Weak<AxisTouchButton> pairedWith_;
    bool held_ = false;
    bool returning_ = false;
};
