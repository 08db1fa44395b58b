#pragma once
// The metro: its stations and the travel state of the player.
#include "core/SingletonRegistered.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Game::GlobalComponent {

class Metro;

class MetroManager : public RegisteredSingleton<MetroManager> {
public:
    static constexpr const char* kNotInitializedMessage = "Metro Manager not find";
    static constexpr float DistanceToDisableButton = 7.f;
    static constexpr float SlowUpdateProcTime = 2.f;

    // The player rides the metro.
    bool InMetro = false;
    // The station the player is at or rides from.
    engine::Weak<Metro> CurrentMetro;
    engine::Weak<Metro> TerminusMetro;

    void Start() override;
    void FixedUpdate() override;

    // Adds the station unless it is there.
    void RegisterMetro(Metro* station);
    const std::vector<engine::Weak<Metro>>& Metros() const { return metros_; }

private:
    // The get-in button stays up only while the player is near the station that showed it.
    void HideButtonWhenAway();

    std::vector<engine::Weak<Metro>> metros_;
    std::unique_ptr<SlowUpdateProc> slowUpdate_;
};

}  // namespace Game::GlobalComponent
