// The game scene's full-screen panels cover every other HUD canvas: pause, weapon choice and the
// achievements draw after all the game's canvases, and only the yes/no dialog comes over them.
#include "content/Registration.h"
#include "content/Scenes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/anim/Animator.h"
#include "hud/AchievmentPanel.h"
#include "hud/ChooseWeaponPanel.h"
#include "hud/UIGame.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PanelOrderTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        content::RegisterAll();
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
};

const engine::Canvas* RootCanvasOf(const engine::GameObject& go) {
    const engine::Canvas* root = nullptr;
    for (const engine::Transform* t = &go.transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) root = c;
    return root;
}

TEST_F(PanelOrderTest, TheFullScreenPanelsDrawOverEveryCanvasButTheDialog) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(1.0 / 60);
    Game::UI::UIGame* hud = Game::UI::UIGame::Instance();
    ASSERT_NE(hud, nullptr);
    hud->OpenPausePanel();
    engine::World::Get().Frame(1.0 / 60);

    engine::World& world = engine::World::Get();
    const engine::Component* panels[] = {hud->PausePanel.Get(),
                                         world.FindObjectOfType<Game::UI::ChooseWeaponPanel>(true),
                                         world.FindObjectOfType<Game::GameAchievements::AchievmentPanel>(true)};
    std::vector<std::string> above;  // root canvases drawn after the panels' canvas
    const engine::Canvas* panelsCanvas = nullptr;
    for (const engine::Component* panel : panels) {
        ASSERT_NE(panel, nullptr);
        const engine::Canvas* c = RootCanvasOf(panel->gameObject());
        ASSERT_NE(c, nullptr) << panel->gameObject().Name();
        if (!panelsCanvas) panelsCanvas = c;
        EXPECT_EQ(c, panelsCanvas) << panel->gameObject().Name() << " is on a canvas of its own";
    }
    bool after = false;
    for (const engine::Canvas* c : engine::Canvas::RootCanvasesInDrawOrder()) {
        if (after) above.push_back(c->gameObject().Name());
        if (c == panelsCanvas) after = true;
    }
    EXPECT_TRUE(after) << "the panels' canvas is not drawn";
    EXPECT_EQ(above, std::vector<std::string>{"YesNoDialog"});
}

}  // namespace
