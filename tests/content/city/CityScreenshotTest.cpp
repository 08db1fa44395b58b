// A real window under Xvfb: the street-level view of the city shows road below, buildings at the
// sides and sky above.
#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Rgb {
    float r, g, b;
};

// Mean colour of a box of the image given in fractions of its size, from the top-left.
Rgb Mean(const engine::Bitmap& img, float x0, float y0, float x1, float y1) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const uint8_t* p = img.At(x, y);
            r += p[0], g += p[1], b += p[2];
            ++n;
        }
    return {static_cast<float>(r / n / 255.0), static_cast<float>(g / n / 255.0), static_cast<float>(b / n / 255.0)};
}

bool IsSky(Rgb c) { return c.b > c.r + 0.08f && c.b > 0.45f; }
bool IsRoad(Rgb c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi < 0.45f && hi - lo < 0.08f;
}

TEST(CityScreenshot, StreetLevelViewShowsRoadBuildingsAndSky) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "herocity_city_street.png";
    std::filesystem::remove(out);
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 '") + HEROCITY_EXE +
                            "' --scene CityStreetView --frames 20 --screenshot '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto img = engine::Bitmap::Load(out.string());
    ASSERT_TRUE(img.has_value());
    // Sky across the top middle, road across the bottom middle, buildings left and right.
    const Rgb sky = Mean(*img, 0.4f, 0.02f, 0.6f, 0.12f);
    const Rgb road = Mean(*img, 0.4f, 0.88f, 0.6f, 0.98f);
    const Rgb left = Mean(*img, 0.02f, 0.35f, 0.12f, 0.55f);
    const Rgb right = Mean(*img, 0.88f, 0.35f, 0.98f, 0.55f);
    EXPECT_TRUE(IsSky(sky)) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_TRUE(IsRoad(road)) << road.r << " " << road.g << " " << road.b;
    for (const Rgb& side : {left, right}) {
        EXPECT_FALSE(IsSky(side)) << side.r << " " << side.g << " " << side.b;
        EXPECT_FALSE(IsRoad(side) && side.r < 0.2f) << side.r << " " << side.g << " " << side.b;
    }
}

}  // namespace
