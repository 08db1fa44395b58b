/*
 * Holds the tweens in a list of owning pointers, numbers them from 1 and, once per update,
 * advances the live ones by game or real time. Ended tweens are skipped by Find and erased after
 * the loop.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

TweenSystem& TweenSystem::Get() { return World::Get().GetOrAddSystem<TweenSystem>(); }

Tween& TweenSystem::Add(std::unique_ptr<Tween> t) {
    t->id_ = ++next_;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween* TweenSystem::Find(Tween::Id id) const {
    for (const auto& t : tweens_)
        if (t->id_ == id && !t->killed_ && !t->finished_) return t.get();
    return nullptr;
}

void TweenSystem::OnUpdate(double) {
    const auto game = static_cast<float>(Time::DeltaTime());
    const auto real = static_cast<float>(Time::UnscaledDeltaTime());
    // Tweens made by callbacks join the list and start advancing next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference is to the pointed-to tween, so it survives the list growing during a
        // callback.
        Tween& t = *tweens_[i];
        if (t.killed_ || t.finished_) continue;
        t.Advance(t.time_ == TweenTime::Real ? real : game);
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->killed_ || t->finished_; });
}

}  // namespace engine
