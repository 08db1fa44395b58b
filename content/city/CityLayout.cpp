/*
 * Turns a ground position into a sector id by measuring it from the grid's low corner in sector
 * widths.
 */
#include "content/city/CityLayout.h"

#include <cmath>

namespace content::city {

int SectorOf(engine::Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    const float fx = (p.x + kCityHalfSize) / kSectorSize;
    const float fz = (p.y + kCityHalfSize) / kSectorSize;
    // Checked before the casts, which truncate toward zero and would put -0.5 into column 0.
    if (fx < 0.f || fz < 0.f) return -1;
    const int col = static_cast<int>(fx);
    const int row = static_cast<int>(fz);
    if (col >= kSectorLines || row >= kSectorLines) return -1;
    return col + row * kSectorLines;
}

}  // namespace content::city
