#pragma once
// Reloads the active scene by name, asynchronously, when clicked.
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

class LevelReset : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
