/*
 * Ties a search to its object's life: Init lays out the marks and schedules the refresh, physics
 * steps drive it, and destruction hands the marks back.
 */
#include "missions/SearchProcess.h"

namespace Game::GlobalComponent {

void SearchProcessing::Init() {
    if (!process) return;
    isInit_ = true;
    process->Initialize();
    ISeachProcess* p = process.get();
    updateProcess_ = std::make_unique<SlowUpdateProc>([p] { p->Processing(); }, 0.3f);
}

void SearchProcessing::FixedUpdate() {
    if (isInit_ && updateProcess_) updateProcess_->ProceedOnFixedUpdate();
}

void SearchProcessing::OnDestroy() {
    if (isInit_ && process) process->Release();
}

}  // namespace Game::GlobalComponent
