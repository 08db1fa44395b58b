#pragma once
// A traffic light: switches groups of objects (lamps, and the invisible obstacle boxes the traffic
// drivers stop for) per colour. Every light takes its phase from the level clock, so all lights
// run in step, and two lights of one crossing with opposite RedFirst show opposite colours. The
// sector streaming switches it with its sector; enabling resynchronises it to the clock.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Traffic {

class TrafficLight : public engine::Behaviour {
public:
    enum class TrafficLightColor : int { None = -1, Red = 0, Yellow = 1, Green = 2 };

    struct LightObjects {
        TrafficLightColor TrafficLight = TrafficLightColor::None;
        float ActiveTime = 0.f;
        std::vector<engine::Weak<engine::GameObject>> Objects;
    };

    static constexpr const char* TrafficObstaclesLayerName = "TrafficPseudoObstacles";

    bool RedFirst = false;
    // In the order Red, Yellow, Green: the entry at index i has colour value i.
    std::vector<LightObjects> LightAndObjects;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    // The clock-driven parts, with the level time given (tests drive them directly).
    void Resync(double now);
    void Tick(double now);

    TrafficLightColor CalculateCurrentColor(float phaseTime, bool evenCycle, float& signalLength,
                                            bool& localRedPhase) const;
    void ActivateLight(TrafficLightColor color, double now);
    void SetLightObjectsStatus(TrafficLightColor color, bool activate);
    void SetLightObjectsStatus(TrafficLightColor color, bool activate, float& signalLength);
    void NextSignal(double now);
    int CalculateNextLightIndex() const;

    TrafficLightColor CurrentColor() const { return currentTrafficLight_; }
    // Seconds until the next switch.
    float RemainingTime(double now) const {
        return static_cast<float>(lastSignalChangeTime_ + currentSignalLength_ - now);
    }
    float CycleTime() const { return cycleTime_; }
    bool RedPhase() const { return redPhase_; }
    // Number of colour changes so far (for the run summary and tests).
    int Switches() const { return switches_; }

private:
    double lastSignalChangeTime_ = 0;
    TrafficLightColor currentTrafficLight_ = TrafficLightColor::Red;
    float currentSignalLength_ = 0.f;
    bool redPhase_ = false;
    float cycleTime_ = 0.f;
    bool prepared_ = false;
    int switches_ = 0;
};

}  // namespace Game::Traffic
