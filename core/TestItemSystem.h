#pragma once
// Developer tool: lists the item catalogue in the log, or empties it.
#include "engine/scene/Behaviour.h"

class TestItemSystem : public engine::Behaviour {
public:
    void ShowAllItems();
    void ClearAllItems();
};
