/*
 * Runs a pooled non-player body and the one behaviour controller it holds at a time. Init enters
 * the body in the census and starts the quiet controller, ChangeController swaps controllers
 * through the pool, and DeInit undoes this before the body is used again. In between, a slow
 * update hands the body back to the pool once it stands outside the active sectors, and OnAlarm
 * turns it against whoever disturbed it.
 */
#include "combat/BaseNPC.h"

#include "combat/BaseControllerNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "combat/NpcCensus.h"
#include "combat/SmartHumanoidController.h"
#include "combat/SpecificNPCLinks.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>

namespace Game::Enemy {

std::string_view BaseNPC::ControllerTypeName(NPCControllerType type) {
    switch (type) {
        case NPCControllerType::None:
            return "None";
        case NPCControllerType::Simple:
            return "Simple";
        case NPCControllerType::Smart:
            return "Smart";
        case NPCControllerType::Pedestrian:
            return "Pedestrian";
    }
    return {};
}

void BaseNPC::Awake() {
    if (!StatusNpc) StatusNpc = gameObject().GetComponent<BaseStatusNPC>();
    if (!SpecificNpcLinks) SpecificNpcLinks = gameObject().GetComponentInChildren<SpecificNPCLinks>(true);
    if (!NPCPhrases) NPCPhrases = gameObject().GetComponentInChildren<TalkingObject>(true);
    slowUpdateProc_.emplace([this] { SlowUpdate(); }, 1.f);
    // Remembered because QuietControllerType can be changed while the body is in use; DeInit
    // restores it, so the next Init starts from the template's type.
    templateQuietType_ = QuietControllerType;
}

void BaseNPC::FixedUpdate() {
    if (slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

void BaseNPC::Init() {
    leaving_ = false;
    NpcCensus& census = NpcCensus::Get();
    ++census.spawned;
    // Drops entries of bodies that were destroyed without passing through DeInit.
    std::erase_if(census.active, [](const engine::Weak<BaseNPC>& w) { return !w.Get(); });
    census.active.emplace_back(this);
    toCheckSectorTimer_ = ToCheckSectorTime;
    ChangeController(QuietControllerType);
}

void BaseNPC::DeInit() {
    leaving_ = true;
    NpcCensus& census = NpcCensus::Get();
    ++census.returned;
    std::erase_if(census.active, [this](const engine::Weak<BaseNPC>& w) { return w.Raw() == this; });
    DeInitCurrentController();
    QuietControllerType = templateQuietType_;
}

void BaseNPC::SlowUpdate() {
    // Grace time after a spawn. The pass that brings the timer to zero still returns; the sector
    // check starts on the next pass and, as the timer is not restarted here, repeats on later
    // ones.
    if (toCheckSectorTimer_ > 0.f) {
        toCheckSectorTimer_ -= slowUpdateProc_ ? slowUpdateProc_->DeltaTime() : ToCheckSectorTime;
        return;
    }
    SectorManager* sectors = SectorManager::TryInstance();
    if (sectors && !sectors->IsInActiveSector(transform().Position()))
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&gameObject());
}

BaseControllerNPC* BaseNPC::ChangeController(NPCControllerType newControllerType) {
    BaseControllerNPC* controller = nullptr;
    return ChangeController(newControllerType, controller);
}

BaseControllerNPC* BaseNPC::ChangeController(NPCControllerType newControllerType,
                                             BaseControllerNPC*& controller) {
    // Asking for the type already held returns the same controller without running its Init again.
    if (currentControllerType_ == newControllerType && currentNpcController_) {
        controller = currentNpcController_.Get();
        return controller;
    }
    // The old controller goes back before the lookup, so when the throw below happens the body is
    // left with no controller and type None.
    DeInitCurrentController();
    const NPCControllerLink* link = nullptr;
    for (const auto& l : Controllers)
        if (l.ControllerType == newControllerType) {
            link = &l;
            break;
        }
    if (!link || !link->Controller)
        throw std::runtime_error("Controller type '" + std::string(ControllerTypeName(newControllerType)) +
                                 "' for NPC '" + gameObject().Name() + "' not assigned!");
    controller = InitController(*link);
    // Stays None when the pool gave nothing, so the next request for this type tries again.
    if (controller) currentControllerType_ = newControllerType;
    return controller;
}

void BaseNPC::DeInitCurrentController() {
    if (BaseControllerNPC* c = currentNpcController_.Get()) {
        // Runs before the return to the pool, while the controller is still tied to this body.
        c->DeInit();
        if (PoolManager* pool = PoolManager::Instance()) pool->ReturnToPool(&c->gameObject());
    }
    currentNpcController_.Reset();
    currentControllerType_ = NPCControllerType::None;
}

BaseControllerNPC* BaseNPC::InitController(const NPCControllerLink& link) {
    auto* c = PoolManager::Instance()->GetFromPool<BaseControllerNPC>(
        link.Controller.Get(), transform().Position(), transform().Rotation());
    if (!c) return nullptr;
    c->transform().SetParent(&transform());
    currentNpcController_ = c;
    // The controller is already recorded and parented when its Init runs, but
    // currentControllerType_ is still None until ChangeController gets the result.
    c->Init(this);
    return c;
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
    if (TalkingObject* voice = NPCPhrases.Get()) voice->TalkPhraseOfType(type);
}

void BaseNPC::OnAlarm(Game::Character::HitEntity* disturber) {
    BaseStatusNPC* status = StatusNpc.Get();
    if (!disturber || !status) return;
    // Without a factions manager the friend check is skipped and the alarm goes on.
    if (auto* factions = Game::Factions::FactionsManager::TryInstance())
        if (factions->GetRelations(disturber->Faction, status->Faction) ==
            Game::Factions::Relations::Friendly)
            return;
    // A body already under its smart controller keeps it and just gains a target; one with no
    // Smart entry in Controllers makes this call throw.
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(ChangeController(NPCControllerType::Smart))) {
        smart->AddPersonalTarget(disturber);
        smart->InitBackToDummyLogic();
    }
}

}  // namespace Game::Enemy
