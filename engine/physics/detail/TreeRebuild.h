#pragma once
// Internal: a top-down rebuild of a broadphase tree by surface area. The library inserts leaves
// one at a time by the distance of their centres and rebalances by volume, which flat objects
// (road and pavement slabs, a whole city of them) defeat: its tree for the city ran twice as
// deep as needed with wide overlaps, so that every ray and every bounds search walked hundreds
// of nodes. Leaves stay where they are (the proxies point at them); only inner nodes are new.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine::detail {

void RebuildTree(btDbvt& tree);

}  // namespace engine::detail
