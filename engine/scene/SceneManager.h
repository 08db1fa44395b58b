#pragma once
// Scenes are builder functions registered by name, loaded synchronously or asynchronously.
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An asynchronous load: progress climbs over frames and holds at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    std::function<void()> completed;

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0.f;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // Inside a frame the load happens at the end of the frame; outside a frame at once.
    // An unknown name is logged and ignored (returns false).
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& ActiveScene();

    // Listeners: called after a scene's objects are built and awake, and before one unloads.
    static void OnSceneLoaded(std::function<void(Scene&)> fn);
    static void OnSceneUnloaded(std::function<void(Scene&)> fn);
    static void ClearListeners();

    // Internal: the world advances asynchronous loads once per frame.
    static void AdvanceAsyncLoads();
    static void NotifyLoaded(Scene& s);
    static void NotifyUnloaded(Scene& s);
};

}  // namespace engine
