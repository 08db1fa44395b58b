/*
 * Keeps a stat's value in step with its optional on-screen display. Setup and the two change
 * methods clamp the value and show it at once, while regeneration adds a small share each physics
 * step and leaves the display to a timer made on the first step that needs it.
 */
#include "player/CharacterStat.h"

#include "engine/math/Scalar.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <utility>

namespace Game::Character {

CharacterStat::CharacterStat(std::string name, float max, float current, float regenPerSecond)
    : Name(std::move(name)), Max(max), Current(current), RegenPerSecond(regenPerSecond) {}

// The timer is left out because its callback holds the address of the stat that made it.
CharacterStat::CharacterStat(const CharacterStat& other)
    : Name(other.Name),
      Max(other.Max),
      Current(other.Current),
      RegenPerSecond(other.RegenPerSecond),
      StatDisplay(other.StatDisplay) {}

CharacterStat& CharacterStat::operator=(const CharacterStat& other) {
    if (this == &other) return *this;
    Name = other.Name;
    Max = other.Max;
    Current = other.Current;
    RegenPerSecond = other.RegenPerSecond;
    StatDisplay = other.StatDisplay;
    return *this;
}

void CharacterStat::Setup() { Setup(Max, Max); }

void CharacterStat::Setup(float current, float max) {
    if (max > 0.f) Max = max;
    // A negative start would leave the stat outside its range until the next change.
    Current = std::max(0.f, std::min(Max, current));
    // The display gets the raw max and ignores it when it is 0 or less, just as Max does above.
    if (auto* d = StatDisplay.Get()) d->Setup(max, Current);
}

void CharacterStat::Change(float amount) {
    Current = engine::math::Clamp(Current + amount, 0.f, Max);
    if (auto* d = StatDisplay.Get()) {
        d->SetCurrent(Current);
        d->OnChanged(amount);
    }
}

void CharacterStat::SetAmount(float amount) {
    Current = engine::math::Clamp(Current + amount, 0.f, Max);
    ShowCurrent();
}

void CharacterStat::ShowCurrent() {
    if (auto* d = StatDisplay.Get()) d->SetCurrent(Current);
}

void CharacterStat::DoFixedUpdate() {
    regenStore = RegenPerSecond * static_cast<float>(engine::Time::FixedDeltaTime());
    if (regenStore == 0.f) return;
    if (!slowUpdateProc)
        slowUpdateProc.emplace([this] { ShowCurrent(); }, float(SlowUpdatePeriod));
    if (Current >= Max) {
        // The timer shows values at most once a second; the final one must not wait for it.
        Current = Max;
        if (StatDisplay && StatDisplay->ShownCurrent() != Max) ShowCurrent();
        return;
    }
    // This may overshoot Max by less than one step, and the next call pulls it back: with Max 100,
    // 99.9 plus 0.2 gives 100.1, then 100.
    Current += regenStore;
    slowUpdateProc->ProceedOnFixedUpdate();
}

}  // namespace Game::Character
