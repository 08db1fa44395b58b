/*
 * Shows or hides the panel and pauses or resumes the game through the HUD, if there is one.
 * Opening depends on the player's state; closing does not, so a panel can still be closed if that
 * state changes meanwhile.
 */
#include "hud/ChooseWeaponPanel.h"

#include "engine/scene/GameObject.h"
#include "hud/UIGame.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"

namespace Game::UI {

bool ChooseWeaponPanel::CanChoose() {
    auto* interactions = Character::PlayerInteractionsManager::Instance();
    // With no interactions manager there is nothing to forbid the choice.
    if (!interactions) return true;
    if (interactions->inVehicle()) return false;
    // A ragdoll blocks the choice only while active in the scene; one that exists but is inactive
    // does not.
    if (Character::Player* body = interactions->PlayerBody())
        if (engine::GameObject* ragdoll = body->CurrentRagdoll(); ragdoll && ragdoll->ActiveInHierarchy()) return false;
    return true;
}

engine::GameObject* ChooseWeaponPanel::Target() {
    engine::GameObject* panel = Panel.Get();
    return panel ? panel : &gameObject();
}

void ChooseWeaponPanel::OpenPanel() {
    if (!CanChoose()) return;
    Target()->SetActive(true);
    if (UIGame* hud = UIGame::Instance()) hud->Pause();
}

void ChooseWeaponPanel::ClosePanel() {
    Target()->SetActive(false);
    if (UIGame* hud = UIGame::Instance()) hud->Resume();
}

}  // namespace Game::UI
