/*
 * Switches between the cutscene and main panels through the menu panel manager, doing nothing
 * without one.
 */
#include "hud/CutscenePanel.h"

#include "hud/MenuPanelManager.h"

void CutscenePanel::Open() {
    if (MenuPanelManager* manager = MenuManager.Get()) manager->OpenPanel(CutsceneAnimator.Get());
}

void CutscenePanel::Close() {
    if (MenuPanelManager* manager = MenuManager.Get()) manager->OpenPanel(mainAnimator.Get());
}
