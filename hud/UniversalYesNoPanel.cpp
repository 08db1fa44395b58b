/*
 * Shows one question at a time and hands the click to the caller's callback. DisplayOffer stores
 * both answers and pauses the game if it was running; YesClick and NoClick take their answer out,
 * close through HidePanel and then run it.
 */
#include "hud/UniversalYesNoPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/GameplayUtils.h"

namespace Game::UI {

void UniversalYesNoPanel::DisplayOffer(const std::optional<std::string>& header, const std::string& message,
                                       Action yes, Action no, bool disableYes) {
    if (IsShown() && (currentYesAction_ || currentNoAction_)) {
        // Both answers are cleared before the displaced one runs; if it calls DisplayOffer itself,
        // it finds nothing pending and does not recurse.
        Action displaced = std::move(currentNoAction_);
        currentYesAction_ = nullptr;
        currentNoAction_ = nullptr;
        if (displaced) displaced();
    }
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
    if (engine::GameObject* bar = HeaderContent.Get()) bar->SetActive(header.has_value());
    if (header)
        if (engine::Text* text = HeaderText.Get()) text->text = *header;
    if (engine::Text* text = MessageText.Get()) text->text = message;
    currentYesAction_ = std::move(yes);
    currentNoAction_ = std::move(no);
    if (engine::Button* button = YesButton.Get()) button->SetInteractable(!disableYes);
    // An offer replacing another finds the game already paused and leaves the flag as it was, so
    // the final close still resumes the game.
    if (!GameplayUtils::OnPause()) {
        GameplayUtils::PauseGame();
        timeWasFrozen_ = true;
    }
}

void UniversalYesNoPanel::YesClick() {
    // Taken out first because HidePanel clears both answers.
    Action answer = std::move(currentYesAction_);
    HidePanel();
    if (answer) answer();
}

void UniversalYesNoPanel::NoClick() {
    Action answer = std::move(currentNoAction_);
    HidePanel();
    if (answer) answer();
}

bool UniversalYesNoPanel::IsShown() const {
    const engine::GameObject* content = Content.Get();
    return content && content->ActiveSelf();
}

void UniversalYesNoPanel::HidePanel() {
    // Resumes only a pause this dialog made.
    if (timeWasFrozen_) GameplayUtils::ResumeGame(false);
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
    currentYesAction_ = nullptr;
    currentNoAction_ = nullptr;
    timeWasFrozen_ = false;
}

}  // namespace Game::UI
