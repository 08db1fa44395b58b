#pragma once
// The flashing danger banner: while active its image fades between MinAlpha and MaxAlpha over
// Duration (game time). Instance: the first one created, else the first found in the scene.
#include "engine/scene/Object.h"
#include "missions/SceneRegistered.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Game::UI {

class DangerIndicator : public Game::GlobalComponent::SceneRegistered<DangerIndicator> {
public:
    engine::Weak<engine::GameObject> Panel;
    engine::Weak<engine::Text> Text;
    float Duration = 1.f;
    float MaxAlpha = 1.f;
    float MinAlpha = 0.f;
    bool IsActive = false;

    void Awake() override;
    // Shows the banner with the message; nothing while it is shown.
    void Activate(const std::string& message);
    void Deactivate();
    void Update() override;

private:
    engine::Weak<engine::Image> panelImage_;
    bool increase_ = true;
    float fadeFrom_ = 0.f, fadeTo_ = 0.f, fadeTime_ = 0.f;
    bool fading_ = false;
};

}  // namespace Game::UI
