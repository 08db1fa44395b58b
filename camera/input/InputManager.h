#pragma once
// The input hub: 24 typed slots that every consumer reads by meaning. Once per frame, before the
// active camera mode updates, the camera manager calls GameUpdate: the valid flags are cleared and
// the active preset (a GameInput on the hub's object) writes the slots. Physics steps between two
// refreshes all read the values of the last one.
#include "camera/input/GameInput.h"
#include "camera/input/Input.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Game::Character {

class InputManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "CameraInput";
    // Double-click window of the demo presets.
    static inline float DoubleClickTimeout = 0.25f;

    // Demo presets smooth the pointer position when set.
    bool FilterInput = true;
    // The wanted preset.
    Game::Character::InputPreset InputPreset = Game::Character::InputPreset::ThirdPerson;
    // Touch controls in use (set at start when a touch screen is present).
    bool MobileInput = false;

    // The registered hub; when none is registered, the hub under the camera root ("GameCamera"),
    // created there on a child "CameraInput" when missing (such a hub carries no preset).
    static InputManager* Instance();
    // The registered hub or none, without creating one.
    static InputManager* TryInstance();

    // The slot itself.
    Input& GetInput(InputType type) { return inputs_[static_cast<size_t>(type)]; }
    const Input& GetInput(InputType type) const { return inputs_[static_cast<size_t>(type)]; }
    // The slot's value when Valid, else `defaultValue`. Asking for another type than the slot
    // holds throws std::bad_variant_access (a programming error).
    template <typename T>
    T GetInput(InputType type, const T& defaultValue) const {
        const Input& slot = GetInput(type);
        return slot.Valid ? std::get<T>(slot.Value) : defaultValue;
    }
    // Makes the first preset on this object whose PresetType is `preset` the active one and stores
    // `preset`; nothing changes when none matches.
    void SetInputPreset(Game::Character::InputPreset preset);
    InputArray& GetInputArray() { return inputs_; }
    GameInput* GetInputPresetCurrent() const { return currInput_.Get(); }
    // Whether a preset is active, so a refresh fills the slots.
    bool IsValid() const { return currInput_.Get() != nullptr; }
    // Sets Enabled on every slot of the group; None changes nothing.
    void EnableInputGroup(InputGroup inputGroup, bool status);
    // Clears Valid on every slot.
    void ResetInputArray();
    // The per-frame refresh.
    void GameUpdate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    InputArray inputs_{};
    std::vector<GameInput*> gameInputs_;
    engine::Weak<GameInput> currInput_;
    bool warnedNoPreset_ = false;
};

}  // namespace Game::Character
