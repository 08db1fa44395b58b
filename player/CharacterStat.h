#pragma once
// A bounded value that may regenerate per physics step: health, stamina, ammunition and the like.
#include "core/SlowUpdateProc.h"
#include "engine/scene/Object.h"
#include "player/CharacterStatDisplay.h"

#include <memory>
#include <optional>
#include <string>

namespace Game::Character {

class CharacterStat {
public:
    // Seconds between display refreshes while regenerating.
    static constexpr int SlowUpdatePeriod = 1;

    std::string Name;
    float Max = 100.f;
    float Current = 0.f;
    float RegenPerSecond = 0.f;
    engine::Weak<CharacterStatDisplay> StatDisplay;

    CharacterStat() = default;
    CharacterStat(std::string name, float max, float current = 0.f, float regenPerSecond = 0.f);
    // A copy takes the values and the display; its refresh timer is made anew.
    CharacterStat(const CharacterStat& other);
    CharacterStat& operator=(const CharacterStat& other);

    // Full.
    void Setup();
    // A max above 0 becomes Max; Current becomes current, within 0..Max.
    void Setup(float current, float max);
    // Adds amount within 0..Max; the display gets the value and the change.
    void Change(float amount);
    // The same addition without the display's change reaction (continuous costs).
    void SetAmount(float amount);
    // One regeneration step; the holder calls it once per physics step.
    void DoFixedUpdate();
    float RegenModifier() const { return regenStore; }

private:
    void ShowCurrent();

    float regenStore = 0.f;
    std::optional<SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character
