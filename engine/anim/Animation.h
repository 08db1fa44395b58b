#pragma once
// Plays single clips on the object's bones (props, doors, worms): no state machine. Each clip
// is known by its name; Play starts one from its beginning. A clip that does not loop stops at
// its end (ClampForever holds the last pose and keeps playing). Clip events fire as with the
// Animator.
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;

class Animation : public Behaviour {
public:
    Animation() = default;
    explicit Animation(std::shared_ptr<const AnimationClip> clip);

    // The default clip (also added to the clips by name).
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool playAutomatically = true;
    float speed = 1.f;

    // Plays the default clip, or the named one, from its start; false when there is none.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip.
    float time() const;

    void Evaluate(double deltaTime);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sample();
    std::shared_ptr<const AnimationClip> clip_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    const AnimationClip* playing_ = nullptr;
    std::vector<Transform*> bones_;  // per track of the playing clip
    double normalized_ = 0;
    bool fresh_ = false;
    bool autoPlayed_ = false;
    std::vector<const AnimationEvent*> passed_;
};

}  // namespace engine
