#pragma once
// Places the camera framework's scene parts that the game scene needs: the input hub with the
// game preset under the camera root, the pointer lock and the explosion effect.
namespace engine {
class Scene;
}

namespace content {

void PlaceCameraFramework(engine::Scene& scene);

}  // namespace content
