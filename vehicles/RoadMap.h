#pragma once
// One graph as read from a road map text or built by the tools: it owns its points; `points` is
// the authored list (the text's root array), in order.
#include "vehicles/RoadPoint.h"

#include <memory>
#include <vector>

namespace Game::Traffic {

class RoadMap {
public:
    RoadMap() = default;
    RoadMap(RoadMap&&) = default;
    RoadMap& operator=(RoadMap&&) = default;

    // A new point owned by the map, not yet in the authored list.
    RoadPoint* NewPoint() {
        owned_.push_back(std::make_unique<RoadPoint>());
        return owned_.back().get();
    }
    // A new point appended to the authored list.
    RoadPoint* Add() {
        RoadPoint* p = NewPoint();
        points.push_back(p);
        return p;
    }
    size_t OwnedCount() const { return owned_.size(); }
    size_t LinkCount() const {
        size_t n = 0;
        for (const auto& p : owned_) n += p->RoadLinks.size();
        return n;
    }

    std::vector<RoadPoint*> points;

private:
    std::vector<std::unique_ptr<RoadPoint>> owned_;
};

}  // namespace Game::Traffic
