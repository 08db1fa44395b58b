/*
 * Per-frame helpers for the player's models: two copy the seated state or the flight flags onto
 * other objects in Update, and the third restores a starting pose in LateUpdate.
 */
#include "player/PlayerHelpers.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerInteractionsManager.h"

namespace Game::Character {

void HideMe::Update() {
    auto* access = PlayerInteractionsManager::Instance();
    // Without the vehicle service the player counts as on foot, so hidden models come back.
    const bool seated = access && access->inVehicle();
    if (isHiden == seated) return;
    for (auto& m : Models)
        if (engine::GameObject* go = m.Get()) go->SetActive(!seated);
    isHiden = seated;
}

void WingsFly::Update() {
    engine::Animator* body = MainAnimator.Get();
    engine::Animator* wings = WingsAnimator.Get();
    if (!body || !wings) return;
    wings->SetBool("Flying", body->GetBool(engine::Animator::StringToHash("IsFlying")));
    wings->SetBool("Sprint", body->GetBool(engine::Animator::StringToHash("Sprint")));
}

void RagdollWingsHelper::Start() {
    IniPos = transform().LocalPosition();
    IniRot = transform().LocalRotation();
}

// The pose is local, so the part still follows its parent.
void RagdollWingsHelper::LateUpdate() {
    transform().SetLocalPosition(IniPos);
    transform().SetLocalRotation(IniRot);
}

}  // namespace Game::Character
