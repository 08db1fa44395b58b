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
    // The texture for ImGui (uploaded on first use and after its pixels change); null while
    // inactive. Texture rows run bottom-up: flip v (as Image and DrawTexture do).
    static ImTextureID TextureId(const Texture& texture);
    // The whole texture in the current window.
    static void Image(const Texture& texture, const ImVec2& size);
    // A texture in a screen rectangle (ImGui pixels, origin top left) behind the panels: stretched,
    // or scaled to fit inside it keeping its aspect ratio.
    static void DrawTexture(const ImVec2& min, const ImVec2& size, const Texture& texture, bool scaleToFit);

    ~DevGui() override;
    int Order() const override { return 1100; }  // after the render system drew the frame
    void OnRender() override;

private:
    bool Start();
    void ReleaseTextures(bool all);
    struct GlTexture {
        unsigned name = 0;
        uint64_t version = 0;
    };
    std::map<PanelId, std::function<void()>> panels_;
    std::map<uint32_t, GlTexture> textures_;  // by texture id
    PanelId next_ = 0;
    void* glContext_ = nullptr;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace engine
