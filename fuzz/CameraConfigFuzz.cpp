// Feeds arbitrary text to the camera parameter tables as their text in the data folder would be,
// then writes each table back, reads that again, and switches and blends through its modes.
#include "FuzzCommon.h"
#include "camera/CameraRegistration.h"
#include "camera/configs/DebugConfig.h"
#include "camera/configs/ThirdPersonConfig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Game::Character::Configs;

namespace {

void Exercise(Config& table, const std::string& text) {
    table.LoadCodeDefaults();
    if (!table.DeserializeText(text)) return;
    std::string written = table.SerializeText();
    table.LoadCodeDefaults();
    if (!table.DeserializeText(written)) __builtin_trap();  // our own text must read back
    if (table.SerializeText() != written) __builtin_trap();
    std::vector<std::string> modes;
    for (const auto& [mode, params] : table.Params) modes.push_back(mode);
    for (const std::string& mode : modes) {
        table.SetCameraMode(mode);
        table.UpdateBlend();
        // Each key read as the kind it holds, as the camera modes read them.
        for (const auto& [key, param] : table.CurrentParams()) {
            switch (param->Type()) {
                case ConfigValue::Range: (void)table.GetFloat(key); break;
                case ConfigValue::Vector3: (void)table.GetVector3(key); break;
                case ConfigValue::Vector2: (void)table.GetVector2(key); break;
                case ConfigValue::Bool: (void)table.GetBool(key); break;
                case ConfigValue::String: (void)table.GetString(key); break;
                case ConfigValue::Selection: (void)table.GetSelection(key); break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Config* tables[2] = {};
    static const bool ready = [] {
        fuzz::QuietLog();
        Game::Character::RegisterCamera();
        engine::World::Reset();
        tables[0] = engine::GameObject::Create("ThirdPerson")->AddComponent<ThirdPersonConfig>();
        tables[1] = engine::GameObject::Create("Debug")->AddComponent<DebugConfig>();
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (Config* table : tables) Exercise(*table, text);
    return 0;
}
