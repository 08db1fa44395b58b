/*
 * Maps scene names to builder functions and turns load requests into calls to the world's
 * LoadSceneNow. A plain request made inside a frame is queued to the frame's end, while
 * asynchronous ones sit in a list that AdvanceAsyncLoads steps until they may activate. Listeners
 * are kept in two lists that NotifyLoaded and NotifyUnloaded run through. All of this shares one
 * static State.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::string> order;
    std::vector<std::function<void(Scene&)>> loaded, unloaded;
    std::vector<std::shared_ptr<AsyncOperation>> async;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    // Registering a name again swaps its builder but keeps its place in the order.
    if (!S().builders.count(name)) S().order.push_back(name);
    S().builders[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) { return S().builders.count(name) > 0; }

std::vector<std::string> SceneManager::Names() { return S().order; }

bool SceneManager::LoadScene(const std::string& name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        return false;
    }
    // The builder is copied, so a queued load runs the one registered at the time of this call.
    // Inside a frame, true means only that the load was queued.
    Builder b = it->second;
    World& w = World::Get();
    if (w.InFrame())
        w.ScheduleAtFrameEnd([name, b] { World::Get().LoadSceneNow(name, b); });
    else
        w.LoadSceneNow(name, b);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!Has(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        op->done_ = true;
        return op;
    }
    S().async.push_back(op);
    return op;
}

void SceneManager::AdvanceAsyncLoads() {
    auto list = S().async;
    for (auto& op : list) {
        if (op->done_) continue;
        // Loading is quick here; progress climbs over a few frames and holds at 0.9.
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        // Progress reads 0.3, 0.6, then 0.9, so activation comes on the third call at the
        // earliest. While allowSceneActivation is false the operation stays in the list at 0.9.
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            std::string name = op->scene_;
            // The queued load doesn't keep the operation alive: if the caller has dropped it, the
            // scene still loads but completed isn't called.
            std::weak_ptr<AsyncOperation> weak = op;
            World::Get().ScheduleAtFrameEnd([name, weak] {
                auto it = S().builders.find(name);
                if (it != S().builders.end()) World::Get().LoadSceneNow(name, it->second);
                if (auto o = weak.lock()) {
                    o->progress_ = 1.f;
                    o->done_ = true;
                    if (o->completed) o->completed();
                }
            });
            op->done_ = true;  // no second activation; completion is reported after the load
            op->progress_ = 0.9f;
        }
    }
    std::erase_if(S().async, [](const auto& o) { return o->done_; });
}

Scene& SceneManager::ActiveScene() { return World::Get().ActiveScene(); }

void SceneManager::OnSceneLoaded(std::function<void(Scene&)> fn) { S().loaded.push_back(std::move(fn)); }
void SceneManager::OnSceneUnloaded(std::function<void(Scene&)> fn) { S().unloaded.push_back(std::move(fn)); }
void SceneManager::ClearListeners() {
    S().loaded.clear();
    S().unloaded.clear();
    S().async.clear();
}

void SceneManager::NotifyLoaded(Scene& s) {
    // A copy is walked, so a listener may add or clear listeners; the change counts from the next
    // notification.
    auto list = S().loaded;
    for (auto& f : list) f(s);
}
void SceneManager::NotifyUnloaded(Scene& s) {
    auto list = S().unloaded;
    for (auto& f : list) f(s);
}

}  // namespace engine
