/*
 * Converts a city graph, whose links name their targets by index, into a road map whose links hold
 * the points themselves, then has the preprocessor rework that map in place before it is written
 * as text.
 */
#include "content/traffic/CityRoadMaps.h"

#include "vehicles/RoadMapPreprocessor.h"
#include "vehicles/RoadMapText.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>

namespace content::traffic {

namespace {

// Cars slow down to this near a crossing, so they turn inside their own lanes.
constexpr float kCrossingSpeedLimit = 20.f;

}  // namespace

Game::Traffic::RoadMap ToRoadMap(const city::RoadGraph& graph) {
    Game::Traffic::RoadMap map;
    for (const city::RoadPoint& p : graph.points) {
        Game::Traffic::RoadPoint* rp = map.Add();
        rp->Point = p.point;
        rp->LineCount = p.lineCount;
        // Three or more links make a crossing: a limit of 50 drops to 20 there, while 15 stays 15.
        rp->SpeedLimit = p.links.size() >= 3 ? std::min(p.speedLimit, kCrossingSpeedLimit) : p.speedLimit;
    }
    // Links come in a second pass because a target may stand later in the list than its source.
    // Targets outside 0 to n - 1 are dropped.
    const int n = static_cast<int>(graph.points.size());
    for (int i = 0; i < n; ++i)
        for (const city::RoadLink& l : graph.points[i].links)
            if (l.target >= 0 && l.target < n)
                map.points[i]->RoadLinks.push_back({map.points[l.target], l.spacerLineWidth});
    return map;
}

std::string CityRoadMapText(const city::RoadGraph& graph) {
    Game::Traffic::RoadMap map = ToRoadMap(graph);
    Game::Traffic::RoadMapPreprocessor::CureNodes(map);
    Game::Traffic::RoadMapPreprocessor::SplitLongLinks(map, Game::Traffic::TrafficManager::NodesMaxDistance);
    return Game::Traffic::RoadMapText::Write(map);
}

}  // namespace content::traffic
