/*
 * Posts a message when work is on and the one-second deadline has passed, and turns the two
 * objects by a fixed step per Update, so the spin speed follows the frame rate.
 */
#include "core/TestUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/InGameLogManager.h"

void TestUI::Update() {
    double now = engine::Time::Now();
    if (work && now >= nextMessage_) {
        nextMessage_ = now + 1.0;
        if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance())
            feed->RegisterNewMessage(Game::GlobalComponent::MessageType::Gems, "geeeeems");
    }
    if (rotate && UIObject) UIObject->transform().Rotate(engine::vec3::Forward, 15.f);
    if (rotateCanvas && UIObjectOnCanvas) UIObjectOnCanvas->transform().Rotate(engine::vec3::Forward, 10.f);
}
