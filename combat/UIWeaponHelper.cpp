/*
 * Ties a button of the weapon panel to a slot that is looked up again on each use, not stored, so
 * the button follows a change of player controller. UpdateImage draws the slot's state from its
 * prefab; Click passes the slot's index to the controller and then closes the panel.
 */
#include "combat/UIWeaponHelper.h"

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerManager.h"

namespace Game::Weapons {

void UIWeaponHelper::Awake() {
    if (!Button) Button = gameObject().GetComponent<engine::Button>();
    if (!ButtonIcon) ButtonIcon = gameObject().GetComponent<engine::Image>();
}

WeaponController* UIWeaponHelper::Controller() {
    if (auto* manager = Game::Character::CharacterController::PlayerManager::Instance())
        if (WeaponController* wc = manager->WeaponController.Get()) return wc;
    // Reached when there is no player manager or its controller link is empty.
    return WeaponController::PlayerController();
}

WeaponSlot* UIWeaponHelper::RelatedSlot() const {
    WeaponController* wc = Controller();
    if (!wc || !wc->WeaponSet.ValidIndex(RelatedSlotIndex)) return nullptr;
    return &wc->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)];
}

bool UIWeaponHelper::SlotIsLocked() const {
    const WeaponSlot* slot = RelatedSlot();
    // A missing slot counts as not locked, which is why Click tests for the slot itself first.
    return slot && !slot->Available();
}

void UIWeaponHelper::Click() {
    WeaponController* wc = Controller();
    if (!wc || !RelatedSlot()) return;
    if (SlotIsLocked()) {
        // The slot is bought in the shop's weapon dialog, which this HUD does not have yet.
        engine::Log::Warning("Weapon slot {} is locked: buy it in the shop", RelatedSlotIndex);
        return;
    }
    wc->ChooseSlot(RelatedSlotIndex);
    if (WeaponManager* manager = WeaponManager::Instance()) manager->CloseWeaponPanel();
}

void UIWeaponHelper::UpdateImage() {
    const WeaponSlot* slot = RelatedSlot();
    engine::GameObject* prefab = slot ? slot->WeaponPrefab.Get() : nullptr;
    // The prefab is read, not the spawned instance, so the icon and name don't depend on a weapon
    // having been created.
    const Weapon* weapon = prefab ? prefab->GetComponentInChildren<Weapon>(true) : nullptr;
    const bool locked = SlotIsLocked();
    // A slot with a weapon can be pressed, and so can a locked one, so that Click can answer it;
    // an unlocked empty slot can't.
    if (engine::Button* b = Button.Get()) b->SetInteractable(prefab ? true : locked);
    if (engine::Image* icon = WeaponIcon.Get()) {
        if (prefab)
            icon->sprite = weapon ? weapon->image : nullptr;
        else
            icon->sprite = locked ? LockedSlotIcon : EmptySlotIcon;
        // A blank square says nothing: without a picture the name alone stands for the weapon.
        icon->SetEnabled(icon->sprite != nullptr);
    }
    if (engine::GameObject* mark = WaterMark.Get()) mark->SetActive(!prefab);
    if (engine::Text* name = WeaponName.Get()) name->text = weapon ? weapon->Name : (locked ? "Locked" : "Empty");
}

}  // namespace Game::Weapons
