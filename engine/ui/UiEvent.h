#pragma once
// A list of listeners for a widget event (a button's click, a slider's change). Listeners added
// or removed while it is being invoked take effect from the next invocation.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle AddListener(Listener fn) {
        listeners_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void RemoveListener(Handle h) {
        std::erase_if(listeners_, [h](const Entry& e) { return e.handle == h; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const Entry& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        Handle handle;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    Handle next_ = 0;
};

}  // namespace engine
