/*
 * Finds a text label at or below the object, switches itself off if there is none, and writes the
 * current stat there rounded, so 99.6 shows as 100.
 */
#include "player/StatText.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace Game::Character {

void StatText::Awake() {
    text_ = gameObject().GetComponentInChildren<engine::Text>(true);
    if (!text_) {
        engine::Log::Error("Can't find Text");
        SetEnabled(false);
    }
    CharacterStatDisplay::Awake();
}

void StatText::UpdateDisplayValue() {
    if (engine::Text* text = text_.Get()) text->text = fmt::format("{:.0f}", current);
}

}  // namespace Game::Character
