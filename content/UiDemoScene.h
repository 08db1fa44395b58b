#pragma once
// A sample canvas (buttons, a slider, filled images, text) and a development panel, for looking at
// the UI toolkit and for its screenshot test.
namespace content {

inline constexpr const char* kUiDemoScene = "UiDemo";

void RegisterUiDemoScene();

}  // namespace content
