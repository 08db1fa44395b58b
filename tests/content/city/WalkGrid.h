#pragma once
// The city seen from street level on a grid of 1-unit cells: the walkable height of each cell and
// what covers it, as a walker on foot meets it.
#include "content/city/CityLayout.h"

#include <cstdint>
#include <vector>

namespace city_test {

struct WalkCell {
    float height = 0.f;
    bool solid = false;    // some ground under the cell
    bool blocked = false;  // a building, wall or kiosk stands on it
    bool water = false;    // open water
    bool street = false;
    bool sidewalk = false;
};

class WalkGrid {
public:
    explicit WalkGrid(const content::city::CityLayout& city);

    int Size() const { return size_; }
    const WalkCell& At(int cx, int cz) const { return cells_[static_cast<size_t>(cz * size_ + cx)]; }
    // Cell of a world position (clamped to the grid).
    void CellOf(engine::Vec2 p, int& cx, int& cz) const;
    bool Walkable(const WalkCell& c) const { return c.solid && !c.blocked && !c.water; }

    // Component label of every cell, walking to the four neighbours without a step above maxStep;
    // -1 for cells one cannot stand on.
    std::vector<int> Components(float maxStep) const;

private:
    WalkCell& Cell(int cx, int cz) { return cells_[static_cast<size_t>(cz * size_ + cx)]; }
    template <typename Fn>
    void ForCells(const content::city::Rect& bounds, Fn fn);

    float origin_ = 0.f;
    int size_ = 0;
    std::vector<WalkCell> cells_;
};

}  // namespace city_test
