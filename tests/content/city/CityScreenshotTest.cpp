// A real window under Xvfb: the street-level view of the city shows road below, buildings at the
// sides and sky above.
#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct Rgb {
    float r, g, b;
    float spread;  // standard deviation of the brightness
};

// Mean colour of a box of the image given in fractions of its size, from the top-left.
Rgb Mean(const engine::Bitmap& img, float x0, float y0, float x1, float y1) {
    double r = 0, g = 0, b = 0, l2 = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const uint8_t* p = img.At(x, y);
            r += p[0], g += p[1], b += p[2];
            const double l = (p[0] + p[1] + p[2]) / (3.0 * 255.0);
            l2 += l * l;
            ++n;
        }
    const double l = (r + g + b) / (3.0 * 255.0 * n);
    return {static_cast<float>(r / n / 255.0), static_cast<float>(g / n / 255.0),
            static_cast<float>(b / n / 255.0), static_cast<float>(std::sqrt(std::max(0.0, l2 / n - l * l)))};
}

bool IsSky(Rgb c) {
    return c.b > c.r + 0.08f && c.b > 0.45f;
}
bool IsRoad(Rgb c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi < 0.45f && hi - lo < 0.08f;
}

TEST(CityScreenshot, StreetLevelViewShowsRoadBuildingsAndSky) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("herocity_city_street-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(out);
    // The GL driver is unloaded before the leak check, so its leaks show as an unknown module that
    // no suppression can name; our own code's leaks are checked by the in-process scene tests.
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '") + HEROCITY_EXE +
                            "' --scene CityStreetView --frames 20 --screenshot '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto img = engine::Bitmap::Load(out.string());
    std::filesystem::remove(out);  // each run names its own file: leave none behind
    ASSERT_TRUE(img.has_value());
    // Sky at the top middle between the towers, road across the bottom middle, buildings left and
    // right.
    const Rgb sky = Mean(*img, 0.475f, 0.02f, 0.525f, 0.15f);
    const Rgb road = Mean(*img, 0.4f, 0.88f, 0.6f, 0.98f);
    const Rgb left = Mean(*img, 0.02f, 0.05f, 0.15f, 0.55f);
    const Rgb right = Mean(*img, 0.85f, 0.05f, 0.98f, 0.55f);
    EXPECT_TRUE(IsSky(sky)) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_TRUE(IsRoad(road) && road.spread < 0.03f)
        << road.r << " " << road.g << " " << road.b << " " << road.spread;
    // Facades: not sky, and striped by their windows where the road is plain.
    for (const Rgb& side : {left, right}) {
        EXPECT_FALSE(IsSky(side)) << side.r << " " << side.g << " " << side.b;
        EXPECT_GT(side.spread, 0.05f) << side.r << " " << side.g << " " << side.b << " " << side.spread;
    }
}

}  // namespace
