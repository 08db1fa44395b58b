#pragma once
// The pooled body of a non-player character. It holds one behaviour at a time, taken from the
// pool by type from its links and placed under the body.
#include "core/IInitable.h"
#include "combat/TalkingObject.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Character {
class HitEntity;
}

namespace Game::Enemy {

class BaseControllerNPC;
class BaseStatusNPC;
class SpecificNPCLinks;

class BaseNPC : public engine::Behaviour, public IInitable {
public:
    enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

    struct NPCControllerLink {
        NPCControllerType ControllerType = NPCControllerType::None;
        // Template of the behaviour object (carries a BaseControllerNPC).
        engine::Weak<engine::GameObject> Controller;
    };

    static constexpr float ToCheckSectorTime = 1.f;

    std::vector<NPCControllerLink> Controllers;
    // The behaviour taken from the pool and when a fight ends.
    NPCControllerType QuietControllerType = NPCControllerType::Simple;
    engine::Weak<Game::Enemy::SpecificNPCLinks> SpecificNpcLinks;
    engine::Weak<BaseStatusNPC> StatusNpc;
    // The voice (found among the children when not set); a body without one says nothing.
    engine::Weak<TalkingObject> NPCPhrases;

    void Awake() override;
    void FixedUpdate() override;

    // Pool set-up: the quiet behaviour, and the sector check armed for a second later.
    void Init() override;
    // Pool tear-down: the behaviour goes back to its pool.
    void DeInit() override;

    // Switches the behaviour; asking for the current type keeps the instance. Throws
    // "Controller type '<type>' for NPC '<name>' not assigned!" for a type without a link.
    BaseControllerNPC* ChangeController(NPCControllerType newControllerType);
    virtual BaseControllerNPC* ChangeController(NPCControllerType newControllerType,
                                                BaseControllerNPC*& controller);
    void TryTalk(TalkingObject::PhraseType type);
    // A non-friendly disturber makes the character fight it.
    virtual void OnAlarm(Game::Character::HitEntity* disturber);

    BaseControllerNPC* CurrentController() const { return currentNpcController_.Get(); }
    // Going back to the pool (its behaviour is torn down on the way).
    bool Leaving() const { return leaving_; }
    NPCControllerType CurrentControllerType() const { return currentControllerType_; }

    static std::string_view ControllerTypeName(NPCControllerType type);

    // Every second: once the first second is over, a body outside the active sectors goes back
    // to the pool.
    void SlowUpdate();

private:
    void DeInitCurrentController();
    BaseControllerNPC* InitController(const NPCControllerLink& link);

    // The template's quiet behaviour: a spawn point may change it for one use (a guard standing
    // at its post), and the next user of the pooled body must get the template's again.
    NPCControllerType templateQuietType_ = NPCControllerType::Simple;
    NPCControllerType currentControllerType_ = NPCControllerType::None;
    bool leaving_ = false;
    engine::Weak<BaseControllerNPC> currentNpcController_;
    float toCheckSectorTimer_ = 0.f;
    std::optional<SlowUpdateProc> slowUpdateProc_;
};

}  // namespace Game::Enemy
