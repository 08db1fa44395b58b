#pragma once
// The tooltip: shown beside its target toward the middle of the screen, hidden after a time in
// real seconds (also while paused). Instance: the one created last.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {

class UIDescriptor : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> Container;
    engine::Weak<engine::Text> DescriptionText;

    static UIDescriptor* Instance() { return Slot().Get(); }

    void Awake() override { Slot() = this; }
    void OnDisable() override { HideInfo(); }
    void ShowInfo(engine::RectTransform* target, const std::string& description, float shownTime);
    void HideInfo();

private:
    static engine::Weak<UIDescriptor>& Slot() {
        static engine::Weak<UIDescriptor> slot;
        return slot;
    }
    engine::RoutineId timer_{};
};

}  // namespace Game::UI
