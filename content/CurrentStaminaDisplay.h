#pragma once
// Shows the stamina of the player body initialised last on a bar and a text, and binds itself to
// each new body's stamina (a scene reload or a model switch brings a new one).
#include "engine/scene/Object.h"
#include "player/CharacterStatDisplay.h"

namespace Game::Character {
class StatBar;
class StatText;
}  // namespace Game::Character

namespace content {

class CurrentStaminaDisplay : public Game::Character::CharacterStatDisplay {
public:
    engine::Weak<Game::Character::StatBar> bar;
    engine::Weak<Game::Character::StatText> text;

    void Update() override;
    void UpdateDisplayValue() override;
    void OnChanged(float amount) override;
};

}  // namespace content
