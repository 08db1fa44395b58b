#pragma once
// Short constructors for the tables' code defaults.
#include "camera/configs/Config.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace Game::Character::Configs::Defaults {

inline std::unique_ptr<Param> Range(float value, float min, float max) {
    return std::make_unique<RangeParam>(value, min, max);
}
inline std::unique_ptr<Param> Bool(bool value) {
    return std::make_unique<BoolParam>(value);
}
inline std::unique_ptr<Param> Vector3(float x, float y, float z) {
    return std::make_unique<Vector3Param>(engine::Vec3{x, y, z});
}
inline std::unique_ptr<Param> Vector2(float x, float y) {
    return std::make_unique<Vector2Param>(engine::Vec2{x, y});
}
inline std::unique_ptr<Param> String(std::string value) {
    return std::make_unique<StringParam>(std::move(value));
}
inline std::unique_ptr<Param> Selection(int32_t index, std::vector<std::string> options) {
    return std::make_unique<SelectionParam>(index, std::move(options));
}

// Adds `mode` as a copy of `from` (when given) and returns it for changes.
inline Config::ParamMap& NewMode(Config::ParamsMap& params, const std::string& mode,
                                 const Config::ParamMap* from) {
    Config::ParamMap copy;
    if (from)
        for (const auto& [key, p] : *from) copy[key] = p->Clone();
    params[mode] = std::move(copy);
    return params[mode];
}

// Modes that are copies of "Default" (built first), in table order.
inline void AddCopiesOfDefault(Config::ParamsMap& params, std::initializer_list<const char*> modes) {
    for (const char* m : modes) {
        Config::ParamMap copy;
        for (const auto& [key, p] : params[Config::kDefaultMode]) copy[key] = p->Clone();
        params[m] = std::move(copy);
    }
}

}  // namespace Game::Character::Configs::Defaults
