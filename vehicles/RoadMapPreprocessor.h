#pragma once
// The road tools' preparation of a graph before it is saved as a road map text: every link made
// two-way, and links longer than the longest one the traffic expects split into evenly spaced
// points.
#include "vehicles/RoadMap.h"

namespace Game::Traffic {

class RoadMapPreprocessor {
public:
    // Links to nothing and to the point itself are dropped; a one-way link A->B gains B->A with
    // the same spacer. Returns the number of links added.
    static int CureNodes(RoadMap& map);
    // Splits every segment longer than maxDistance into trunc(d / maxDistance) new points spaced
    // d / (n + 1), both directions with the averaged spacer. New points go to the end of the
    // authored list. Returns the number of points added.
    static int SplitLongLinks(RoadMap& map, float maxDistance = 50.f);
};

}  // namespace Game::Traffic
