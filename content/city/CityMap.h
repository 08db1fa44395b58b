#pragma once
// Placed on the city's root object: the layout it was built from, for the systems that read the
// streets (traffic and pedestrians, respawn places, the mini-map).
#include "content/city/CityLayout.h"
#include "engine/scene/Component.h"

#include <memory>

namespace content::city {

class CityMap : public engine::Component {
public:
    explicit CityMap(std::shared_ptr<const CityLayout> layout) : layout_(std::move(layout)) {}
    const CityLayout& Layout() const { return *layout_; }

private:
    std::shared_ptr<const CityLayout> layout_;
};

}  // namespace content::city
