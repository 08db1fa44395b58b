/*
 * Registers three summary-line callbacks with the runner; the static flag makes a second call
 * return early, so no line is added twice.
 */
#include "vehicles/TrafficRegistration.h"

#include "engine/app/Runner.h"
#include "vehicles/TrafficManager.h"

namespace Game::Traffic {

void RegisterTraffic() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Runner::AddSummaryLine(TrafficManager::SummaryLine);
    engine::Runner::AddSummaryLine(TrafficManager::PoliceSummaryLine);
    engine::Runner::AddSummaryLine(TrafficManager::DriversSummaryLine);
}

}  // namespace Game::Traffic
