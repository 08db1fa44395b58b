#include "hud/MetroManager.h"

#include "hud/Metro.h"

#include <algorithm>

namespace Game::GlobalComponent {

void MetroManager::RegisterMetro(Metro* station) {
    if (!station) return;
    if (std::none_of(metros_.begin(), metros_.end(), [station](const auto& m) { return m.Get() == station; }))
        metros_.emplace_back(station);
}

}  // namespace Game::GlobalComponent
