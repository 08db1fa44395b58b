/*
 * Runs a timed colour fade on the image beside the cutscene panel's animator. StartScene finds the
 * image and resets colour and timer, Update moves the colour until the time-out, and EndScene
 * makes the image transparent before passing control to the base class.
 */
#include "hud/AnimatePanel.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "hud/CutsceneManager.h"
#include "hud/CutscenePanel.h"

#include <algorithm>

namespace Game::GlobalComponent {

void AnimatePanel::StartScene() {
    CutscenePanel* panel = CutscenePanel::Instance();
    engine::Animator* animator = panel ? panel->CutsceneAnimator.Get() : nullptr;
    // Without a panel, animator or image the fade is invisible, but the timer still runs and ends
    // the scene.
    img_ = animator ? animator->gameObject().GetComponent<engine::Image>() : nullptr;
    CurrentColor = StartColor;
    timer_ = 0.f;
    if (engine::Image* img = img_.Get()) img->color = CurrentColor;
    Cutscene::StartScene();
}

void AnimatePanel::Update() {
    if (!IsPlaying) return;
    if (timer_ > TimeOut) {
        EndScene(true);
        return;
    }
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    timer_ += dt;
    // Each frame covers a share of the remaining distance that grows with elapsed time: with dt
    // 0.02, timer 0.5 and Speed 1 it is 0.01. The clamp keeps a long frame from overshooting
    // EndColor.
    CurrentColor += (EndColor - CurrentColor) * std::clamp(dt * timer_ * Speed, 0.f, 1.f);
    if (engine::Image* img = img_.Get()) img->color = CurrentColor;
}

void AnimatePanel::EndScene(bool check) {
    // Cleared before the frame check, which may start the next frame's fade on the same image.
    if (engine::Image* img = img_.Get()) img->color = engine::Vec4{0.f};
    Cutscene::EndScene(check);
}

}  // namespace Game::GlobalComponent
