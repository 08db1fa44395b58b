/*
 * Keeps a callback list per object, keyed by instance id, and empties it once the callbacks have
 * run.
 */
#include "core/PoolEventProcessor.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

bool PoolEventProcessor::AddEvent(engine::GameObject* go, PoolEvent event) {
    auto& list = events_[go->InstanceId()];
    // On a duplicate the earlier entry keeps its place and its function.
    if (std::find(list.begin(), list.end(), event) != list.end()) return false;
    list.push_back(std::move(event));
    return true;
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(engine::GameObject* go) {
    auto it = events_.find(go->InstanceId());
    if (it == events_.end()) return;
    // Walk a copy: a callback may touch the list; everything is forgotten afterwards.
    const std::vector<PoolEvent> list = it->second;
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
        try {
            (*e)(go);
        } catch (const std::exception& ex) {
            engine::Log::Error("{}", ex.what());
        } catch (...) {
            engine::Log::Error("unknown error in a before-return callback");
        }
    }
    // Looked up afresh, since a callback registering on another object may rehash the map and
    // invalidate `it`. Callbacks added to this object during the walk are dropped unrun.
    events_[go->InstanceId()].clear();
}

size_t PoolEventProcessor::EventCount(const engine::GameObject* go) const {
    auto it = events_.find(go->InstanceId());
    return it == events_.end() ? 0 : it->second.size();
}
