#include "hud/InGameLogManager.h"

#include <array>
#include <string_view>

namespace Game::GlobalComponent {

namespace {
struct Preset {
    std::string_view format;
    engine::Color color;
};
constexpr size_t kTypes = 16;
const std::array<Preset, kTypes>& Presets() {
    static const std::array<Preset, kTypes> presets{{
        {"{0}$", {0.8f, 1.f, 0.8f, 1.f}},
        {"+{0}HP", {1.f, 0.8f, 0.8f, 1.f}},
        {"{0}", {0.7f, 0.4f, 0.7f, 1.f}},
        {"{0} ammo", {0.8f, 0.8f, 0.8f, 1.f}},
        {"{0}", {0.8f, 0.8f, 1.f, 1.f}},
        {"'{0}' starting.", {1.f, 1.f, 0.8f, 1.f}},
        {"'{0}' complete!", {1.f, 1.f, 0.8f, 1.f}},
        {"'{0}' failed!", {1.f, 0.f, 0.f, 1.f}},
        {"{0}", {1.f, 0.8f, 0.1f, 1.f}},
        {"+{0} seconds", {1.f, 0.5f, 0.5f, 1.f}},
        {"{0}", {0.f, 0.5f, 1.f, 1.f}},
        {"+{0} enegry", {1.f, 0.5f, 1.f, 1.f}},
        {"+{0} EXP", {0.f, 0.8f, 0.f, 1.f}},
        {"+{0} Gems", {1.f, 1.f, 1.f, 1.f}},
        {"+{0}", {1.f, 1.f, 1.f, 1.f}},
        {"{0}$", {1.f, 0.f, 0.f, 1.f}},
    }};
    return presets;
}
const Preset& PresetOf(MessageType type) {
    return Presets().at(static_cast<size_t>(type));
}
}  // namespace

std::string InGameLogManager::Format(MessageType messageType, const std::string& text) {
    std::string out(PresetOf(messageType).format);
    const size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, text);
    return out;
}

engine::Color InGameLogManager::ColorOf(MessageType messageType) {
    return PresetOf(messageType).color;
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& text) {
    messageStack_.push_back({Format(messageType, text), ColorOf(messageType)});
}

}  // namespace Game::GlobalComponent
