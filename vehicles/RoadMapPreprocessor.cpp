/*
 * Repairs and refines a road graph in place. CureNodes gives links a way back and removes empty or
 * self links; SplitLongLinks cuts long links into chains of shorter ones. Splitting looks at a
 * pair from whichever point comes first and can miss a link that runs one way, so it relies on
 * cured links. Both return how many items they added.
 */
#include "vehicles/RoadMapPreprocessor.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Game::Traffic {

namespace {

// The result points into the link vector, so it is invalid once a link is added to that point.
RoadLink* LinkTo(RoadPoint* from, const RoadPoint* to) {
    for (RoadLink& l : from->RoadLinks)
        if (l.Link == to) return &l;
    return nullptr;
}

// Every point reachable from the authored list, in first-met order.
std::vector<RoadPoint*> AllPoints(const RoadMap& map) {
    std::vector<RoadPoint*> out;
    std::unordered_set<RoadPoint*> seen;
    for (RoadPoint* p : map.points)
        if (p && seen.insert(p).second) out.push_back(p);
    // out grows during this loop, which is why it runs by index: newly found points are visited in
    // turn.
    for (size_t i = 0; i < out.size(); ++i)
        for (const RoadLink& l : out[i]->RoadLinks)
            if (l.Link && seen.insert(l.Link).second) out.push_back(l.Link);
    return out;
}

}  // namespace

int RoadMapPreprocessor::CureNodes(RoadMap& map) {
    int added = 0;
    for (RoadPoint* p : AllPoints(map)) {
        auto& links = p->RoadLinks;
        for (size_t i = 0; i < links.size(); ++i) {
            RoadPoint* t = links[i].Link;
            if (!t || t == p) continue;
            if (!LinkTo(t, p)) {
                // t differs from p here, so this push cannot move the links being walked.
                t->RoadLinks.push_back({p, links[i].SpacerLineWidth});
                ++added;
            }
        }
        // Erased after the walk, so the indices above stay valid; removals are not part of the
        // returned count.
        links.erase(std::remove_if(links.begin(), links.end(),
                                   [p](const RoadLink& l) { return !l.Link || l.Link == p; }),
                    links.end());
    }
    return added;
}

int RoadMapPreprocessor::SplitLongLinks(RoadMap& map, float maxDistance) {
    int added = 0;
    std::unordered_set<const RoadPoint*> used;
    for (RoadPoint* rp : AllPoints(map)) {
        if (!used.insert(rp).second) continue;
        for (size_t i = 0; i < rp->RoadLinks.size(); ++i) {
            RoadPoint* t = rp->RoadLinks[i].Link;
            // A used target was handled from its own side, is rp itself, or is a point inserted by
            // this run.
            if (!t || used.count(t)) continue;
            const engine::Vec3 delta = t->Point - rp->Point;
            const float d = glm::length(delta);
            if (!(d > maxDistance)) continue;
            // A length of 25 with a maximum of 10 gives 2 new points and three steps of about
            // 8.33.
            const int n = std::max(1, static_cast<int>(d / maxDistance));
            const float step = d / static_cast<float>(n + 1);
            const engine::Vec3 dir = delta / d;
            // Read before the links are rewritten, because afterwards the two ends no longer link
            // each other directly.
            const float spacer = (t->GetSpaceLineWidthToNode(rp) + rp->GetSpaceLineWidthToNode(t)) * 0.5f;
            RoadPoint* prev = rp;
            for (int k = 1; k <= n; ++k) {
                // Adding to the map does not disturb the outer loop, which walks a list collected
                // beforehand.
                RoadPoint* np = map.Add();
                np->Point = rp->Point + dir * (step * static_cast<float>(k));
                np->LineCount = rp->LineCount;
                np->SpeedLimit = FLT_MAX;
                np->RoadLinks.push_back({prev, spacer});
                used.insert(np);
                if (prev == rp) {
                    // Replaced in place, so the other links of rp keep their positions.
                    rp->RoadLinks[i] = {np, spacer};
                } else {
                    prev->RoadLinks.push_back({np, spacer});
                }
                prev = np;
                ++added;
            }
            // The far end now links back to the last inserted point; if it had no link to rp, none
            // is created.
            if (RoadLink* back = LinkTo(t, rp)) *back = {prev, spacer};
            prev->RoadLinks.push_back({t, spacer});
        }
    }
    return added;
}

}  // namespace Game::Traffic
