#pragma once
// One quality level's button: its on or off look follows the stored level.
#include "app/QualityManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace Game::GlobalComponent::Quality {

class QualityButton : public engine::Behaviour {
public:
    bool ApplyNow = false;
    QualityLvls QualityLvl = QualityLvls::Low;
    engine::Weak<engine::GameObject> OnStateObject;
    engine::Weak<engine::GameObject> OffStateObject;

    void Awake() override;
    void OnEnable() override { UpdateButtonState(); }
    void OnDestroy() override;
    void UpdateButtonState();
    void SetQualityLvl();

private:
    uint64_t listener_ = 0;
};

}  // namespace Game::GlobalComponent::Quality
