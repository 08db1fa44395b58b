#pragma once
// Development panels on Dear ImGui. Panels are functions that call ImGui; they run once per
// frame in the GUI pass, after the 3D frame and the canvases are drawn, and only while a window
// with an OpenGL context exists (never in headless runs). The package's SDL2 and OpenGL3
// backends drive it: SDL events are watched as they arrive, so the platform needs no change.
#include "engine/scene/System.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <map>

namespace engine {

class Texture;

class DevGui : public System {
public:
    using PanelId = uint64_t;

    // True once the backends run on the window's context.
    static bool Active();
    static PanelId AddPanel(std::function<void()> draw);
    static void RemovePanel(PanelId id);
    // A texture for ImGui::Image; 0 until the renderer has uploaded it.
    static ImTextureID TextureId(const Texture& texture);

    ~DevGui() override;
    int Order() const override { return 1100; }  // after the render system drew the frame
    void OnRender() override;

private:
    bool Start();
    std::map<PanelId, std::function<void()>> panels_;
    PanelId next_ = 0;
    void* glContext_ = nullptr;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace engine
