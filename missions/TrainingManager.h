#pragma once
// First-time hints over the HUD; remembers which trainings ended.
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Game::GlobalComponent::Training {

class TrainingManager : public engine::Behaviour {
public:
    static constexpr const char* CompletedTrainingsArrayName = "CompletedTrainingsArray";
    // Names of ended trainings, kept across scenes for the run.
    static inline std::vector<std::string> completedTrainings;

    // Forgets the stored completed trainings (the progress resets).
    static void ClearCompletedTrainingsInfo();
};

}  // namespace Game::GlobalComponent::Training
