/*
 * Moves its object under the combo manager once at start; without a manager it stays where it is.
 */
#include "combat/CombosPlaceholder.h"

#include "combat/ComboManager.h"
#include "engine/scene/GameObject.h"

void CombosPlaceholder::Start() {
    if (ComboManager* manager = ComboManager::Instance()) transform().SetParent(&manager->transform(), true);
}
