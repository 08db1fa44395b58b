/*
 * Picks a random clip of a requested kind, plays it on the character's audio source, and tells
 * whether the character is calm enough to greet. The kinds share one timer, so a greeting also
 * holds back an alarm that follows too soon.
 */
#include "combat/TalkingObject.h"

#include "combat/BaseNPC.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::Enemy {

void TalkingObject::TalkPhraseOfType(PhraseType type) {
    const double now = engine::Time::Now();
    if (now < nextAvaibleTalkTime_) return;
    for (const Phrase& phrase : Phrases) {
        if (phrase.Type != type) continue;
        // The first entry of the kind decides: if it has no clips the call ends with the timer
        // untouched, and a later entry of the same kind is not tried.
        if (phrase.Clips.empty()) return;
        const auto& clip =
            phrase
                .Clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(phrase.Clips.size())))];
        if (!clip) return;
        const double length = clip->length();
        if (engine::Random::Value() <= phrase.ChanceToProc) {
            if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
            ++spoken_[static_cast<int>(type)];
            nextAvaibleTalkTime_ = now + length * SuccessfulPhraseCooldownCounter;
        } else {
            nextAvaibleTalkTime_ = now + length;
        }
        return;
    }
}

bool TalkingObject::IsGreetingAvaible() {
    if (!parentNPC_) parentNPC_ = GetComponentInParent<BaseNPC>(true);
    const BaseNPC* body = parentNPC_.Get();
    return body && body->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

}  // namespace Game::Enemy
