/*
 * Turns the engine's named axes and buttons into slot values for third-person play. Rotation and
 * buttons are passed on as read, while movement goes through a weighted mean that lives across
 * frames, so UpdateInput is meant to run once per frame. Pan, Zoom, Die, WaypointPos and InputLast
 * are not written here.
 */
#include "camera/input/ThirdPersonInput.h"

#include "camera/extras/CursorLocking.h"
#include "engine/input/Input.h"

#include <limits>
#include <string>
#include <utility>

namespace Game::Character {

void ThirdPersonInput::UpdateInput(InputArray& inputs) {
    using engine::Input;
    // The names are looked up every frame: made into strings once.
    static const std::string horizontalR = HorizontalRName, verticalR = VerticalRName, mouseX = MouseXName,
                             mouseY = MouseYName, reset = ResetName, horizontal = HorizontalName,
                             vertical = VerticalName;
    // The bound below is the smallest positive float, so just a squared length of exactly zero
    // lets the mouse take over.
    engine::Vec2 rotate{Input::GetAxis(horizontalR), Input::GetAxis(verticalR)};
    // No right stick: the mouse turns the camera while the pointer is locked.
    if (rotate.x * rotate.x + rotate.y * rotate.y < std::numeric_limits<float>::denorm_min() &&
        CursorLocking::IsLocked)
        rotate = {Input::GetAxis(mouseX), Input::GetAxis(mouseY)};
    SetInput(inputs, InputType::Rotate, rotate);
    SetInput(inputs, InputType::Reset, Input::GetButton(reset));
    // With 10 samples and ratio 0.6 the newest nine count, their weights adding up to about 2.47.
    // A stick pushed from 0 to 1 therefore reads about 0.40 in the first frame, 0.65 in the second
    // and 1 after nine.
    if (!padFilter) padFilter.emplace(10, 0.6f);
    padFilter->AddSample({Input::GetAxis(horizontal), Input::GetAxis(vertical)});
    SetInput(inputs, InputType::Move, padFilter->GetValue());

    static const std::pair<std::string, InputType> buttons[] = {
        {AimName, InputType::Aim},
        {FireName, InputType::Fire},
        {CrouchName, InputType::Crouch},
        {WalkName, InputType::Walk},
        {JumpName, InputType::Jump},
        {SprintName, InputType::Sprint},
        {JabName, InputType::MeleeArm},
        {CrossName, InputType::MeleeFoot},
        {ShootRopeName, InputType::ShootRope},
        {FlyName, InputType::Fly},
        {ActionName, InputType::Action},
        {"Laser", InputType::Laser},
        {"Flame", InputType::Flame},
        {"Webthrow", InputType::Webthrow},
        {"Ballonthrow", InputType::Ballonthrow},
        {"Bubblethrow", InputType::Bubblethrow},
    };
    for (const auto& [name, slot] : buttons) SetInput(inputs, slot, Input::GetButton(name));
}

}  // namespace Game::Character
