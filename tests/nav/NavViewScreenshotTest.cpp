// A real window under Xvfb: in development builds the walk scene shows the navigation mesh over
// the city, its inner edges cyan and its borders yellow.
#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

TEST(NavViewScreenshot, DevelopmentBuildsDrawTheMeshOverTheCity) {
#ifndef HEROCITY_DEV_BUILD
    GTEST_SKIP() << "the mesh view is placed in development builds only";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("herocity_nav_view-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(out);
    // The GL driver's leaks show as an unknown module no suppression can name (see the city test).
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '") + HEROCITY_EXE +
                            "' --scene NavWalk --frames 20 --screenshot '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto img = engine::Bitmap::Load(out.string());
    std::filesystem::remove(out);  // each run names its own file: leave none behind
    ASSERT_TRUE(img.has_value());
    int cyan = 0, yellow = 0;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const uint8_t* p = img->At(x, y);
            if (p[0] < 80 && p[1] > 170 && p[2] > 190) ++cyan;
            if (p[0] > 220 && p[1] > 200 && p[2] < 110) ++yellow;
        }
    EXPECT_GT(cyan, 500);
    EXPECT_GT(yellow, 500);
}

}  // namespace
