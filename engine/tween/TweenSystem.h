#pragma once
// Owns and advances the world's tweens once per frame, after the behaviours' Update.
#include "engine/scene/System.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class TweenSystem : public System {
public:
    static TweenSystem& Get();

    Tween* Find(Tween::Id id) const;
    size_t Count() const { return tweens_.size(); }
    void OnUpdate(double dt) override;

private:
    friend class Tween;
    Tween& Add(std::unique_ptr<Tween> t);
    std::vector<std::unique_ptr<Tween>> tweens_;
    Tween::Id next_ = 0;
};

}  // namespace engine
