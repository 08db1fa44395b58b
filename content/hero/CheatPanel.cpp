/*
 * Builds a column of buttons on its own canvas and binds each one to a method of a newly created
 * CheatManager through a table of captions and member pointers.
 */
#include "content/hero/CheatPanel.h"

#include "content/UiWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/CheatManager.h"

#include <functional>
#include <utility>
#include <vector>

namespace content::hero {

void PlaceCheatPanel() {
    using Game::Character::Cheats::CheatManager;
    engine::Canvas* canvas = ui::CreateCanvas("CheatHud", 40);
    auto* root = &engine::RectTransform::Of(canvas->gameObject());
    // Eight rows of 34 plus a margin of 8 give a height of 280; adding a button to the table means
    // raising the 8 here as well.
    engine::RectTransform* panel =
        ui::Box("CheatPanel", root, {1.f, 0.5f}, {-8, 0}, {150, 8 * 34 + 8}, {0.05f, 0.06f, 0.09f, 0.7f});

    auto* go = engine::GameObject::Create("CheatManager");
    // Kept inactive until the panel is assigned, so the manager does not come alive without it.
    go->SetActive(false);
    auto* cheats = go->AddComponent<CheatManager>();
    cheats->cheatPanel = &panel->gameObject();
    const std::vector<std::pair<const char*, void (CheatManager::*)()>> buttons = {
        {"+ Experience", &CheatManager::AddExperience}, {"+ Health", &CheatManager::AddHealth},
        {"Stamina", &CheatManager::ResetStamina},       {"+ Money", &CheatManager::AddMoney},
        {"+ Gems", &CheatManager::AddGems},             {"Weapon", &CheatManager::GetWeapon},
        {"Finish task", &CheatManager::CompleteTask},   {"Teleport", &CheatManager::Teleport},
    };
    float y = -8;
    for (const auto& [caption, action] : buttons) {
        engine::Button* b = ui::LabelledButton(caption, panel, {0.5f, 1.f}, {0, y}, {136, 30}, {0.2f, 0.45f, 0.85f, 1.f},
                                               caption);
        // The listener holds a weak reference, so a click after the manager is destroyed does
        // nothing.
        engine::Weak<CheatManager> target = cheats;
        b->onClick.AddListener([target, action = action] {
            if (CheatManager* c = target.Get()) (c->*action)();
        });
        y -= 34;
    }
    go->SetActive(true);
}

}  // namespace content::hero
