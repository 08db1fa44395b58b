/*
 * Runs the game in an SDL window with an OpenGL context. Init sets up SDL, window, context and
 * backend in that order, since each needs the one before; a failure after SDL has started goes
 * through Shutdown, which takes down whatever exists. PumpEvents opens an input frame, turns
 * queued SDL events into engine input, then brings window and mouse mode in line with what Screen
 * and Input ask for. Screen is shared state: the drawable size is written to it, while its
 * fullscreen and vsync settings are compared with the values last applied.
 */
#include "engine/render/DesktopPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/DesktopBindings.h"
#include "engine/input/Input.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {

// Maps physical key positions, not the characters they type. The ranges are mapped by offset, so
// KeyCode must keep those runs contiguous and in SDL's order: C is 2 past A in both. SDL puts 0
// after 9, on the main row and the keypad, so the zeros are handled in the switch. Keys without an
// entry become None.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        default: return KeyCode::None;
    }
}

class DesktopPlatform : public Platform {
public:
    bool Init(const RunOptions& options) override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            Log::Error("SDL cannot start: {}", SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        // The attributes must be set before the window is created, because SDL uses them to choose
        // its pixel format.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // With high DPI allowed, the drawable can have more pixels than the window has units;
        // UpdateSize works out the ratio.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Hero City", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!window_) {
            Log::Error("The window cannot be created: {}", SDL_GetError());
            Shutdown();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        // epoxy reports 3.3 as 33 and needs a current context, which SDL_GL_CreateContext leaves
        // behind. The null test comes first so that the version is not asked for without one.
        if (!context_ || epoxy_gl_version() < 33) {
            Log::Error("No OpenGL 3.3 context: {}", SDL_GetError());
            Shutdown();
            return false;
        }
        backend_ = GlBackend::Create();
        if (!backend_) {
            Shutdown();
            return false;
        }
        RenderSystem::SetBackend(backend_.get());
        // Tells Screen how the window was opened. If it still said windowed, the first F11 would
        // ask for the fullscreen mode the window already has.
        Screen::SetFullscreen(options.fullscreen);
        ApplyVSync();
        // The real size can differ from the requested one, in fullscreen or on a high DPI display,
        // so it is read back before the first frame.
        UpdateSize();
        SDL_GameControllerEventState(SDL_ENABLE);
        AudioDevice::Open();  // without one, sound runs device-less
        return true;
    }

