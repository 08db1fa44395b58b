#pragma once
// Clipping of a subtree to a rectangle: children draw only inside it and catch pointers only
// there. Mask uses its object's graphic (optionally hidden); RectMask2D its rectangle.
#include "engine/scene/Behaviour.h"

namespace engine {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {};

}  // namespace engine
