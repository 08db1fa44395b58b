#pragma once
// Markers on scene objects for the camera collision: IgnoreCollision lets the camera pass through
// the object while the active camera mode is one of NeededCameraMods (always when the list is
// empty); TransparentCollision makes it see-through: the camera fades it instead of stopping.
#include "camera/modes/ModeType.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Game::Character {

class IgnoreCollision : public engine::Component {
public:
    std::vector<Modes::Type> NeededCameraMods;

    // Whether the camera passes through while a mode of this kind is active.
    bool WorksFor(Modes::Type active) const;
};

class TransparentCollision : public engine::Component {
public:
    // The object's renderers are kept out of merged static batches, so they can fade alone.
    void Awake() override;
};

}  // namespace Game::Character
