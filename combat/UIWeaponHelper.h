#pragma once
// One button of the weapon-choice panel: the player's weapon slot it stands for, with the
// weapon's icon and name, or the empty-slot look. Pressing it takes that weapon and closes the
// panel.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace Game::Weapons {

struct WeaponSlot;
class WeaponController;

class UIWeaponHelper : public engine::Behaviour {
public:
    int RelatedSlotIndex = 0;
    engine::Weak<engine::Button> Button;
    engine::Weak<engine::Image> ButtonIcon;
    engine::Weak<engine::Image> WeaponIcon;
    std::shared_ptr<const engine::Sprite> EmptySlotIcon;
    std::shared_ptr<const engine::Sprite> LockedSlotIcon;
    // Shown over an empty slot.
    engine::Weak<engine::GameObject> WaterMark;
    // The weapon's name, where the layout has a caption.
    engine::Weak<engine::Text> WeaponName;

    void Awake() override;
    void OnEnable() override { UpdateImage(); }
    // Bound to the button.
    void Click();
    void UpdateImage();

    // The slot of the current player's controller, none when there is no such slot.
    WeaponSlot* RelatedSlot() const;
    bool SlotIsLocked() const;

private:
    static WeaponController* Controller();
};

}  // namespace Game::Weapons
