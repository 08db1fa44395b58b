#pragma once
// Places the save migration (with its message panel) in a scene being built.
namespace engine {
class Scene;
}

namespace content {

void PlaceSaveMigration(engine::Scene& scene);

}  // namespace content
