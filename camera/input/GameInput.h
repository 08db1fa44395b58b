#pragma once
// Base of the input presets: a preset fills the hub's slots once per frame from its controls.
#include "camera/input/Input.h"
#include "camera/input/InputFilter.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <optional>

namespace engine {
class Camera;
}

namespace Game::Character {

using InputArray = std::array<Input, kInputTypeCount>;

class GameInput : public engine::Behaviour {
public:
    virtual InputPreset PresetType() const = 0;
    // Fills the slots; called by the hub only.
    virtual void UpdateInput(InputArray& inputs) = 0;

    // Builds both filters and asks the hub to clear the valid flags before this preset runs.
    void Awake() override;

    // Stores the value and sets Valid when the slot is enabled; otherwise nothing changes.
    static void SetInput(InputArray& inputs, InputType type, const InputValue& value);

    // The nearest hit of the ray from `camera` (the main camera when none) through the screen
    // point that counts as a collision (not a trigger). False, with (0,0,0), when there is none.
    static bool FindWaypointPosition(const engine::Vec2& mousePos, engine::Vec3& pos,
                                     engine::Camera* camera = nullptr);

    bool ResetInputArray() const { return resetInputArray_; }

    // Pointer smoothing of the demo presets, movement stick smoothing.
    std::optional<InputFilter> mouseFilter;
    std::optional<InputFilter> padFilter;
    float doubleClickTimeout = 0;

protected:
    bool resetInputArray_ = true;
};

}  // namespace Game::Character
