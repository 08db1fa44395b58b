/*
 * Calls the accessors of the camera texts' config types, discarding the results, and adds the
 * camera's line to the run summary.
 */
#include "camera/CameraRegistration.h"

#include "camera/CameraManager.h"
#include "camera/configs/Config.h"
#include "engine/app/Runner.h"

namespace Game::Character {

void RegisterCamera() {
    Configs::Config::ObjectMapType();
    Configs::Config::ObjectArrayType();
    Configs::Config::BlendTimesType();
    engine::Runner::AddSummaryLine(CameraManager::SummaryLine);
}

}  // namespace Game::Character
