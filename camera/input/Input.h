#pragma once
// One input slot of the hub: written by the active preset during the frame's refresh.
#include "camera/input/InputType.h"
#include "engine/math/Types.h"

#include <variant>

namespace Game::Character {

// A slot's value: none, a flag, a number, a 2D or a 3D vector.
using InputValue = std::variant<std::monostate, bool, float, engine::Vec2, engine::Vec3>;

class Input {
public:
    // Written since the last clearing, i.e. during this frame's refresh.
    bool Valid = false;
    InputType Type = InputType::Pan;
    // The last value written; it stays when Valid is cleared.
    InputValue Value;
    // A preset may write the slot only while this is set.
    bool Enabled = true;

    // The value when it holds a T, else `fallback` (Valid is not looked at).
    template <typename T>
    T Get(const T& fallback) const {
        if (const T* v = std::get_if<T>(&Value)) return *v;
        return fallback;
    }
};

}  // namespace Game::Character
