/*
 * Runs a light on a schedule derived from the level clock. Enabling it works out the colour and
 * the time left from the clock alone; after that each fixed update checks whether the current
 * signal has run out and steps to the neighbouring colour. The walk goes up the list and then back
 * down, with redPhase_ holding its direction. Both paths need the prepared times, so
 * resynchronising runs the preparation first if it has not happened yet.
 */
#include "vehicles/TrafficLight.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace Game::Traffic {

void TrafficLight::Awake() {
    if (prepared_) return;
    // The halving below changes the configured times in place, so a second run would shorten them
    // again.
    prepared_ = true;
    // The end colours continue into the next half-period, so each shows half its time per half.
    if (!LightAndObjects.empty()) {
        LightAndObjects.front().ActiveTime *= 0.5f;
        LightAndObjects.back().ActiveTime *= 0.5f;
    }
    // One walk through the list, half of the full period: times of 10, 2 and 10 become 5, 2 and 5,
    // giving 12.
    cycleTime_ = 0.f;
    for (LightObjects& e : LightAndObjects) {
        cycleTime_ += e.ActiveTime;
        for (auto& o : e.Objects)
            if (engine::GameObject* go = o.Get()) go->SetActive(false);
    }
}

void TrafficLight::OnEnable() { Resync(engine::Time::TimeSinceLevelLoad()); }

void TrafficLight::FixedUpdate() { Tick(engine::Time::TimeSinceLevelLoad()); }

void TrafficLight::Resync(double now) {
    if (!prepared_) Awake();
    if (cycleTime_ <= 0.f) return;
    const double k = std::floor(now / cycleTime_);
    const float phaseTime = static_cast<float>(now - k * cycleTime_);
    const bool evenCycle = std::fmod(k, 2.0) == 0.0;
    float signalLength = 0.f;
    bool localRedPhase = false;
    const TrafficLightColor c = CalculateCurrentColor(phaseTime, evenCycle, signalLength, localRedPhase);
    redPhase_ = localRedPhase;
    ActivateLight(c, now);
    // Must follow ActivateLight, which stores the entry's whole time; joining partway through,
    // only the remainder counts.
    currentSignalLength_ = signalLength;
}

TrafficLight::TrafficLightColor TrafficLight::CalculateCurrentColor(float phaseTime, bool evenCycle,
                                                                    float& signalLength,
                                                                    bool& localRedPhase) const {
    // With RedFirst, even walks run up from red and odd ones run back down; without it, the
    // reverse.
    const bool forward = RedFirst == evenCycle;
    localRedPhase = forward;
    signalLength = 0.f;
    const int n = static_cast<int>(LightAndObjects.size());
    float sum = 0.f;
    for (int i = 0; i < n; ++i) {
        const LightObjects& e = LightAndObjects[forward ? i : n - 1 - i];
        sum += e.ActiveTime;
        // Strictly greater, so a boundary belongs to the next colour. Going up through 5, 2, 5 at
        // phase 6, the sum 7 picks the second entry with 1 left.
        if (sum > phaseTime) {
            signalLength = sum - phaseTime;
            return e.TrafficLight;
        }
    }
    // Rounding at the very end of a half-period: the last colour of the walk, nothing left of it.
    return n ? LightAndObjects[forward ? n - 1 : 0].TrafficLight : TrafficLightColor::None;
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor color, bool activate) {
    float unused = 0.f;
    SetLightObjectsStatus(color, activate, unused);
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor color, bool activate, float& signalLength) {
    signalLength = 0.f;
    for (LightObjects& e : LightAndObjects) {
        if (e.TrafficLight != color) continue;
        signalLength = e.ActiveTime;
        for (auto& o : e.Objects)
            if (engine::GameObject* go = o.Get()) go->SetActive(activate);
        return;
    }
}

void TrafficLight::ActivateLight(TrafficLightColor color, double now) {
    // Old objects go off before the new ones come on, so reactivating the same colour leaves them
    // on.
    if (currentTrafficLight_ != TrafficLightColor::None) SetLightObjectsStatus(currentTrafficLight_, false);
    SetLightObjectsStatus(color, true, currentSignalLength_);
    if (color != currentTrafficLight_) ++switches_;
    currentTrafficLight_ = color;
    lastSignalChangeTime_ = now;
}

int TrafficLight::CalculateNextLightIndex() const {
    // Yields -1 or the list size past either end, which NextSignal takes as the turning point.
    return static_cast<int>(currentTrafficLight_) + (redPhase_ ? 1 : -1);
}

void TrafficLight::NextSignal(double now) {
    const int next = CalculateNextLightIndex();
    if (next >= 0 && next < static_cast<int>(LightAndObjects.size())) {
        ActivateLight(static_cast<TrafficLightColor>(next), now);
        return;
    }
    // An end colour has run its first half: it stays for the second, then the walk turns.
    redPhase_ = !redPhase_;
    lastSignalChangeTime_ = now;
}

void TrafficLight::Tick(double now) {
    if (cycleTime_ <= 0.f) return;
    if (now >= lastSignalChangeTime_ + currentSignalLength_) NextSignal(now);
}

}  // namespace Game::Traffic
