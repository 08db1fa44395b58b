/*
 * Hosts Dear ImGui inside the game's own SDL window and OpenGL context. OnRender starts it lazily
 * through Start, runs the registered panels between NewFrame and Render, and draws the result.
 * TextureId keeps a GL copy of each engine texture shown, keyed by texture id and refreshed when
 * its version changes, and ReleaseTextures drops copies whose texture is gone. Without
 * HEROCITY_IMGUI_BACKENDS it never starts, so panels are stored but not run.
 */
#include "engine/ui/DevGui.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

#ifdef HEROCITY_IMGUI_BACKENDS
#include <SDL.h>
#include <epoxy/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#endif

#include <vector>

namespace engine {
namespace {

#ifdef HEROCITY_IMGUI_BACKENDS
// Sees events as SDL queues them, without taking them from the game; SDL ignores the return value
// of an event watch.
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

// Ids count up from 1 and are not reused after a removal.
DevGui::PanelId DevGui::AddPanel(std::function<void()> draw) {
    DevGui& g = World::Get().GetOrAddSystem<DevGui>();
    g.panels_[++g.next_] = std::move(draw);
    return g.next_;
}

void DevGui::RemovePanel(PanelId id) {
    if (DevGui* g = World::Get().GetSystem<DevGui>()) g->panels_.erase(id);
}

ImTextureID DevGui::TextureId(const Texture& texture) {
    DevGui* g = World::Get().GetSystem<DevGui>();
    if (!g || !g->started_) return nullptr;
    // Render targets live on the GPU only: the renderer's own texture is the one to show.
    if (texture.IsRenderTexture()) return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture.gpuHandle));
#ifdef HEROCITY_IMGUI_BACKENDS
    // A first request creates the entry, whose zero name then leads to a new GL texture.
    GlTexture& t = g->textures_[texture.Id()];
    if (t.name == 0) glGenTextures(1, &t.name);
    if (t.version != texture.Version()) {
        // The caller's binding is saved and put back below, so an upload in mid-frame does not
        // disturb other GL code.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, t.name);
        const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are tightly packed: a one-byte format 5 pixels wide has 5-byte rows, which the
        // default alignment of 4 would read as 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool coverage = texture.Format() == TextureFormat::R8;
        if (coverage) {
            // Coverage textures show as white with that alpha, as the renderer draws them.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        // When the pixel data does not match the size, null is passed: GL then allocates the
        // texture without reading beyond the buffer.
        const bool complete = texture.Pixels().size() ==
                              static_cast<size_t>(texture.Width()) * texture.Height() * (coverage ? 1 : 4);
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0,
                     coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, complete ? texture.Pixels().data() : nullptr);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        t.version = texture.Version();
    }
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.name));
#else
    return nullptr;
#endif
}

void DevGui::Image(const Texture& texture, const ImVec2& size) {
    // The v coordinate runs from 1 to 0, which flips the picture vertically for ImGui's downward y
    // axis.
    if (ImTextureID id = TextureId(texture)) ImGui::Image(id, size, ImVec2(0, 1), ImVec2(1, 0));
}

void DevGui::DrawTexture(const ImVec2& min, const ImVec2& size, const Texture& texture, bool scaleToFit) {
    ImTextureID id = TextureId(texture);
    if (!id || texture.Width() <= 0 || texture.Height() <= 0) return;
    ImVec2 lo = min, s = size;
    if (scaleToFit && size.y > 0) {
        const float ratio = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
        // A 200 by 100 texture in a 100 by 100 box has ratio 2 against 1, so it becomes 100 by 50
        // and moves down 25 to stay centred.
        if (ratio > size.x / size.y) {
            s.y = size.x / ratio;
            lo.y += (size.y - s.y) * 0.5f;
        } else {
            s.x = size.y * ratio;
            lo.x += (size.x - s.x) * 0.5f;
        }
    }
    ImGui::GetBackgroundDrawList()->AddImage(id, lo, ImVec2(lo.x + s.x, lo.y + s.y), ImVec2(0, 1), ImVec2(1, 0));
}

void DevGui::ReleaseTextures(bool all) {
#ifdef HEROCITY_IMGUI_BACKENDS
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (all || !Texture::Find(it->first)) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
#else
    (void)all;
#endif
}

// A missing window or context is retried on the next frame, whereas a backend failure sets failed_
// and ends all attempts.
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
    // Remembered so the destructor can tell whether its GL objects are still reachable.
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
    // Running the copies means a panel removed by an earlier one is still drawn in this frame, and
    // an added one waits for the next.
    for (const auto& fn : panels) fn();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Comes after drawing, because this frame's draw data may still name those textures.
    ReleaseTextures(false);  // of textures that are gone
#endif
}

DevGui::~DevGui() {
#ifdef HEROCITY_IMGUI_BACKENDS
    if (!started_) return;
    // Removed first, so no event reaches a backend that has been shut down.
    SDL_DelEventWatch(WatchEvent, nullptr);
    // GPU objects go with their context; release them only while it is still current.
    if (SDL_GL_GetCurrentContext() == glContext_) {
        ReleaseTextures(true);
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
#endif
}

}  // namespace engine
