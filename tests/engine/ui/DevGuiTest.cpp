// Development panels never run without a window.
#include "engine/scene/World.h"
#include "engine/ui/DevGui.h"

#include <gtest/gtest.h>

using namespace engine;

// Registers a panel that counts its calls, runs three frames without a window and expects the
// count to stay zero and the interface inactive.
TEST(DevGuiTest, HeadlessFramesRunNoPanels) {
    World::Reset();
    int calls = 0;
    const DevGui::PanelId id = DevGui::AddPanel([&] { ++calls; });
    for (int i = 0; i < 3; ++i) World::Get().Frame(1.0 / 60);
    EXPECT_FALSE(DevGui::Active());
    EXPECT_EQ(calls, 0);
    DevGui::RemovePanel(id);
    World::Reset();
}
