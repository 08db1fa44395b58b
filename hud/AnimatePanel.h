#pragma once
// A cutscene piece that fades the cutscene panel's image from one colour to another, with an ease
// that speeds up with time, and ends after its time-out.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "hud/Cutscene.h"

namespace engine {
class Image;
}

namespace Game::GlobalComponent {

class AnimatePanel : public Cutscene {
public:
    engine::Vec4 StartColor{0.f, 0.f, 0.f, 0.f};
    engine::Vec4 EndColor{0.f, 0.f, 0.f, 1.f};
    engine::Vec4 CurrentColor{0.f};
    float TimeOut = 1.f;
    float Speed = 1.f;

    void StartScene() override;
    void Update() override;
    void EndScene(bool check) override;

private:
    float timer_ = 0.f;
    engine::Weak<engine::Image> img_;
};

}  // namespace Game::GlobalComponent
