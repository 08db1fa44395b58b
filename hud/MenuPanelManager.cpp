/*
 * Switches full-screen panels by moving one weak reference from animator to animator. OpenPanel
 * filters out the panel already shown, SwitchPanel does not, and both end in Show, which hides the
 * old panel before it activates the new one. The remaining methods pass menu commands on to the
 * profile, the world and the URL opener.
 */
#include "hud/MenuPanelManager.h"

#include "core/BaseProfile.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UrlOpener.h"

namespace {
void SetOpen(engine::Animator* panel, bool open) {
    if (panel->HasController()) panel->SetBool(MenuPanelManager::AnimKey, open);
}
}  // namespace

void MenuPanelManager::Start() {
    // A panel opened before Start keeps its place; FirstOpen does not replace it.
    if (engine::Animator* first = FirstOpen.Get(); first && !currentPanelAnimator_) OpenPanel(first);
}

void MenuPanelManager::OpenPanel(engine::Animator* panelAnimator) {
    if (panelAnimator && panelAnimator == currentPanelAnimator_.Get()) return;
    Show(panelAnimator);
}

void MenuPanelManager::SwitchPanel(engine::Animator* panelAnimator) {
    engine::Log::Info("InElse");
    Show(panelAnimator);
}

void MenuPanelManager::Show(engine::Animator* panelAnimator) {
    if (!panelAnimator) return;
    if (engine::Animator* current = currentPanelAnimator_.Get()) {
        SetOpen(current, false);
        current->gameObject().SetActive(false);
    }
    panelAnimator->gameObject().SetActive(true);
    SetOpen(panelAnimator, true);
    // Until this line GetCurrentPanel still returns the old panel, even to code run by the
    // activation above.
    currentPanelAnimator_ = panelAnimator;
    if (auto* click = gameObject().GetComponent<engine::AudioSource>(); click && click->IsActiveAndEnabled())
        click->Play();
}

void MenuPanelManager::ResetSaves() {
    core::BaseProfile::ClearBaseProfileWithoutSystemSettings();
}

void MenuPanelManager::ExitApplication() {
    engine::World::Get().RequestQuit();
}

void MenuPanelManager::PrivacyPolicy() {
    engine::OpenURL(PrivacyPolicyUrl);
}
