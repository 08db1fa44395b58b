#pragma once
// The voice of a non-player character: phrases by kind, each a set of clips with a chance to be
// spoken, and a pause after each attempt.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Game::Enemy {

class BaseNPC;

class TalkingObject : public engine::Behaviour {
public:
    enum class PhraseType { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };
    struct Phrase {
        PhraseType Type = PhraseType::Greeting;
        std::vector<std::shared_ptr<engine::AudioClip>> Clips;
        float ChanceToProc = 1.f;
    };

    static constexpr float SuccessfulPhraseCooldownCounter = 2.f;

    std::vector<Phrase> Phrases;
    engine::Weak<engine::AudioSource> audioSource;

    // A spoken phrase blocks talking for twice its clip's length, a skipped one for its length.
    void TalkPhraseOfType(PhraseType type);
    // The character is calm (its body holds the simple behaviour).
    bool IsGreetingAvaible();

    // Phrases spoken in this run, by kind (the run's summary).
    static int Spoken(PhraseType type) { return spoken_[static_cast<int>(type)]; }
    static void ResetSpoken() { spoken_[0] = spoken_[1] = spoken_[2] = spoken_[3] = 0; }

private:
    static inline int spoken_[4] = {0, 0, 0, 0};
    double nextAvaibleTalkTime_ = 0;
    engine::Weak<BaseNPC> parentNPC_;
};

}  // namespace Game::Enemy
