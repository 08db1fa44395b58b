#pragma once
// One button of the level screen: the level's number, the stars won there, locked while the level
// is not yet available.
#include "core/LevelsProfile.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

class LevelButtonController : public engine::Behaviour {
public:
    std::vector<engine::Weak<engine::GameObject>> Stars;
    engine::Weak<engine::Text> LevelText;
    engine::Weak<engine::Button> Button;

    void Init(std::function<void(int)> levelSelected, const core::LevelInfo& info, int level);
    // Bound to the button.
    void SelectLevel();
    int Level() const { return level_; }
    const core::LevelInfo& Info() const { return levelInfo_; }

private:
    std::function<void(int)> levelSelected_;
    int level_ = 0;
    core::LevelInfo levelInfo_;
};
