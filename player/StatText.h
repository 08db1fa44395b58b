#pragma once
// A stat shown as its whole number.
#include "engine/scene/Object.h"
#include "player/CharacterStatDisplay.h"

namespace engine {
class Text;
}

namespace Game::Character {

class StatText : public CharacterStatDisplay {
public:
    void Awake() override;
    void UpdateDisplayValue() override;
    void OnChanged(float) override {}

    engine::Text* Label() const { return text_.Get(); }

private:
    engine::Weak<engine::Text> text_;
};

}  // namespace Game::Character
