#pragma once
// The game's named layers. The numbers are fixed: content and code compare some of them directly
// (ragdolls use 12, thrown nets hit 8, 13, 14 and 15, the mini-map renders 21).
namespace engine {

namespace PhysicsLayer {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Terrain = 8;
inline constexpr int BigDynamic = 9;
inline constexpr int CollisionSensor = 10;
inline constexpr int TrafficPseudoObstacles = 11;
inline constexpr int SmallDynamic = 12;
inline constexpr int SimpleStaticObject = 13;
inline constexpr int ComplexStaticObject = 14;
inline constexpr int Character = 15;
inline constexpr int AmbiantSound = 16;
inline constexpr int MiniMap = 21;
}  // namespace PhysicsLayer

// Names the layers above (engine::Layers). Called once at start-up.
void RegisterPhysicsLayers();

}  // namespace engine
