/*
 * Paints the city as seen from above into a square RGBA texture, pixel by pixel on the CPU, and
 * makes two small white icon shapes the same way. DrawCityMap clears a Canvas and fills it layer
 * by layer from the layout, a later layer covering an earlier one, so the order of the loops
 * decides what shows. For each shape Canvas finds a pixel box, turns the pixel centres in it back
 * into world points and colours those the shape accepts. Done comes last, because it applies the
 * finished pixels to the texture.
 */
#include "content/shell/CityMapPicture.h"

#include "content/city/CityLayout.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace content::shell {

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Holds the world bounds and the pixels they map onto. The bounds need a width and depth above
// zero, since Range divides by both.
class Canvas {
public:
    Canvas(const city::Rect& bounds, int size) : bounds_(bounds), size_(size), texture_(std::make_shared<engine::Texture>(size, size)) {}

    // Pixel centre -> world (x, z): the plane is turned 180°, so the picture runs against the axes.
    engine::Vec2 World(int px, int py) const {
        // The half pixel samples the middle of the cell: at size 200 over x from -100 to 100,
        // column 0 stands for x = 99.5, not 100.
        const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(size_);
        const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(size_);
        return {bounds_.maxX - u * bounds_.Width(), bounds_.maxZ - v * bounds_.Depth()};
    }
    // The pixel box covering a world rectangle.
    void Range(const city::Rect& r, int& x0, int& x1, int& y0, int& y1) const {
        auto px = [&](float x) { return (bounds_.maxX - x) / bounds_.Width() * static_cast<float>(size_); };
        auto py = [&](float z) { return (bounds_.maxZ - z) / bounds_.Depth() * static_cast<float>(size_); };
        // The axes run backwards, so the rectangle's larger x gives the first column. With bounds
        // -100 to 100 and size 200, a rectangle from x 10 to 20 gives columns 80 to 90. Rounding
        // goes outward and both ends are included; the clamp keeps the loops inside the texture.
        x0 = std::clamp(static_cast<int>(std::floor(px(r.maxX))), 0, size_ - 1);
        x1 = std::clamp(static_cast<int>(std::ceil(px(r.minX))), 0, size_ - 1);
        y0 = std::clamp(static_cast<int>(std::floor(py(r.maxZ))), 0, size_ - 1);
        y1 = std::clamp(static_cast<int>(std::ceil(py(r.minZ))), 0, size_ - 1);
    }
    template <typename Inside>
    void Fill(const city::Rect& box, Rgba c, Inside inside) {
        int x0, x1, y0, y1;
        Range(box, x0, x1, y0, y1);
        auto& px = texture_->Pixels();
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (inside(World(x, y))) {
                    // Rows follow one another, four bytes a pixel: at size 200, x 3 and y 2 start
                    // at byte 1612.
                    const size_t i = (static_cast<size_t>(y) * size_ + x) * 4;
                    px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
                }
    }
    void Clear(Rgba c) {
        auto& px = texture_->Pixels();
        for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    }
    std::shared_ptr<engine::Texture> Done() {
        texture_->wrapMode = engine::TextureWrapMode::Clamp;
        texture_->name = "CityMap";
        texture_->Apply();
        return texture_;
    }

private:
    city::Rect bounds_;
    int size_;
    std::shared_ptr<engine::Texture> texture_;
};

}  // namespace

std::shared_ptr<engine::Texture> DrawCityMap(const city::CityLayout& layout, int size) {
    Canvas c(layout.bounds, size);
    c.Clear({58, 66, 60, 255});
    for (const auto& w : layout.water) c.Fill(w.area, {48, 96, 150, 255}, [](engine::Vec2) { return true; });
    for (const auto& s : layout.slabs) {
        // Slabs with another surface are passed over and keep whatever colour lies below.
        if (s.surface != city::Surface::Sidewalk && s.surface != city::Surface::Grass) continue;
        const Rgba col = s.surface == city::Surface::Grass ? Rgba{70, 110, 64, 255} : Rgba{150, 150, 146, 255};
        // The bounds only narrow the search; Contains decides for each pixel, so a slab that does
        // not fill its bounds keeps its own outline.
        c.Fill(s.area.Bounds(), col, [&](engine::Vec2 p) { return s.area.Contains(p); });
    }
    for (const auto& p : layout.parks) c.Fill(p.area, {76, 122, 68, 255}, [](engine::Vec2) { return true; });
    for (const auto& r : layout.roads) {
        const city::Strip strip = r.strip;
        const Rgba col = r.kind == city::RoadKind::Street ? Rgba{44, 46, 52, 255} : Rgba{36, 38, 44, 255};
        c.Fill(strip.Bounds(), col, [&](engine::Vec2 p) { return strip.Contains(p); });
    }
    // Painted after the roads, so a crossing takes one even street colour over the strips that
    // meet there.
    for (const auto& j : layout.junctions) c.Fill(j.area, {44, 46, 52, 255}, [](engine::Vec2) { return true; });
    for (const auto& b : layout.buildings) {
        // Taller buildings are lighter: height 50 gives 140, and from 150 upward the shade stays
        // at 200. The floor of 110 also keeps the subtractions below from wrapping under zero.
        const uint8_t shade = static_cast<uint8_t>(std::clamp(110.f + b.height * 0.6f, 110.f, 200.f));
        c.Fill(b.footprint, {shade, static_cast<uint8_t>(shade - 8), static_cast<uint8_t>(shade - 20), 255},
               [](engine::Vec2) { return true; });
    }
    return c.Done();
}

namespace {
std::shared_ptr<engine::Texture> Shape(const char* name, bool arrow) {
    constexpr int n = 32;
    auto t = std::make_shared<engine::Texture>(n, n);
    auto& px = t->Pixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = (x + 0.5f) / n * 2.f - 1.f, fy = (y + 0.5f) / n * 2.f - 1.f;
            // The wedge's half width shrinks from 0.85 at its base to nothing at fy 0.9. Both
            // shapes stay clear of the border, so clamped edges remain transparent.
            const bool inside = arrow ? (fy > -0.8f && fy < 0.9f && std::abs(fx) < (0.9f - fy) * 0.5f)
                                      : (fx * fx + fy * fy < 0.85f);
            const size_t i = (static_cast<size_t>(y) * n + x) * 4;
            // Transparent pixels are white too, so blending with a neighbour at the rim brings in
            // no dark fringe.
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = inside ? 255 : 0;
        }
    t->name = name;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    t->Apply();
    return t;
}
}  // namespace

std::shared_ptr<engine::Texture> DiscTexture() {
    // Built on the first call and then shared, so a change made to it by one user shows for the
    // others.
    static const auto t = Shape("MapDisc", false);
    return t;
}

std::shared_ptr<engine::Texture> ArrowTexture() {
    static const auto t = Shape("MapArrow", true);
    return t;
}

}  // namespace content::shell
