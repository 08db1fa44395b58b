#pragma once
// A traffic light at a crossing; the sector streaming switches it with its sector.
#include "engine/scene/Behaviour.h"

namespace Game::Traffic {

class TrafficLight : public engine::Behaviour {};

}  // namespace Game::Traffic
