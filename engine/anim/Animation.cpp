/*
 * Plays one clip at a time on a transform hierarchy, keeping the position as a fraction of the
 * clip length. Play resolves the bones and applies the first pose; each Evaluate then advances the
 * fraction, collects the events passed, applies the pose and sends the events. OnEnable registers
 * with the animation system and OnDisable takes the component out again.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Animation::Animation(std::shared_ptr<const AnimationClip> clip) {
    SetClip(std::move(clip));
}

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    // A null clip clears the default but leaves the clips already added.
    clip_ = clip;
    if (clip) AddClip(std::move(clip));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

void Animation::OnEnable() {
    AnimationSystem::Instance().Add(this);
    // Once autoPlayed_ is set, enabling the object again does not restart the clip.
    if (playAutomatically && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void Animation::OnDisable() {
    if (auto* s = World::Get().GetSystem<AnimationSystem>()) s->Remove(this);
}

bool Animation::Play() {
    return clip_ ? Play(clip_->name) : false;
}

bool Animation::Play(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it == clips_.end()) {
        Log::Warning("Animation on '{}' has no clip '{}'", gameObject().Name(), name);
        return false;
    }
    playing_ = it->second.get();
    bones_.clear();
    for (const auto& track : playing_->tracks) {
        Transform* t = transform().Find(track.bone);
        // A bone that was not found keeps its null entry, so bones_[i] still belongs to tracks[i].
        bones_.push_back(t);
    }
    normalized_ = speed < 0 ? 1.0 : 0.0;
    fresh_ = true;
    Sample();
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    bones_.clear();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ && playing_->name == name;
}

float Animation::time() const {
    return playing_ ? playing_->SampleTime(normalized_) : 0.f;
}

void Animation::Sample() {
    float t = playing_->SampleTime(normalized_);
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* b = bones_[i];
        if (!b) continue;
        const BoneTrack& track = playing_->tracks[i];
        if (!track.rotation.empty()) b->SetLocalRotation(playing_->SampleRotation(track, t));
        if (!track.position.empty()) b->SetLocalPosition(playing_->SamplePosition(track, t));
    }
}

void Animation::Evaluate(double deltaTime) {
    if (!playing_) return;
    const AnimationClip* clip = playing_;
    double before = normalized_;
    // With a length of 2 and a speed of 1, a step of 0.5 adds 0.25.
    normalized_ += deltaTime * speed / clip->length;
    // A step that moves nothing does not end the clip; otherwise a fresh clip at 0.0 would stop on
    // a zero time step.
    bool ended = !clip->IsLooping() && clip->wrapMode != AnimationWrapMode::ClampForever &&
                 (normalized_ >= 1.0 || normalized_ <= 0.0) && normalized_ != before;
    passed_.clear();
    clip->EventsPassed(before, normalized_, fresh_, passed_);
    fresh_ = false;
    Sample();
    // Events may stop or replace the clip.
    std::vector<std::pair<std::string, std::any>> calls;
    // Names and parameters are copied because a receiver may replace the clip that the events
    // point into.
    for (const AnimationEvent* e : passed_) calls.emplace_back(e->functionName, e->parameter);
    // The final pose is already applied. Stopping comes before the messages, so a clip started by
    // a receiver keeps playing.
    if (ended && playing_ == clip) Stop();
    for (const auto& [fn, arg] : calls)
        if (!gameObject().SendMessage(fn, arg))
            Log::Warning("Animation event '{}' on '{}' has no receiver", fn, gameObject().Name());
}

}  // namespace engine
