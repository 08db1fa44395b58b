#pragma once
// A notification that listeners add and remove: every listener runs, in the order added. A
// listener removed during a raise is skipped if its turn has not come yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Game::Character {

template <typename... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler handler) {
        auto e = std::make_shared<Entry>();
        e->id = ++lastId_;
        e->fn = std::move(handler);
        entries_.push_back(std::move(e));
        return lastId_;
    }
    void Remove(Handle handle) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->id == handle) {
                entries_[i]->removed = true;
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void operator()(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (!e->removed && e->fn) e->fn(args...);
    }

private:
    struct Entry {
        Handle id = 0;
        Handler fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Handle lastId_ = 0;
};

}  // namespace Game::Character
