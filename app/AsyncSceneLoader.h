#pragma once
// Loads a scene asynchronously behind a loading panel and a progress bar; the new scene comes up
// on the frame after its progress reached 0.9.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
class Slider;
}  // namespace engine

class AsyncSceneLoader : public engine::Behaviour {
public:
    engine::Weak<engine::Slider> m_Slider;
    engine::Weak<engine::GameObject> m_Panel;
    float progress = 0.f;
    bool loading = false;

    void LoadScene(const std::string& name);
    void Update() override;

private:
    std::string scene_;
    std::shared_ptr<engine::AsyncOperation> operation_;
    bool started_ = false;
    bool activationAllowed_ = false;
};
