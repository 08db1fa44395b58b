#pragma once
// The components of one kind whose enable hook ran and whose disable hook did not, in creation
// order: what a system serves each frame without searching the scene. A component joins from its
// OnEnable and leaves from its OnDisable and its destructor.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class EnabledList {
public:
    static const std::vector<T*>& Items() { return List(); }
    static void Join(T* c) {
        Leave(c);
        auto& l = List();
        auto it = std::upper_bound(l.begin(), l.end(), c,
                                   [](const T* a, const T* b) { return a->CreationIndex() < b->CreationIndex(); });
        l.insert(it, c);
    }
    static void Leave(T* c) {
        auto& l = List();
        l.erase(std::remove(l.begin(), l.end(), c), l.end());
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
