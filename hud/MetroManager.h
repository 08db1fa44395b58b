#pragma once
// The metro: its stations and the travel state of the player.
#include "core/SingletonRegistered.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Game::GlobalComponent {

class Metro;

class MetroManager : public RegisteredSingleton<MetroManager> {
public:
    static constexpr const char* kNotInitializedMessage = "Metro Manager not find";
    static constexpr float DistanceToDisableButton = 7.f;

    // The player rides the metro.
    bool InMetro = false;
    // The station the player is at or rides from.
    engine::Weak<Metro> CurrentMetro;
    engine::Weak<Metro> TerminusMetro;

    // Adds the station unless it is there.
    void RegisterMetro(Metro* station);
    const std::vector<engine::Weak<Metro>>& Metros() const { return metros_; }

private:
    std::vector<engine::Weak<Metro>> metros_;
};

}  // namespace Game::GlobalComponent
