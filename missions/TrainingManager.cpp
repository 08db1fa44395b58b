/*
 * Clears the stored array of ended trainings and leaves the in-memory list as it is.
 */
#include "missions/TrainingManager.h"

#include "core/BaseProfile.h"

namespace Game::GlobalComponent::Training {

void TrainingManager::ClearCompletedTrainingsInfo() {
    core::BaseProfile::ClearArray(CompletedTrainingsArrayName);
}

}  // namespace Game::GlobalComponent::Training
