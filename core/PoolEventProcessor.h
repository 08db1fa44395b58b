#pragma once
// One-shot callbacks that run just before a pooled object goes back to its pool.
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class PoolEventProcessor {
public:
    // A callback taking the pooled object. Two callbacks are equal when they name the same
    // receiver and the same operation, so registering one twice keeps a single entry.
    class PoolEvent {
    public:
        PoolEvent() = default;
        // An operation of `receiver` named by the caller.
        PoolEvent(const void* receiver, std::string operation, std::function<void(engine::GameObject*)> fn)
            : receiver_(receiver), operation_(std::move(operation)), fn_(std::move(fn)) {}
        // A member function of `receiver`.
        template <typename R>
        PoolEvent(R* receiver, void (R::*method)(engine::GameObject*))
            : receiver_(receiver),
              operation_(MethodKey(method)),
              fn_([receiver, method](engine::GameObject* go) { (receiver->*method)(go); }) {}

        void operator()(engine::GameObject* go) const {
            if (fn_) fn_(go);
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }
        bool operator==(const PoolEvent& o) const {
            return receiver_ == o.receiver_ && operation_ == o.operation_;
        }

    private:
        template <typename M>
        static std::string MethodKey(M method) {
            std::string key(sizeof(M), '\0');
            std::memcpy(key.data(), &method, sizeof(M));
            return key;
        }
        const void* receiver_ = nullptr;
        std::string operation_;
        std::function<void(engine::GameObject*)> fn_;
    };

    // False when an equal callback is already registered on the object.
    bool AddEvent(engine::GameObject* go, PoolEvent event);
    // Runs the object's callbacks from the last registered to the first, then forgets them. A
    // callback that throws is logged and the others still run.
    void InvokeBeforeReturnToPoolEvents(engine::GameObject* go);
    size_t EventCount(const engine::GameObject* go) const;

private:
    std::unordered_map<uint64_t, std::vector<PoolEvent>> events_;
};
