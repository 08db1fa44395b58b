#include "core/CoreRegistration.h"

#include "core/MainThreadExecuter.h"
#include "core/PoolManager.h"
#include "engine/app/Runner.h"

#include <fmt/format.h>

void RegisterCore() {
    // The headless run's summary shows how much the pool and the main-thread queue did.
    engine::Runner::AddSummaryLine([] {
        PoolManager* pool = PoolManager::FindInstance();
        return fmt::format("pool: {} objects made, {} in use; main-thread queue: {} waiting",
                           pool ? pool->TotalItemsCount : 0, pool ? pool->ItemInUseCount : 0,
                           MainThreadExecuter::Pending());
    });
}
