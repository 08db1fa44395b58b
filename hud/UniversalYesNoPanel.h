#pragma once
// The shared confirmation dialog. It pauses the game while open unless the game was already
// paused, and then leaves the pause to its owner. Instance: the one created last.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Game::UI {

class UniversalYesNoPanel : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Weak<engine::GameObject> Content;
    engine::Weak<engine::GameObject> HeaderContent;
    engine::Weak<engine::Text> HeaderText;
    engine::Weak<engine::Text> MessageText;
    engine::Weak<engine::Button> YesButton;

    static UniversalYesNoPanel* Instance() { return Slot().Get(); }
    void Awake() override { Slot() = this; }

    // Without a header the title bar is hidden. An offer shown over an unanswered one answers the
    // earlier caller No first, so no caller waits for ever.
    void DisplayOffer(const std::optional<std::string>& header, const std::string& message, Action yes,
                      Action no, bool disableYes);
    void DisplayOffer(const std::string& message, Action yes) {
        DisplayOffer(std::nullopt, message, yes, nullptr, false);
    }
    // The dialog hides and forgets both answers, then the answer runs; so an answer may show the
    // dialog again.
    void YesClick();
    void NoClick();
    void HidePanel();
    bool IsShown() const;

    bool TimeWasFrozen() const { return timeWasFrozen_; }

private:
    static engine::Weak<UniversalYesNoPanel>& Slot() {
        static engine::Weak<UniversalYesNoPanel> slot;
        return slot;
    }

    Action currentYesAction_;
    Action currentNoAction_;
    bool timeWasFrozen_ = false;
};

}  // namespace Game::UI
