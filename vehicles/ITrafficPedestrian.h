#pragma once
// What the traffic asks of a pedestrian behaviour it starts on a sidewalk lane: walk the lane from
// `from` to `to`, then on along the sidewalk graph. Implemented by the NPCs' pedestrian behaviour.
namespace Game::Traffic {

struct RoadPoint;

class ITrafficPedestrian {
public:
    virtual ~ITrafficPedestrian() = default;
    virtual void InitPedestrianPath(const RoadPoint* from, const RoadPoint* to, int line) = 0;
};

}  // namespace Game::Traffic
