#pragma once
namespace Game::Character {

// Describes the camera texts' types to the tag registry, so texts can name them from the start.
void RegisterCamera();

}  // namespace Game::Character
