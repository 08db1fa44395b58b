#pragma once
#include <string>
// The scripted player of demonstrations and soak runs (--autoplay): it publishes the named axes and
// buttons a person would, so every run goes through the same input path as a played one.
namespace engine {
struct RunOptions;
}

namespace content {

// Runs the scripted route (content/autoplay) each frame.
void AutoplayFrame(const engine::RunOptions& options);
// Where the main camera ended and in which sector, for the end-of-run summary.
std::string ViewSummary();
// The free camera's flight over the towers: the route while the scene has no hero.
void AddCameraFlightLeg();

}  // namespace content
