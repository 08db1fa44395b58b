#pragma once
// The HUD's level bar: the player's level and the experience gathered toward the next one.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content {

class LevelBar : public engine::Behaviour {
public:
    engine::Weak<engine::Text> levelText;
    engine::Weak<engine::Image> experienceFill;

    void Start() override;
    void Refresh();
};

}  // namespace content
