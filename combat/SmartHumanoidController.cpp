#include "combat/SmartHumanoidController.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Game::Enemy {

using Game::Character::HitEntity;

namespace {
bool Holds(const std::vector<engine::Weak<HitEntity>>& list, const HitEntity* e) {
    return std::any_of(list.begin(), list.end(),
                       [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e; });
}
void Drop(std::vector<engine::Weak<HitEntity>>& list, const HitEntity* e) {
    std::erase_if(list, [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e; });
}
}  // namespace

void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    currentStatus_ = controlledNPC ? controlledNPC->StatusNpc.Get() : nullptr;
    if (BaseStatusNPC* status = currentStatus_.Get())
        aggroHandle_ = status->OnHitEvent.Add([this](HitEntity* disturber) { AddPersonalTarget(disturber); });
}

void SmartHumanoidController::DeInit() {
    if (BaseStatusNPC* status = currentStatus_.Get()) {
        if (changeOnDummy_) status->OnHitEvent.Remove(resetSearchHandle_);
        status->OnHitEvent.Remove(aggroHandle_);
    }
    changeOnDummy_ = false;
    backToTargetSearching_ = 0.f;
    currentStatus_.Reset();
    personalTargets_.clear();
    targetInSightSensor_.clear();
    secondaryTargetInSightSensor_.clear();
    BaseControllerNPC::DeInit();
}

bool SmartHumanoidController::IsFriendly(const HitEntity* target) const {
    const BaseStatusNPC* status = currentStatus_.Get();
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    if (!status || !factions) return false;
    return factions->GetRelations(status->Faction, target->Faction) == Game::Factions::Relations::Friendly;
}

void SmartHumanoidController::AddTarget(HitEntity* newTarget, bool toSecondary) {
    if (!IsInited || !newTarget || IsFriendly(newTarget)) return;
    if (newTarget == currentStatus_.Get()) return;
    if (BaseNPC* body = CurrentControlledNpc.Get())
        if (newTarget->transform().IsChildOf(body->transform())) return;
    Targets& list = toSecondary ? secondaryTargetInSightSensor_ : targetInSightSensor_;
    if (!Holds(list, newTarget)) list.emplace_back(newTarget);
}

void SmartHumanoidController::RemoveTarget(HitEntity* oldTarget, bool fromSighnLine) {
    if (!IsInited || !oldTarget) return;
    if (fromSighnLine && oldTarget->gameObject().CompareTag("Player")) return;
    Drop(targetInSightSensor_, oldTarget);
    Drop(secondaryTargetInSightSensor_, oldTarget);
}

void SmartHumanoidController::AddPersonalTarget(HitEntity* newTarget) {
    if (!IsInited || !newTarget || IsFriendly(newTarget)) return;
    if (!Holds(personalTargets_, newTarget)) personalTargets_.emplace_back(newTarget);
    AddTarget(newTarget, false);
}

void SmartHumanoidController::InitBackToDummyLogic() {
    if (!IsInited || changeOnDummy_) return;
    if (BaseStatusNPC* status = currentStatus_.Get())
        resetSearchHandle_ = status->OnHitEvent.Add([this](HitEntity*) { ResetSearchTimer(); });
    changeOnDummy_ = true;
    backToTargetSearching_ = BackToTargetSearchingTime;
}

}  // namespace Game::Enemy
