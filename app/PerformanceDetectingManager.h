#pragma once
// First run: the menu shows no panel and goes to the performance test, which picks the quality
// level and comes back.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class MenuPanelManager;

namespace Game::GlobalComponent {

class PerformanceDetectingManager : public engine::Behaviour {
public:
    engine::Weak<MenuPanelManager> PanelManager;

    static bool PerformanceDetected();
    static void SetPerformanceDetected(bool detected);

    void Start() override;
};

}  // namespace Game::GlobalComponent
