#pragma once
// A map from text to T that keeps insertion order and holds move-only values (the tables own
// their parameters). Lookups are linear: tables hold a few dozen keys.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game::Character::Configs {

template <typename T>
class OrderedTable {
public:
    using Entry = std::pair<std::string, T>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedTable() = default;
    OrderedTable(OrderedTable&&) noexcept = default;
    OrderedTable& operator=(OrderedTable&&) noexcept = default;
    OrderedTable(const OrderedTable&) = delete;
    OrderedTable& operator=(const OrderedTable&) = delete;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(std::string_view key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }
    const_iterator find(std::string_view key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }
    // The same as find, looking first at position `hint` (tables built from one list of keys hold
    // them in the same order, so a walk over one finds the others' entries at once).
    iterator find(std::string_view key, size_t hint) {
        if (hint < entries_.size() && entries_[hint].first == key) return entries_.begin() + static_cast<std::ptrdiff_t>(hint);
        return find(key);
    }
    const_iterator find(std::string_view key, size_t hint) const {
        if (hint < entries_.size() && entries_[hint].first == key) return entries_.begin() + static_cast<std::ptrdiff_t>(hint);
        return find(key);
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The value under the key; a new key is added at the end with a default value.
    T& operator[](std::string_view key) {
        auto it = find(key);
        if (it != entries_.end()) return it->second;
        entries_.emplace_back(std::string(key), T{});
        return entries_.back().second;
    }
    void erase(std::string_view key) {
        auto it = find(key);
        if (it != entries_.end()) entries_.erase(it);
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace Game::Character::Configs
