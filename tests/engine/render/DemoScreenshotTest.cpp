// Runs the game in a window on the demonstration scene and checks that its screenshot shows the
// lit boxes, the ground and the sky where the scene's camera puts them.
#include "content/Registration.h"
#include "content/RenderDemoScene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

// The average colour of a 7x7 patch around a point given bottom-left, y up.
Rgb Patch(const Bitmap& img, Vec2 p) {
    int cx = static_cast<int>(p.x), cy = img.height - 1 - static_cast<int>(p.y);
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const uint8_t* px = img.At(x, y);
            r += px[0];
            g += px[1];
            b += px[2];
            ++n;
        }
    return n ? Rgb{r / n, g / n, b / n} : Rgb{0, 0, 0};
}

}  // namespace

TEST(DemoScreenshot, ShowsBoxesGroundAndSkyWhereTheCameraPutsThem) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("herocity-demo-shot-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "out.png").string();
    // A real window; the graphics driver's own leaks are suppressed as in every test.
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 LSAN_OPTIONS=suppressions='") +
                            HEROCITY_SOURCE_DIR + "/tests/lsan.supp' '" + HEROCITY_EXE + "' --scene " +
                            content::kRenderDemoScene + " --frames 60 --size 1280x720 --screenshot '" + png +
                            "' --data-dir '" + (dir / "data").string() + "' > '" +
                            (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "log.txt");
    auto shot = Bitmap::Load(png);
    std::filesystem::remove_all(dir);  // each run names its own folder: leave none behind
    ASSERT_TRUE(shot);
    ASSERT_GT(shot->width, 0);

    // The same scene, built here without a window, tells where things are on screen.
    World::Reset();
    content::RegisterAll();
    Screen::SetSize(shot->width, shot->height);
    ASSERT_TRUE(SceneManager::LoadScene(content::kRenderDemoScene));
    World::Get().Frame(1.0 / 60);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto at = [&](Vec3 world) { return Vec2(cam->WorldToScreenPoint(world)); };

    const Rgb red = Patch(*shot, at({0, 1, -1}));  // front face of the red box
    const Rgb blue = Patch(*shot, at({-4.5f, 1, 1}));
    const Rgb yellow = Patch(*shot, at({4.5f, 1, 1}));
    const Rgb ground = Patch(*shot, at({0, 0, -9}));
    const Rgb sky = Patch(*shot, Vec2(cam->ViewportToScreenPoint({0.5f, 0.93f, 0})));
    EXPECT_TRUE(red.r > 120 && red.r > 2 * red.g && red.r > 2 * red.b)
        << red.r << "," << red.g << "," << red.b;
    EXPECT_TRUE(blue.b > 120 && blue.b > blue.r + 40 && blue.b > blue.g + 40)
        << blue.r << "," << blue.g << "," << blue.b;
    EXPECT_TRUE(yellow.r > 120 && yellow.g > 100 && yellow.b < yellow.g / 2)
        << yellow.r << "," << yellow.g << "," << yellow.b;
    EXPECT_TRUE(ground.g > ground.r + 20 && ground.g > ground.b + 20)
        << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_TRUE(sky.b > 150 && sky.b > sky.r + 30) << sky.r << "," << sky.g << "," << sky.b;
    // The map camera looks straight down on the red box: its texture's centre is red.
    const Rgb map = Patch(*shot, {static_cast<float>(shot->width) - 270 + 128, 14 + 128});
    EXPECT_TRUE(map.r > 120 && map.r > 2 * map.g && map.r > 2 * map.b)
        << map.r << "," << map.g << "," << map.b;
    // Lit: the box faces differ in brightness between the sunny top and the front.
    const Rgb top = Patch(*shot, at({0, 2, 0}));
    EXPECT_NE(top.r, red.r);
    World::Reset();
}
