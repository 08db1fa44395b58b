// The sample canvas drawn in a real window: each widget's colour shows where the layout puts it.
// Needs a display (the suite runs under Xvfb); skipped without one.
#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

struct Region {
    const char* what;
    int x0, y0, x1, y1;  // pixels, origin bottom left, inclusive
    float r, g, b;
};

// The demo canvas at 1280x720 (reference size, so one unit is one pixel), inset from the edges.
const Region kRegions[] = {
    {"Play button, left of its label", 45, 585, 110, 675, 0.85f, 0.15f, 0.15f},
    {"Play button, right of its label", 235, 585, 295, 675, 0.85f, 0.15f, 0.15f},
    {"Shop button, left of its label", 985, 585, 1050, 675, 0.15f, 0.75f, 0.2f},
    {"slider fill (three quarters)", 345, 345, 785, 375, 0.1f, 0.3f, 0.95f},
    {"slider track beyond the fill", 795, 345, 935, 375, 0.3f, 0.3f, 0.3f},
    {"radial fill, filled left half", 55, 55, 145, 245, 1.f, 0.85f, 0.f},
    {"radial fill, empty right half", 155, 55, 245, 245, 0.f, 0.f, 0.f},
    {"horizontal fill, filled quarter", 835, 125, 925, 175, 0.9f, 0.1f, 0.8f},
    {"horizontal fill, empty rest", 940, 125, 1225, 175, 0.f, 0.f, 0.f},
    {"background between the buttons", 400, 560, 880, 700, 0.f, 0.f, 0.f},
};

class UiScreenshotTest : public ::testing::Test {
protected:
    static const uint8_t* Pixel(const Bitmap& img, int x, int y) { return img.At(x, img.height - 1 - y); }
    static bool Near(const uint8_t* p, float r, float g, float b) {
        const float tol = 0.1f;
        return std::abs(p[0] / 255.f - r) < tol && std::abs(p[1] / 255.f - g) < tol && std::abs(p[2] / 255.f - b) < tol;
    }
    static int WhitePixels(const Bitmap& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Near(Pixel(img, x, y), 1.f, 1.f, 1.f)) ++n;
        return n;
    }
};

TEST_F(UiScreenshotTest, SampleCanvasShowsEachWidgetWhereTheLayoutPutsIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Named for this process: runs of the suite from other build trees share the folder.
    const std::string out = ::testing::TempDir() + "ui_demo_screenshot_" + std::to_string(getpid()) + ".png";
    std::remove(out.c_str());
    // Leaks inside the window system's libraries are not ours (the suite's suppressions).
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='") +
                            HEROCITY_SOURCE_DIR + "/tests/lsan.supp' '" + HEROCITY_EXE +
                            "' --scene UiDemo --frames 10 --size 1280x720 --screenshot '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto img = Bitmap::Load(out);
    std::remove(out.c_str());
    ASSERT_TRUE(img.has_value());
    ASSERT_EQ(img->width, 1280);
    ASSERT_EQ(img->height, 720);

    for (const Region& r : kRegions) {
        int wrong = 0;
        for (int y = r.y0; y <= r.y1; y += 5)
            for (int x = r.x0; x <= r.x1; x += 5)
                if (!Near(Pixel(*img, x, y), r.r, r.g, r.b)) ++wrong;
        EXPECT_EQ(wrong, 0) << r.what;
    }
    // Texts: white glyphs inside the title's box and on the buttons, none beside them.
    EXPECT_GT(WhitePixels(*img, 340, 430, 940, 510), 300);
    EXPECT_GT(WhitePixels(*img, 120, 600, 220, 660), 100);
    EXPECT_EQ(WhitePixels(*img, 340, 520, 940, 560), 0);
}

}  // namespace