    // Drains the whole queue even after a quit event, and only then returns false. Settings
    // changed by events or by the game since the last call are applied after the loop.
    bool PumpEvents() override {
        Input::BeginFrame();
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // A key let go while another window has the focus may send no event here,
                        // so everything held is released before the world hears of the loss.
                        Input::ReleaseAll();
                        World::Get().ApplicationFocus(false);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) World::Get().ApplicationFocus(true);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down = e.type == SDL_KEYDOWN;
                    // Repeats are left out, or holding F11 would keep switching back and forth.
                    // This only changes the setting in Screen; the window follows after the loop.
                    // The key itself is still fed to Input below.
                    if (down && !e.key.repeat &&
                        (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                         (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                        Screen::SetFullscreen(!Screen::Fullscreen());
                    Input::FeedKey(FromScancode(e.key.keysym.scancode), down);
                    break;
                }
                case SDL_MOUSEMOTION:
                    // SDL also makes mouse events out of touches. They are skipped because the
                    // finger events below already report them.
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    // A locked cursor has no useful position, so only its movement is fed, with y
                    // negated because SDL counts downwards. Both branches scale window units to
                    // pixels: at a scale of 2, a mouse at x 100 is at pixel 200.
                    if (SDL_GetRelativeMouseMode())
                        Input::FeedMouseMotion(Vec2(e.motion.xrel, -e.motion.yrel) * pixelScale_);
                    else
                        Input::FeedMouseMove(Screen::FromTopLeft(e.motion.x * pixelScale_, e.motion.y * pixelScale_));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    // Skips clicks made from touches, as for motion above.
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE                                     ? 2
                                                                                                       : -1;
                    Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_MOUSEWHEEL: Input::FeedMouseWheel(static_cast<float>(e.wheel.y)); break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    Input::SetTouchSupported(true);
                    // SDL gives finger positions as 0..1 from the top-left; y is turned over to
                    // count from the bottom. On a 1080 high screen, 0.25 becomes 810.
                    Vec2 p(e.tfinger.x * Screen::Width(), (1 - e.tfinger.y) * Screen::Height());
                    TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                    : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                    // The mask keeps the low 31 bits of SDL's 64-bit id, so the int is never
                    // negative.
                    Input::FeedTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), ph, p);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // One pad is in use at a time; others that are plugged in while it is open are
                    // not opened.
                    if (!pad_) {
                        pad_ = SDL_GameControllerOpen(e.cdevice.which);
                        if (pad_) Input::FeedGamepadConnected(true);
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    // For removal, which is an instance id, while for adding it is a device index.
                    // The open pad's instance id is therefore looked up before comparing, so that
                    // unplugging another pad does not close this one.
                    if (pad_ && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
                        SDL_GameControllerClose(pad_);
                        pad_ = nullptr;
                        Input::FeedGamepadConnected(false);
                    }
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    // Axes past the engine's own list are dropped. The cast relies on GamepadAxis
                    // having SDL's order, as the button cast below does for GamepadButton.
                    if (e.caxis.axis < static_cast<int>(GamepadAxis::Count))
                        Input::FeedGamepadAxis(static_cast<GamepadAxis>(e.caxis.axis), e.caxis.value / 32767.f);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (e.cbutton.button < static_cast<int>(GamepadButton::Count))
                        Input::FeedGamepadButton(static_cast<GamepadButton>(e.cbutton.button),
                                                 e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                default: break;
            }
        }
        bool locked = Input::CursorLocked();
        // Switches only on a difference, so SDL is not called every frame.
        if (locked != (SDL_GetRelativeMouseMode() == SDL_TRUE)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        // Screen holds the wanted mode and fullscreen_ the one last applied here. The size is read
        // again at once, so the coming frame does not depend on a later resize event.
        if (Screen::Fullscreen() != fullscreen_) {
            fullscreen_ = Screen::Fullscreen();
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            UpdateSize();
        }
        if (Screen::VSync() != vsync_) ApplyVSync();
        // Comes after the loop so that the bindings are published from this frame's input.
        DesktopBindings::Publish();
        return running;
    }

    void Present() override { SDL_GL_SwapWindow(window_); }

    bool Screenshot(const std::string& path) override {
        // Draw the current state again into the back buffer and read it before any swap.
        RenderSystem::Get().RenderAgain();
        Bitmap img;
        if (!backend_->ReadPixels(img)) return false;
        return Bitmap::SavePng(img, path);
    }

    // Can run after a partly failed Init and again from the destructor, so handles are tested and
    // then nulled. The order matters: RenderSystem lets go of the backend before it is destroyed,
    // and the backend goes while its context still exists, then the context, then the window.
    void Shutdown() override {
        AudioDevice::Close();
        RenderSystem::SetBackend(nullptr);
        backend_.reset();
        if (pad_) SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        // SDL_Quit would unload the GL driver, and the leak checker could then no longer name (and
        // so suppress) the driver's own allocations; the process ends right after anyway.
        sdlStarted_ = false;
    }

    bool Headless() const override { return false; }
    ~DesktopPlatform() override { Shutdown(); }

private:
    void UpdateSize() {
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        SDL_GetWindowSize(window_, &ww, &wh);
        Screen::SetSize(w, h);
        // Pixels per window unit: a 2560 wide drawable in a 1280 wide window gives 2. A width of 0
        // falls back to 1 instead of dividing by zero.
        pixelScale_ = ww > 0 ? static_cast<float>(w) / ww : 1.f;
    }
    // Needs a current context, so Init calls it only after creating one. vsync_ records what was
    // asked for, not whether the driver agreed, so a refusal is not retried every frame.
    void ApplyVSync() {
        vsync_ = Screen::VSync();
        SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    std::unique_ptr<GlBackend> backend_;
    bool sdlStarted_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    float pixelScale_ = 1;
};

}  // namespace

// Only constructs the object; window and context come with Init, which is handed the options
// itself.
std::unique_ptr<Platform> MakeDesktopPlatform(const RunOptions& options) { return std::make_unique<DesktopPlatform>(); }

}  // namespace engine
