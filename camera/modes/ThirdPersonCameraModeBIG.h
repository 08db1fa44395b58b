#pragma once
// The follow camera of the big player models: its own table, the table's side offset, and no pull
// behind the hero unless the player rotated by hand and let go.
#include "camera/modes/ThirdPersonCameraMode.h"

namespace Game::Character::Modes {

class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

protected:
    bool Big() const override { return true; }
    void BindTable() override;
};

}  // namespace Game::Character::Modes
