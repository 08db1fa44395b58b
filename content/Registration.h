#pragma once
#include <string>

namespace content {

// Registers every scene, template and serializable type of the game. Called once at start-up;
// calling it again does nothing.
void RegisterAll();

// The scene a plain start opens.
std::string FirstScene();

}  // namespace content
