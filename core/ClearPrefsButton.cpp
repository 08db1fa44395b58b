#include "core/ClearPrefsButton.h"

#include "core/BaseProfile.h"
#include "player/PlayerInfoManager.h"

namespace core {

void ClearPrefsButton::Click() {
    BaseProfile::ClearProfile();
    // The running progress values would write the wiped progress back at the next full write.
    Game::Character::PlayerInfoManager::ReloadFromStore();
}

}  // namespace core
