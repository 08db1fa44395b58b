#pragma once
// The mini-map's picture of the city, drawn from the city's layout: streets, sidewalks, blocks,
// parks and water, seen from above with north (+z) up once laid on the map's turned plane.
#include <memory>

namespace engine {
class Texture;
}
namespace content::city {
struct CityLayout;
}

namespace content::shell {

std::shared_ptr<engine::Texture> DrawCityMap(const city::CityLayout& layout, int size);
// A soft white disc for map icons.
std::shared_ptr<engine::Texture> DiscTexture();
// A white wedge pointing up (+y of the picture) for arrows.
std::shared_ptr<engine::Texture> ArrowTexture();

}  // namespace content::shell
