#pragma once
// A spawn point whose template can be replaced at run time (the player's garage vehicle).
#include "core/ObjectRespawner.h"

class ControlableObjectRespawner : public ObjectRespawner {
public:
    // Type -1 keeps the current kind. With returnCurrent, the live object goes back at once and
    // the new template spawns now; else the live object stays and only the next spawn changes.
    void SetNewObject(engine::GameObject* prefab, int type, bool returnCurrent);
    engine::GameObject* GetControlledObject() const { return ControlledObject(); }
};
