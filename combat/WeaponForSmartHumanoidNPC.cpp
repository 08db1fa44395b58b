/*
 * Lends one pooled set of weapons to a character and takes it back again. Init readies the
 * weapons, hangs the two placeholders in the character's hands and appends the weapons to its
 * controller's list; DeInit empties that list and hangs the placeholders back here. The weapon
 * list and the reserve list are filled once and share their indices, so later uses work on the
 * same objects. Each Init expects a DeInit before the next one, because Init only appends.
 */
#include "combat/WeaponForSmartHumanoidNPC.h"

#include "combat/BaseNPC.h"
#include "combat/RangedWeapon.h"
#include "combat/SmartHumanoidWeaponController.h"
#include "combat/SpecificNPCLinks.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/scene/GameObject.h"

namespace Game::Enemy {

using Game::Weapons::RangedWeapon;
using Game::Weapons::Weapon;

namespace {

// A hand linked by the character wins; otherwise the animator's hand bone is used, searched for in
// inactive children too. With neither, the result is null and Hang falls back to the case itself.
engine::GameObject* Hand(BaseNPC& npc, bool right) {
    if (const SpecificNPCLinks* links = npc.SpecificNpcLinks.Get())
        if (engine::GameObject* hand = (right ? links->RightHand : links->LeftHand).Get()) return hand;
    auto* animator = npc.gameObject().GetComponentInChildren<engine::Animator>(true);
    engine::Transform* bone =
        animator ? animator->GetBoneTransform(right ? engine::HumanBodyBones::RightHand : engine::HumanBodyBones::LeftHand)
                 : nullptr;
    return bone ? &bone->gameObject() : nullptr;
}

}  // namespace

void WeaponForSmartHumanoidNPC::WeaponsInitialize() {
    if (!collected_) {
        collected_ = true;
        for (Weapon* w : gameObject().GetComponentsInChildren<Weapon>(true)) {
            weaponsInCase_.emplace_back(w);
            auto* ranged = dynamic_cast<RangedWeapon*>(w);
            // A weapon without ammunition still pushes 0, which keeps index i on the same weapon
            // in both lists.
            weaponsStartAmmo_.push_back(ranged ? ranged->AmmoOutOfCartridgeCount : 0);
        }
        // Read on the first use only, before Hang has moved anything; later the placeholder's pose
        // is always written from these values.
        if (engine::GameObject* r = RightHandWeaponPlaceholder.Get()) {
            rightOffset_ = r->transform().LocalPosition();
            rightTurn_ = r->transform().LocalRotation();
        }
        if (engine::GameObject* l = LeftHandWeaponPlaceholder.Get()) {
            leftOffset_ = l->transform().LocalPosition();
            leftTurn_ = l->transform().LocalRotation();
        }
    } else {
        for (size_t i = 0; i < weaponsInCase_.size(); ++i)
            if (auto* ranged = dynamic_cast<RangedWeapon*>(weaponsInCase_[i].Get())) {
                ranged->AmmoOutOfCartridgeCount = weaponsStartAmmo_[i];
                // The cartridge is emptied as well: a weapon that began with 90 in reserve and
                // came back with 12 loaded and 30 left starts again with 0 and 90.
                ranged->ammoInCartridgeCount = 0;
            }
    }
    for (const auto& w : weaponsInCase_)
        if (Weapon* weapon = w.Get()) weapon->gameObject().SetActive(false);
}

void WeaponForSmartHumanoidNPC::Hang(engine::GameObject* placeholder, engine::GameObject* hand, engine::Vec3& offset,
                                     engine::Quat& turn) {
    if (!placeholder) return;
    placeholder->transform().SetParent(hand ? &hand->transform() : &transform(), false);
    placeholder->transform().SetLocalPositionAndRotation(offset, turn);
}

void WeaponForSmartHumanoidNPC::Init(BaseNPC* controlledNPC, SmartHumanoidWeaponController* controller) {
    WeaponsInitialize();
    currentWeaponController_ = controller;
    if (controlledNPC) {
        Hang(RightHandWeaponPlaceholder.Get(), Hand(*controlledNPC, true), rightOffset_, rightTurn_);
        Hang(LeftHandWeaponPlaceholder.Get(), Hand(*controlledNPC, false), leftOffset_, leftTurn_);
    }
    // Runs even without a character; the placeholders then stay where they were.
    if (controller)
        for (const auto& w : weaponsInCase_)
            if (Weapon* weapon = w.Get()) controller->Weapons.emplace_back(weapon);
}

void WeaponForSmartHumanoidNPC::DeInit() {
    if (SmartHumanoidWeaponController* controller = currentWeaponController_.Get()) controller->Weapons.clear();
    currentWeaponController_.Reset();
    Hang(RightHandWeaponPlaceholder.Get(), nullptr, rightOffset_, rightTurn_);
    Hang(LeftHandWeaponPlaceholder.Get(), nullptr, leftOffset_, leftTurn_);
}

}  // namespace Game::Enemy
