/*
 * Binds the big variant to its own config component; the base class does the rest.
 */
#include "camera/modes/ThirdPersonCameraModeBIG.h"

#include "camera/configs/ThirdPersonConfigBIG.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Modes {

void ThirdPersonCameraModeBIG::BindTable() { config = GetComponent<Configs::ThirdPersonConfigBIG>(); }

}  // namespace Game::Character::Modes
