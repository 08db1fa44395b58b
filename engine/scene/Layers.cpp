/*
 * Maps 32 layer indices to names and back, and builds bit masks from names. The table is shared by
 * the whole program and starts with five names set; the other slots are empty until SetName fills
 * them.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layer index out of range: {}", layer);
        return;
    }
    Names()[static_cast<size_t>(layer)] = name;
}

const std::string& Layers::Name(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return Names()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    // "Water" and "UI" give bits 4 and 5, so 0x30. An unknown name becomes -1, for which Bit
    // returns 0.
    for (const char* n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine
