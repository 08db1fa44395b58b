#pragma once

namespace content {

// Registers every scene, template and serializable type of the game. Called once at start-up.
void RegisterAll();

}  // namespace content
