#pragma once
// 32 named layers, as render culling masks and physics collision masks read them.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    static void SetName(int layer, const std::string& name);
    static const std::string& Name(int layer);
    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    // Mask of every layer except Ignore Raycast, as ray casts use by default.
    static constexpr uint32_t kDefaultRaycast = ~(1u << kIgnoreRaycast);
};

}  // namespace engine
