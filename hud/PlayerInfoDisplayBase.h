#pragma once
// Read-outs of the player's progress values: each follows changes of its value.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/PlayerInfoType.h"

#include <string>

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Game::UI {

class PlayerInfoDisplayBase : public engine::Behaviour {
public:
    int InfoValue = 0;

    virtual Game::Character::PlayerInfoType GetInfoType() const = 0;
    virtual void Display() = 0;
    void Awake() override;
};

// The value after a fixed text ("$ 1200").
class PlayerIntInfoDisplay : public PlayerInfoDisplayBase {
public:
    Game::Character::PlayerInfoType InfoType = Game::Character::PlayerInfoType::Money;
    engine::Weak<engine::Text> TextLink;
    std::string BeforeText;

    Game::Character::PlayerInfoType GetInfoType() const override { return InfoType; }
    void Display() override;
};

// Experience against the need of the next level: "150/400" and a bar.
class PlayerExperienceDisplay : public PlayerInfoDisplayBase {
public:
    engine::Weak<engine::Slider> SliderLink;
    engine::Weak<engine::Text> TextLink;

    Game::Character::PlayerInfoType GetInfoType() const override {
        return Game::Character::PlayerInfoType::Experience;
    }
    void Display() override;
    // The need of the next level as shown.
    static std::string ExperienceText(int value, int need);
};

// Shown exactly while upgrade points are left to spend.
class LevelUpedButton : public engine::Behaviour {
public:
    void Awake() override;

private:
    void Refresh(int points);
};

}  // namespace Game::UI
