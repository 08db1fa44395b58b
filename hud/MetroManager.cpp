#include "hud/MetroManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/Metro.h"
#include "player/PlayerInteractionsManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Game::GlobalComponent {

void MetroManager::Start() {
    slowUpdate_ = std::make_unique<SlowUpdateProc>([this] { HideButtonWhenAway(); }, SlowUpdateProcTime);
}

void MetroManager::FixedUpdate() {
    if (slowUpdate_) slowUpdate_->ProceedOnFixedUpdate();
}

void MetroManager::HideButtonWhenAway() {
    auto* access = Game::Character::PlayerInteractionsManager::Instance();
    engine::GameObject* button = access ? access->GetInMetroButton.Get() : nullptr;
    if (!button || !button->ActiveSelf()) return;
    Metro* station = CurrentMetro.Get();
    engine::GameObject* player = access->PlayerObject();
    if (!station || !player ||
        glm::distance(player->transform().Position(), station->transform().Position()) > DistanceToDisableButton)
        button->SetActive(false);
}

void MetroManager::RegisterMetro(Metro* station) {
    if (!station) return;
    if (std::none_of(metros_.begin(), metros_.end(), [station](const auto& m) { return m.Get() == station; }))
        metros_.emplace_back(station);
}

}  // namespace Game::GlobalComponent
