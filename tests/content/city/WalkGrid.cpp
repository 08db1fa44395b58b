/*
 * Paints a city layout onto square 1-unit cells and labels the regions a walker can cross. Slabs
 * go first because they set the ground heights that the water and wall passes compare against; the
 * later passes only set flags. Components then flood-fills over the finished cells.
 */
#include "WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace city_test {

using namespace content::city;
using engine::Vec2;

WalkGrid::WalkGrid(const CityLayout& city) {
    origin_ = city.bounds.minX;
    // One origin and one size serve both axes, so the city bounds must be square and start at the
    // same value in x and z.
    size_ = static_cast<int>(std::lround(city.bounds.Width()));
    cells_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), WalkCell{});
    for (const Slab& s : city.slabs)
        ForCells(s.area.Bounds(), [&](int cx, int cz, Vec2 p) {
            if (!s.area.Contains(p)) return;
            WalkCell& c = Cell(cx, cz);
            // The first slab sets the height outright and later ones can only raise it. Taking the
            // maximum from the start would lift a bed at -3 to the default 0.
            c.height = c.solid ? std::max(c.height, s.top) : s.top;
            c.solid = true;
            if (s.surface == Surface::Sidewalk) c.sidewalk = true;
        });
    for (const WaterBody& w : city.water)
        ForCells(w.area, [&](int cx, int cz, Vec2 p) {
            WalkCell& c = Cell(cx, cz);
            // Ground at or above the surface, such as a bridge deck, stays dry.
            if (w.area.Contains(p) && c.height < w.surface) c.water = true;
        });
    for (const RoadSegment& r : city.roads)
        ForCells(r.strip.Bounds(), [&](int cx, int cz, Vec2 p) {
            if (r.strip.Contains(p)) Cell(cx, cz).street = true;
        });
    for (const Junction& j : city.junctions)
        ForCells(j.area, [&](int cx, int cz, Vec2 p) {
            if (j.area.Contains(p)) Cell(cx, cz).street = true;
        });
    for (const Wall& w : city.walls)
        ForCells(w.area.Bounds(), [&](int cx, int cz, Vec2 p) {
            WalkCell& c = Cell(cx, cz);
            // A wall counts only if it rises more than 0.5 above the ground: on ground at 0.15, a
            // top of 0.6 does not block.
            if (w.area.Contains(p) && w.top > c.height + 0.5f) c.blocked = true;
        });
    for (const Building& b : city.buildings)
        ForCells(b.footprint, [&](int cx, int cz, Vec2 p) {
            if (b.footprint.Contains(p)) Cell(cx, cz).blocked = true;
        });
    for (const MetroEntrance& m : city.metroEntrances)
        ForCells(m.footprint, [&](int cx, int cz, Vec2 p) {
            if (m.footprint.Contains(p)) Cell(cx, cz).blocked = true;
        });
}

template <typename Fn>
void WalkGrid::ForCells(const Rect& r, Fn fn) {
    // Visits the cells the rectangle touches, clipped to the grid, and passes each cell's centre;
    // callers test that centre against the exact shape. A rectangle wholly outside gives an empty
    // range.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.minX - origin_)));
    const int z0 = std::max(0, static_cast<int>(std::floor(r.minZ - origin_)));
    const int x1 = std::min(size_ - 1, static_cast<int>(std::floor(r.maxX - origin_)));
    const int z1 = std::min(size_ - 1, static_cast<int>(std::floor(r.maxZ - origin_)));
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx)
            fn(cx, cz, Vec2{origin_ + static_cast<float>(cx) + 0.5f, origin_ + static_cast<float>(cz) + 0.5f});
}

void WalkGrid::CellOf(Vec2 p, int& cx, int& cz) const {
    cx = std::clamp(static_cast<int>(std::floor(p.x - origin_)), 0, size_ - 1);
    cz = std::clamp(static_cast<int>(std::floor(p.y - origin_)), 0, size_ - 1);
}

std::vector<int> WalkGrid::Components(float maxStep) const {
    std::vector<int> label(cells_.size(), -1);
    int next = 0;
    std::deque<int> open;
    for (int start = 0; start < static_cast<int>(cells_.size()); ++start) {
        if (label[start] >= 0 || !Walkable(cells_[start])) continue;
        label[start] = next;
        open.push_back(start);
        while (!open.empty()) {
            const int i = open.front();
            open.pop_front();
            const int cx = i % size_, cz = i / size_;
            const int nx[4] = {cx - 1, cx + 1, cx, cx};
            const int nz[4] = {cz, cz, cz - 1, cz + 1};
            for (int k = 0; k < 4; ++k) {
                // Checked per axis before the index is formed; otherwise the left neighbour of
                // column 0 would wrap to the end of the previous row.
                if (nx[k] < 0 || nz[k] < 0 || nx[k] >= size_ || nz[k] >= size_) continue;
                const int j = nz[k] * size_ + nx[k];
                if (label[j] >= 0 || !Walkable(cells_[j])) continue;
                // The height difference is symmetric, so labels do not depend on the direction of
                // walking. A cell refused here stays unlabelled and may still be reached from
                // another neighbour.
                if (std::abs(cells_[j].height - cells_[i].height) > maxStep) continue;
                label[j] = next;
                open.push_back(j);
            }
        }
        ++next;
    }
    return label;
}

}  // namespace city_test
