#pragma once
// One row of the achievement lists: name, description and picture, the progress as a bar with
// "counter / target" when the achievement counts toward a target, and its done or not-done look.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class Achievement;
namespace engine {
class Image;
class Slider;
class Text;
struct Sprite;
}  // namespace engine

namespace Game::GameAchievements {

// What the menu's list knows of an achievement without a running game.
struct AchievmentInfo {
    std::string id = "NoNameAchievment";
    std::string description = "NoNameAchievment";
    std::shared_ptr<const engine::Sprite> icon;
    bool isDone = false;
    int32_t currentProgress = 0;
    int32_t targetValue = 0;
    // False while nothing is stored for it: only its name, description and icon show.
    bool showFullInfo = false;
};

class AchievementPanelItem : public engine::Behaviour {
public:
    engine::Weak<engine::Text> AchievName;
    engine::Weak<engine::Text> AchievDescription;
    engine::Weak<engine::Image> AchievIcon;
    engine::Weak<engine::Slider> StatusSlider;
    engine::Weak<engine::Text> StatusText;
    engine::Weak<engine::GameObject> DoneContrainer;
    engine::Weak<engine::GameObject> NotDoneContainer;

    // From a live achievement of the game scene.
    void Init(const Achievement& achievement);
    void InitInfo(const AchievmentInfo& info);

private:
    void ShowTitle(const std::string& name, const std::string& description,
                   const std::shared_ptr<const engine::Sprite>& icon);
    void ShowProgress(bool isDone, int32_t counter, int32_t target);
};

}  // namespace Game::GameAchievements
