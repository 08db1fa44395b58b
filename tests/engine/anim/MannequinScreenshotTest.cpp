// A real window under Xvfb: the demonstration scene's camera follows the walking hero and keeps
// its chest at the centre of the picture, so the hero's shirt colour is there and its trousers
// below.
#include "content/Mannequin.h"
#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Share of the pixels in a box (fractions of the image from the top-left) that are near `want`
// in hue: its strongest channel leads the others by a margin.
float ShareLike(const engine::Bitmap& img, const engine::Color& want, float x0, float y0, float x1,
                float y1) {
    auto lead = [](float a, float b, float c) { return a - std::max(b, c); };
    const int channel = want.r >= want.g && want.r >= want.b ? 0 : (want.g >= want.b ? 1 : 2);
    int hits = 0, n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const uint8_t* p = img.At(x, y);
            float c[3] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
            float l = lead(c[channel], c[(channel + 1) % 3], c[(channel + 2) % 3]);
            hits += l > 0.15f ? 1 : 0;
            ++n;
        }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.f;
}

TEST(MannequinScreenshot, TheCameraShowsTheWalkingHeroInItsColours) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("herocity_anim_demo-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(out);
    // The windowed run's leak report is switched off: a display library unloaded at exit leaves
    // allocations of an unnamed module that no suppression can match. The headless runs check
    // our own code for leaks.
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '") + HEROCITY_EXE +
                            "' --scene AnimDemo --frames 40 --screenshot '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto img = engine::Bitmap::Load(out.string());
    std::filesystem::remove(out);  // each run names its own file: leave none behind
    ASSERT_TRUE(img.has_value());
    const auto hero = content::HeroColors();
    // The shirt fills the middle; the trousers are below it; the corners show the world around.
    EXPECT_GT(ShareLike(*img, hero.shirt, 0.46f, 0.44f, 0.54f, 0.52f), 0.6f);
    EXPECT_GT(ShareLike(*img, hero.trousers, 0.4f, 0.55f, 0.6f, 0.8f), 0.1f);
    EXPECT_LT(ShareLike(*img, hero.shirt, 0.f, 0.f, 0.15f, 0.15f), 0.05f);
}

}  // namespace
