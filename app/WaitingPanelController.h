#pragma once
// Covers the hitch of a quality switch: the waiting panel shows for 10 frames while the switch
// runs at the second frame end.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>

namespace Game::GlobalComponent::Quality {

class WaitingPanelController : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> PanelWaiting;

    // The registered controller, else the first one in the scene; none when the scene has none.
    static WaitingPanelController* Instance();

    void Awake() override;
    void OnDestroy() override;
    void StartWaiting(std::function<void()> callback);
    void LateUpdate() override { SwitchWaitingPanel(); }
    void SwitchWaitingPanel();

    int64_t Timer() const { return timer_; }

private:
    int64_t timer_ = 0;
};

}  // namespace Game::GlobalComponent::Quality
