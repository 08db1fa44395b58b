/*
 * Keeps the one registered input hub and refreshes its slots from the active preset. Awake
 * registers the hub, labels the slots and picks the wanted preset, and GameUpdate then does the
 * work of each frame. The registration is a weak reference, so it doesn't keep the hub alive. The
 * public InputPreset field is the request and currInput_ is what actually runs; GameUpdate brings
 * the two together whenever they differ.
 */
#include "camera/input/InputManager.h"

#include "camera/CameraInstance.h"
#include "camera/input/InputWrapper.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace Game::Character {

namespace {
engine::Weak<InputManager>& Registered() {
    static engine::Weak<InputManager> instance;
    return instance;
}
}  // namespace

InputManager* InputManager::TryInstance() {
    return Registered().Get();
}

InputManager* InputManager::Instance() {
    if (InputManager* hub = Registered().Get()) return hub;
    InputManager* hub = CameraInstance::CreateInstance<InputManager>(kObjectName);
    // Registers the new hub only if its own Awake hasn't already done so.
    if (!Registered().Get()) Registered() = hub;
    return Registered().Get();
}

void InputManager::Awake() {
    // The first hub to wake stays registered; a later one sets up its own slots but doesn't
    // replace it.
    if (!Registered().Get()) Registered() = this;
    for (int i = 0; i < kInputTypeCount; ++i) {
        Input& slot = inputs_[static_cast<size_t>(i)];
        slot.Type = static_cast<InputType>(i);
        slot.Valid = false;
        slot.Value = std::monostate{};
    }
    SetInputPreset(InputPreset);
    EnableInputGroup(InputGroup::All, true);
}

void InputManager::Start() {
    // Touch controls only where there is a touch screen; a desktop keeps its keyboard and mouse.
    MobileInput = engine::Input::TouchSupported();
}

void InputManager::OnDestroy() {
    // A second hub being destroyed must not unregister the one in use.
    if (Registered().Get() == this) Registered().Reset();
}

void InputManager::SetInputPreset(Game::Character::InputPreset preset) {
    // Collected afresh: presets added after the hub are found too.
    gameInputs_ = gameObject().GetComponents<GameInput>();
    for (GameInput* g : gameInputs_) {
        if (g->PresetType() != preset) continue;
        currInput_ = g;
        InputPreset = preset;
        return;
    }
}

void InputManager::EnableInputGroup(InputGroup inputGroup, bool status) {
    int first = 0, last = -1;
    switch (inputGroup) {
        case InputGroup::CameraMove:
            first = 0, last = 5;
            break;
        case InputGroup::Character:
            first = 6, last = 22;
            break;
        case InputGroup::All:
            first = 0, last = kInputTypeCount - 1;
            break;
        default:
            return;
    }
    for (int i = first; i <= last; ++i) inputs_[static_cast<size_t>(i)].Enabled = status;
}

void InputManager::ResetInputArray() {
    for (Input& slot : inputs_) slot.Valid = false;
}

void InputManager::GameUpdate() {
    InputWrapper::Mobile = MobileInput;
    GameInput* current = currInput_.Get();
    if (!current) {
        // The preset component may have been added after Awake or destroyed since, so the lookup
        // is repeated on each frame without one.
        SetInputPreset(InputPreset);
        current = currInput_.Get();
    }
    if (!current) {
        // A hub without its preset (made on demand) reads as no input rather than failing.
        ResetInputArray();
        if (!warnedNoPreset_)
            engine::Log::Warning("InputManager: no input preset on '{}'", gameObject().Name());
        warnedNoPreset_ = true;
        return;
    }
    // The preset decides by its return value whether old flags are cleared before it writes.
    if (current->ResetInputArray()) ResetInputArray();
    // Catches a direct write to InputPreset. If no component matches, the old preset stays active
    // and the search repeats next frame.
    if (current->PresetType() != InputPreset) {
        SetInputPreset(InputPreset);
        current = currInput_.Get();
    }
    current->UpdateInput(inputs_);
}

}  // namespace Game::Character
