#include "hud/Metro.h"

#include "hud/MetroManager.h"

namespace Game::GlobalComponent {

void Metro::Start() {
    if (MetroManager::InstanceExists()) MetroManager::Instance()->RegisterMetro(this);
}

}  // namespace Game::GlobalComponent
