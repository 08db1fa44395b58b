#pragma once
// The sector of a streamed city object (street props, trees, parking places, metro entrances), so
// the sector streaming can switch it with its sector without asking the physics where it stands.
#include "engine/scene/Component.h"

namespace content::city {

class CitySector : public engine::Component {
public:
    explicit CitySector(int sector) : sector(sector) {}
    int sector = -1;
};

}  // namespace content::city
