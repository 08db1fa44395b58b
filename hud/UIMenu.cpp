/*
 * Carries out the main menu's actions. StartNewGame and CloseApplication go through the shared
 * yes/no dialog and act in its Yes callback, while Play opens the loading panel, starts the scene
 * load and switches the background off.
 */
#include "hud/UIMenu.h"

#include "app/LoadSceneController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UrlOpener.h"
#include "hud/MenuPanelManager.h"
#include "hud/UniversalYesNoPanel.h"

namespace Game::UI {

void UIMenu::Awake() {
    // A later menu leaves a living first one registered; OnDestroy frees the slot only for its
    // owner.
    if (!Slot()) Slot() = this;
}

void UIMenu::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
}

void UIMenu::Play() {
    if (MenuPanelManager* manager = PanelManager.Get()) manager->OpenPanel(LoadingPanel.Get());
    if (LoadSceneController* loader = SceneController.Get()) loader->Load();
    if (engine::GameObject* bg = Background1.Get()) bg->SetActive(false);
}

void UIMenu::StartNewGame() {
    engine::Weak<UIMenu> self(this);
    auto yes = [self] {
        UIMenu* menu = self.Get();
        if (!menu) return;
        // Saves are reset before Play starts the load, so the game scene is not requested with the
        // old progress still stored.
        if (MenuPanelManager* manager = menu->PanelManager.Get()) manager->ResetSaves();
        menu->Play();
    };
    // Without a dialog nothing happens: progress is not erased unconfirmed.
    if (UniversalYesNoPanel* dialog = UniversalYesNoPanel::Instance())
        dialog->DisplayOffer(std::string("START A NEW GAME?"), "All progress will be lost.", yes, nullptr, false);
}

void UIMenu::CloseApplication() {
    // One call closes one panel, settings first; the exit question comes only when neither is
    // open.
    for (const auto* panel : {&SettingsPanels, &AchievemetsPanels}) {
        engine::GameObject* go = panel->Get();
        if (!go || !go->ActiveInHierarchy()) continue;
        go->SetActive(false);
        // Only a full stop is undone; any other time scale is kept.
        if (engine::Time::TimeScale() == 0.0) engine::Time::SetTimeScale(1.0);
        return;
    }
    engine::Weak<UIMenu> self(this);
    auto yes = [self] {
        if (UIMenu* menu = self.Get())
            if (MenuPanelManager* manager = menu->PanelManager.Get()) manager->ExitApplication();
    };
    if (UniversalYesNoPanel* dialog = UniversalYesNoPanel::Instance())
        dialog->DisplayOffer(std::string("EXIT GAME"), "Are you sure?", yes, nullptr, false);
}

void UIMenu::MoreGames() {
    engine::OpenURL(DeveloperPage);
}

void UIMenu::Rateus() {
    engine::OpenURL(StoreAddress + AppId);
}

}  // namespace Game::UI
