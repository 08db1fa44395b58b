/*
 * Drives the metro trip as a small state held in InMetro and riding_, with CurrentMetro and
 * TerminusMetro naming its ends. GetInMetro starts the station's entry sequence, whose callback
 * Entered calms the police and opens the map. From there TakeTheSubway or ExitMetro calls a
 * station's ExitFromMetro, which reports back through Arrived. LeaveMetroState is the common way
 * out, also for forced stops and for a map that fails to open.
 */
#include "hud/MetroManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "combat/FactionsManager.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "hud/Metro.h"
#include "hud/MetroPanel.h"
#include "hud/MiniMap.h"
#include "hud/UIGame.h"
#include "player/PlayerInteractionsManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Game::GlobalComponent {

void MetroManager::Start() {
    slowUpdate_ = std::make_unique<SlowUpdateProc>([this] { HideButtonWhenAway(); }, SlowUpdateProcTime);
}

MetroManager::Counts& MetroManager::Stats() {
    static Counts counts;
    return counts;
}

void MetroManager::Update() {
    if (engine::Input::GetButtonDown(kGetInButton)) GetInMetro();
}

void MetroManager::FixedUpdate() {
    if (slowUpdate_) slowUpdate_->ProceedOnFixedUpdate();
}

void MetroManager::HideButtonWhenAway() {
    auto* access = Game::Character::PlayerInteractionsManager::Instance();
    engine::GameObject* button = access ? access->GetInMetroButton.Get() : nullptr;
    if (!button || !button->ActiveSelf()) return;
    // Without a station or a player there is nothing to be near, so the button is hidden in those
    // cases as well.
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

MetroPanel* MetroManager::FindPanel() {
    // Once: the map's object may be placed after the manager and kept hidden until used.
    if (!Panel) Panel = MetroPanel::Instance();
    // A panel whose Awake has not yet run has not filled the instance slot, so the scene is
    // searched for it.
    if (!Panel) Panel = engine::World::Get().FindObjectOfType<MetroPanel>(true);
    return Panel.Get();
}

void MetroManager::GetInMetro() {
    Metro* station = CurrentMetro.Get();
    if (InMetro || !station) return;
    // Set before the call because a station without a cutscene runs Entered at once; if that backs
    // out, a later assignment would leave InMetro stuck on true.
    InMetro = true;
    riding_ = false;
    station->EnterInMetro([this] { Entered(); });
}

void MetroManager::Entered() {
    RelieveWanted();
    if (auto* map = Game::MiniMap::MiniMap::Instance()) map->ChangeMapSize(true);
    MetroPanel* panel = FindPanel();
    if (panel && panel->Open()) return;
    // No map to choose from (a dead player, a scene without one): nobody could leave it.
    LeaveMetroState();
}

void MetroManager::RelieveWanted() {
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    if (!factions) return;
    const auto police = Game::Factions::Faction::Police;
    const float standing = factions->GetPlayerRelationsValue(police);
    // Two points of standing make a star: -5 gives 2 stars and is eased, while -1.5 gives none and
    // -6 gives 3, so both of those stay as they are.
    const int stars = static_cast<int>(std::trunc(std::fabs(standing) * 0.5f));
    // Only a wanted (negative) standing is calmed, and never past neutral: raising a friendly or
    // one-star standing would make the police hostile for good.
    if (standing >= 0.f || stars < 1 || stars > MaxCopStarsToLostAttention) return;
    for (int i = 0; i < 2; ++i) {
        // The standing is read again for each raise: from -3 the full 2 is added, from -1 just 1,
        // which stops at neutral.
        const float raise = std::min(2.f, -factions->GetPlayerRelationsValue(police));
        if (raise > 0.f) factions->ChangePlayerRelations(police, raise);
    }
    ++Stats().reliefs;
}

void MetroManager::SetTerminus(Metro* station) { TerminusMetro = station; }

void MetroManager::TakeTheSubway() {
    // Held locally because ExitFromMetro clears TerminusMetro.
    Metro* destination = TerminusMetro.Get();
    if (!CurrentMetro || !destination) return;
    // Set first, as Arrived may run inside ExitFromMetro and counts the ride by this flag.
    riding_ = true;
    if (auto* hud = Game::UI::UIGame::Instance()) hud->Resume();
    destination->ExitFromMetro();
}

void MetroManager::ExitMetro() {
    Metro* station = CurrentMetro.Get();
    if (!InMetro || !station) return;
    riding_ = false;
    if (auto* hud = Game::UI::UIGame::Instance()) hud->Resume();
    station->ExitFromMetro();
}

void MetroManager::Arrived() {
    if (riding_ && InMetro) ++Stats().rides;
    LeaveMetroState();
}

void MetroManager::LeaveMetroState() {
    InMetro = false;
    riding_ = false;
    // The map closes with it when still open (a forced stop while choosing).
    if (MetroPanel* panel = FindPanel()) panel->Close();
}

}  // namespace Game::GlobalComponent
