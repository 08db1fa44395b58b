#include "engine/ui/DevGui.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

#ifdef HEROCITY_IMGUI_BACKENDS
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#endif

#include <vector>

namespace engine {
namespace {

#ifdef HEROCITY_IMGUI_BACKENDS
int WatchEvent(void*, SDL_Event* e) {
    if (ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(e);
    return 0;
}
#endif

}  // namespace

bool DevGui::Active() {
    const DevGui* g = World::Get().GetSystem<DevGui>();
    return g && g->started_;
}

DevGui::PanelId DevGui::AddPanel(std::function<void()> draw) {
    DevGui& g = World::Get().GetOrAddSystem<DevGui>();
    g.panels_[++g.next_] = std::move(draw);
    return g.next_;
}

void DevGui::RemovePanel(PanelId id) {
    if (DevGui* g = World::Get().GetSystem<DevGui>()) g->panels_.erase(id);
}

ImTextureID DevGui::TextureId(const Texture& texture) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture.gpuHandle));
}

bool DevGui::Start() {
#ifdef HEROCITY_IMGUI_BACKENDS
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    void* context = SDL_GL_GetCurrentContext();
    if (!window || !context) return false;  // headless: stay off and ask again next frame
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("The development GUI could not start on this window");
        ImGui::DestroyContext();
        failed_ = true;
        return false;
    }
    SDL_AddEventWatch(WatchEvent, nullptr);
    glContext_ = context;
    started_ = true;
    return true;
#else
    failed_ = true;
    return false;
#endif
}

void DevGui::OnRender() {
    if (failed_ || (!started_ && !Start())) return;
#ifdef HEROCITY_IMGUI_BACKENDS
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Copied: a panel may add or remove panels.
    std::vector<std::function<void()>> panels;
    for (const auto& [id, fn] : panels_) panels.push_back(fn);
    for (const auto& fn : panels) fn();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#endif
}

DevGui::~DevGui() {
#ifdef HEROCITY_IMGUI_BACKENDS
    if (!started_) return;
    SDL_DelEventWatch(WatchEvent, nullptr);
    // GPU objects go with their context; release them only while it is still current.
    if (SDL_GL_GetCurrentContext() == glContext_) ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
#endif
}

}  // namespace engine
