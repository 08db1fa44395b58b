/*
 * Lets the hero mount a prop standing in the world, ride it and put it down again. Entering a
 * prop's trigger stores it and shows the button, Update passes the prop button on to PropHandles,
 * and GetProp does the mounting and dismounting. Mounting copies one entry of props into members,
 * which the delayed steps of StartMount, the dismount and OnAnimatorIK then read. The flags
 * mounting, isDelayWorking and isSkating mark how far a ride has come, and GetProp must see them
 * before they are cleared.
 */
#include "player/CharacterPropsController.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/PropPickUpDummy.h"

#include <algorithm>

using engine::Vec3;

// The first controller to wake takes the slot and later ones leave it alone; OnDestroy empties it
// only for its holder.
CharacterPropsController* CharacterPropsController::instance = nullptr;

namespace {
// Mounting takes two waits: this one until the carried prop replaces the world one, then
// kSettleSeconds until the ride counts as begun.
constexpr double kStepOnSeconds = 1.0;
constexpr double kSettleSeconds = 1.0;

void Show(engine::GameObject* go, bool on) {
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

void CharacterPropsController::Awake() {
    if (!instance) instance = this;
    if (!anim) anim = GetComponentInChildren<engine::Animator>();
}

void CharacterPropsController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CharacterPropsController::OnTriggerEnter(engine::Collider& other) {
    // One offer at a time: a second prop is ignored while one is in reach or a ride is under way.
    if (dummyProp.Get() || isDelayWorking || mounting || isSkating) return;
    auto* dummy = other.gameObject().GetComponentInParent<PropPickUpDummy>();
    if (!dummy) return;
    dummyProp = &dummy->gameObject();
    behaviour = dummy->type;
    currentProp = &dummy->gameObject();
    Show(GetInPropsButton.Get(), true);
}

void CharacterPropsController::OnTriggerExit(engine::Collider& other) {
    // Only the prop in reach leaving takes the offer away (not the hero's other colliders' exits).
    if (!dummyProp.Get() || !other.gameObject().GetComponentInParent<PropPickUpDummy>()) return;
    // Once mounting has begun, dummyProp is cleared by the delayed step or by the dismount, not by
    // leaving the trigger.
    if (isDelayWorking || mounting) return;
    Show(GetInPropsButton.Get(), false);
    dummyProp.Reset();
}

void CharacterPropsController::Update() {
    if (!engine::Input::GetButtonDown(PropButtonName)) return;
    // A press during mounting counts as getting off, so the same button can break off a
    // half-finished mount.
    if (isSkating || mounting) PropHandles(false);
    else if (dummyProp.Get()) PropHandles(true);
}

void CharacterPropsController::SetRidingBool(Kind k, bool on) {
    engine::Animator* a = anim.Get();
    if (!a) return;
    if (Boards(k)) a->SetBool("IsSkateBoard", on);
    else if (k == Kind::SmallBicycle) a->SetBool("IsCycling", on);
}

void CharacterPropsController::StartMount(float delay) {
    // Drops calls still pending so that two mounts cannot overlap. It also clears mounting, so the
    // flag has to be raised after it.
    CancelMount();
    mounting = true;
    Invoke("Delay", delay, [this] {
        if (engine::GameObject* world = currentProp.Get()) {
            world->SetActive(false);
            world->transform().SetParent(&transform(), true);
        }
        Show(propObject.Get(), true);
        // From here until the settle step the world prop is hidden and parented to the hero, which
        // is what GetProp reads as being carried.
        isDelayWorking = true;
        Invoke("DelaySettle", kSettleSeconds, [this] {
            dummyProp.Reset();
            isDelayWorking = false;
            mounting = false;
            isSkating = true;
            IsIk = true;
            ++rides;
            if (engine::GameObject* model = mainModel.Get()) {
                model->transform().SetLocalPosition(CurrentPos);
                model->transform().SetLocalEulerAngles(currentRot);
            }
        });
    });
}

void CharacterPropsController::CancelMount() {
    CancelInvoke("Delay");
    CancelInvoke("DelaySettle");
    mounting = false;
}

// Handles the first entry whose kind matches and returns; a kind missing from props does nothing.
void CharacterPropsController::GetProp(Kind type, bool value) {
    for (const Prop& entry : props) {
        if (entry.behaviour != type) continue;
        if (value) {
            if (isSkating || mounting || !currentProp.Get()) return;
            if (engine::GameObject* model = entry.mainModel.Get()) {
                // The model's pose is saved before the ride changes it, so the dismount can
                // restore it.
                TempPos = model->transform().LocalPosition();
                tempRot = model->transform().LocalEulerAngles();
            }
            mainModel = entry.mainModel;
            propObject = entry.propObject;
            speed = entry.speed;
            leftHand = entry.leftHand;
            rightHand = entry.rightHand;
            leftLeg = entry.leftLeg;
            rightLeg = entry.rightLeg;
            CurrentPos = entry.RootPlayerPosition;
            currentRot = entry.rootPlayerRotation;
            SetRidingBool(type, true);
            StartMount(static_cast<float>(kStepOnSeconds));
            for (const auto& b : entry.BtnOnOff) Show(b.Get(), false);
            Show(GetOffBtn.Get(), true);
            Show(GetInPropsButton.Get(), false);
            return;
        }
        // Dismounting half-way through mounting puts everything back as it was, too.
        if (!isSkating && !mounting) return;
        // Must be read before the lines below clear the flags. Half a second into mounting it is
        // false and the world prop simply stays where it stands; after 1.5 seconds it is true and
        // the prop has to be set down.
        const bool wasCarried = isSkating || isDelayWorking;
        CancelMount();
        isDelayWorking = false;
        Show(propObject.Get(), false);
        if (engine::GameObject* model = mainModel.Get()) {
            model->transform().SetLocalPosition(TempPos);
            model->transform().SetLocalEulerAngles(tempRot);
        }
        if (engine::GameObject* world = currentProp.Get()) {
            if (wasCarried) {
                Vec3 local{0.f};
                Vec3 angles{0.f};
                if (engine::GameObject* carried = propObject.Get()) {
                    local = carried->transform().LocalPosition();
                    angles = carried->transform().LocalEulerAngles();
                }
                world->transform().SetParent(&transform(), true);
                // Parenting to the hero lets the pose be given in the hero's space, one unit
                // behind the carried prop: a local z of 0.2 becomes -0.8. Unparenting afterwards
                // keeps the resulting place in the world.
                world->transform().SetLocalPosition(local - Vec3{0.f, 0.f, 1.f});
                world->transform().SetLocalEulerAngles(angles);
                world->transform().SetParent(nullptr, true);
            }
            world->SetActive(true);
        }
        currentProp.Reset();
        dummyProp.Reset();
        IsIk = false;
        SetRidingBool(type, false);
        isSkating = false;
        for (const auto& b : entry.BtnOnOff) Show(b.Get(), true);
        Show(GetOffBtn.Get(), false);
        return;
    }
}

void CharacterPropsController::OnAnimatorIK(int) {
    engine::Animator* a = anim.Get();
    if (!a) return;
    using G = engine::AvatarIKGoal;
    if (!IsIk) {
        // Back to zero, so the next ride's grip tightens from nothing.
        TempWeight = 0;
        for (G g : {G::LeftFoot, G::RightFoot}) {
            a->SetIKPositionWeight(g, 0);
            a->SetIKRotationWeight(g, 0);
        }
        return;
    }
    // The grip tightens over a second.
    TempWeight = std::min(1.f, TempWeight + static_cast<float>(engine::Time::DeltaTime()));
    // Pulls one hand or foot to its grip with the shared weight; a missing grip leaves that limb
    // to the animation.
    auto pin = [&](G goal, engine::GameObject* target) {
        if (!target) return;
        a->SetIKPositionWeight(goal, TempWeight);
        a->SetIKRotationWeight(goal, TempWeight);
        a->SetIKPosition(goal, target->transform().Position());
        a->SetIKRotation(goal, target->transform().Rotation());
    };
    // The left grip decides for the pair: without it the right hand is not pinned either, and the
    // legs below work the same way.
    if (leftHand.Get()) {
        pin(G::LeftHand, leftHand.Get());
        pin(G::RightHand, rightHand.Get());
    }
    if (leftLeg.Get()) {
        pin(G::LeftFoot, leftLeg.Get());
        pin(G::RightFoot, rightLeg.Get());
    }
}
