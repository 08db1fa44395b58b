#include "camera/CameraRegistration.h"

#include "camera/configs/Config.h"

namespace Game::Character {

void RegisterCamera() {
    Configs::Config::ObjectMapType();
    Configs::Config::ObjectArrayType();
    Configs::Config::BlendTimesType();
}

}  // namespace Game::Character
