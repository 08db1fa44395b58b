/*
 * Restores normal time, then turns a stored Levels state into the first panel; that state is
 * cleared even when the panel manager is gone.
 */
#include "app/MenuPreSetter.h"

#include "app/MApplication.h"
#include "engine/scene/Time.h"
#include "hud/MenuPanelManager.h"

void MenuPreSetter::Awake() {
    engine::Time::SetTimeScale(1.0);
    if (MApplication::MenuState != Constants::MenuState::Levels) return;
    if (MenuPanelManager* manager = PanelManager.Get()) manager->FirstOpen = LevelsPanel;
    MApplication::MenuState = Constants::MenuState::None;
}
