#pragma once
// A node of the road or sidewalk graph: a position with lanes per direction and a speed limit,
// and its outgoing links. Points are shared by identity: every link that leads to a point holds
// the same record.
#include "engine/math/Types.h"

#include <cfloat>
#include <vector>

namespace Game::Traffic {

struct RoadPoint;

struct RoadLink {
    RoadPoint* Link = nullptr;
    // From the middle line of the street to the inner edge of this side's first lane.
    float SpacerLineWidth = 0.f;
};

struct RoadPoint {
    engine::Vec3 Point{0.f};
    // Outgoing, in authoring order (the route choice depends on it).
    std::vector<RoadLink> RoadLinks;
    int LineCount = 0;
    // km/h; the largest finite float means no limit.
    float SpeedLimit = FLT_MAX;

    // Spacer of the first link to `toNode`, 0 when there is none.
    float GetSpaceLineWidthToNode(const RoadPoint* toNode) const {
        for (const RoadLink& l : RoadLinks)
            if (l.Link == toNode) return l.SpacerLineWidth;
        return 0.f;
    }
    bool HasNoLimit() const { return SpeedLimit >= FLT_MAX; }
};

}  // namespace Game::Traffic
