#pragma once
// Shared helpers of the animation tests: a world reset per test and small skeletons.
#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace animtest {

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

// A clip of `seconds` that only turns one bone, so states can be told apart by pose.
inline std::shared_ptr<engine::AnimationClip> MarkerClip(const std::string& name, double seconds, bool loop,
                                                         float angle = 10.f) {
    engine::ClipBuilder b(name);
    b.Length(seconds).Key(0, "Bone", engine::math::Euler(angle, 0, 0));
    if (loop) b.Loop();
    return b.Build();
}

// A root object with a child "Bone" and an animator running `controller`.
inline engine::Animator* MakeAnimated(std::shared_ptr<engine::AnimatorController> controller,
                                      const std::string& name = "Body") {
    auto* root = engine::GameObject::Create(name);
    engine::GameObject::Create("Bone", &root->transform());
    return root->AddComponent<engine::Animator>(std::move(controller));
}

// The local pitch of a rotation in degrees, in (-180, 180].
inline float Pitch(const engine::Quat& q) {
    float x = engine::math::EulerAngles(q).x;
    return x > 180.f ? x - 360.f : x;
}

inline void Step(engine::Animator* a, double dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) a->Evaluate(dt);
}

}  // namespace animtest
