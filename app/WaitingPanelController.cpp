/*
 * Shows a panel, runs a callback at the second frame end and hides the panel from LateUpdate once
 * timer_ is reached.
 */
#include "app/WaitingPanelController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Game::GlobalComponent::Quality {

namespace {
engine::Weak<WaitingPanelController>& Registered() {
    static engine::Weak<WaitingPanelController> slot;
    return slot;
}
}  // namespace

WaitingPanelController* WaitingPanelController::Instance() {
    if (!Registered()) Registered() = engine::World::Get().FindObjectOfType<WaitingPanelController>(true);
    return Registered().Get();
}

void WaitingPanelController::Awake() {
    if (!Registered()) Registered() = this;
}

void WaitingPanelController::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
    if (engine::GameObject* panel = PanelWaiting.Get()) panel->SetActive(true);
    // Started in frame 100, the panel hides in frame 110; another call moves the deadline.
    timer_ = engine::Time::FrameCount() + 10;
    // The callback is a parameter, not a capture: the coroutine keeps its parameters, while the
    // temporary lambda is gone after this statement.
    StartRoutine([](std::function<void()> cb) -> engine::Routine {
        co_await engine::EndOfFrame();
        co_await engine::EndOfFrame();
        if (cb) cb();
    }(std::move(callback)));
}

void WaitingPanelController::SwitchWaitingPanel() {
    // Zero means that no wait is running.
    if (timer_ == 0 || engine::Time::FrameCount() < timer_) return;
    if (engine::GameObject* panel = PanelWaiting.Get()) panel->SetActive(false);
    timer_ = 0;
}

}  // namespace Game::GlobalComponent::Quality
