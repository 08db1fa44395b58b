#pragma once
// A stat bar in the world (above a character), facing the camera; shown only while the stat is
// neither empty nor full: "57/100".
#include "engine/scene/Object.h"
#include "player/CharacterStatDisplay.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Transform;
}  // namespace engine

class WorldStatBar : public Game::Character::CharacterStatDisplay {
public:
    static constexpr const char* ofHundredString = "/100";

    engine::Weak<engine::GameObject> CamTrf;
    engine::Weak<engine::GameObject> SpriteFrontTrf;
    engine::Weak<engine::Text> TextMesh;
    float percentage = 0.f;

    void Awake() override;
    void UpdateDisplayValue() override;
    void OnChanged(float) override { UpdateDisplayValue(); }
    bool Shown() const { return isSetActive_; }

private:
    void SetChildren(bool active);
    bool isSetActive_ = true;
};
