#pragma once
namespace core {

// Describes the game's stored types to the tag registry, so texts can name them from the start.
void RegisterSerializableTypes();

}  // namespace core
