#pragma once
// Places the menu's profile buttons (clear the progress, clear every stored value) and the save
// migration's message panel.
namespace engine {
class Scene;
}

namespace content {

// Needs the save migration placed first.
void PlaceProfileResetMenu(engine::Scene& scene);

}  // namespace content
