/*
 * Keeps one shared State of fed hardware input and published virtual names, and answers the
 * queries from it. The feed functions write keys, mouse, touches and gamepad values; they belong
 * after BeginFrame, which clears the previous frame's motion. Virtual axes and buttons keep one
 * value per source and combine them, axes on reading and buttons on writing. Keys and buttons of
 * all kinds share Edge, which stamps a change with the frame that should see it, so no pass has to
 * clear edges. Left mouse feeds can also drive a touch, so touch code works without a touch
 * screen.
 */
#include "engine/input/Input.h"

#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// The frame whose readers see an edge made now (see the header).
int64_t EdgeFrame() { return World::Get().InFrame() ? Time::FrameCount() + 1 : Time::FrameCount(); }
// Exact equality lets an edge expire by itself once the frame count moves on.
bool Visible(int64_t stamp) { return stamp == Time::FrameCount(); }

// Held state plus the stamps of its last changes, -1 for none yet. A press and release both made
// during frame 10 are stamped 11, so in frame 11 the down and up queries are both true while held
// is already false, and a short tap is not lost.
struct Edge {
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
    void Set(bool down) {
        // A repeated state, such as a key's auto-repeat, must not stamp again, or a held key would
        // read as newly pressed.
        if (down == held) return;
        held = down;
        (down ? downFrame : upFrame) = EdgeFrame();
    }
};

struct VirtualAxis {
    std::vector<std::pair<Input::Source, float>> values;
};

struct VirtualButton {
    std::vector<std::pair<Input::Source, bool>> holds;
    Edge edge;
    // Derives one held state from all sources. With no holds left any_of gives false, so removing
    // the last holding source makes an up edge.
    void Refresh() {
        edge.Set(std::any_of(holds.begin(), holds.end(), [](const auto& h) { return h.second; }));
    }
};

// Finds the source's entry or appends one with the initial value; an existing entry keeps its
// value. The reference points into the vector, so use it before anything is added or removed.
template <typename T, typename V>
T& Slot(std::vector<std::pair<Input::Source, T>>& list, Input::Source source, V initial) {
    for (auto& [s, v] : list)
        if (s == source) return v;
    list.emplace_back(source, initial);
    return list.back().second;
}

struct State {
    std::unordered_map<std::string, VirtualAxis> axes;
    std::unordered_map<std::string, VirtualButton> buttons;
    std::array<Edge, static_cast<size_t>(KeyCode::Count)> keys{};
    std::array<Edge, static_cast<size_t>(MouseButton::Count)> mouseButtons{};
    Vec2 mousePosition{0.f};
    Vec2 mouseDelta{0.f};
    float wheel = 0;
    bool cursorLocked = false;
    std::vector<Touch> touches;
    std::vector<int> endAfterBegan;  // fingers that began and ended within one frame
    bool touchSupported = false;
    bool mouseAsTouch = true;
    bool gamepadConnected = false;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes{};
    std::array<Edge, static_cast<size_t>(GamepadButton::Count)> padButtons{};
};

// Created on first use and never deleted, so it outlives static destructors. The hook calls S()
// itself, so it must not run until this initialisation has returned.
State& S() {
    static State* state = [] {
        World::AddResetHook([] { Input::Reset(); });
        return new State();
    }();
    return *state;
}

// The pointer goes stale as soon as a touch is added to or erased from the list.
Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

constexpr int kMouseFinger = 0;

}  // namespace

// ---------------------------------------------------------------- virtual axes

void Input::RegisterAxis(const std::string& name, Source source) { Slot(S().axes[name].values, source, 0.f); }

bool Input::AxisExists(const std::string& name) { return S().axes.count(name) > 0; }

// Erasing the entry along with its last source is what turns AxisExists false, as that tests for
// the entry alone.
void Input::RemoveAxis(const std::string& name, Source source) {
    auto it = S().axes.find(name);
    if (it == S().axes.end()) return;
    auto& v = it->second.values;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e.first == source; }), v.end());
    if (v.empty()) S().axes.erase(it);
}

// A NaN or infinity is stored as 0, since it would upset the magnitude comparison in GetAxis.
// Finite values are not clamped.
void Input::SetAxis(const std::string& name, float value, Source source) {
    Slot(S().axes[name].values, source, 0.f) = std::isfinite(value) ? value : 0.f;
}

// Sources at 0.5 and -0.8 read -0.8, not a sum. On equal magnitudes the source registered first
// wins, because the comparison is strict.
float Input::GetAxis(const std::string& name) {
    auto it = S().axes.find(name);
    if (it == S().axes.end()) return 0;
    float best = 0;
    for (const auto& [s, v] : it->second.values)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

// ---------------------------------------------------------------- virtual buttons

void Input::RegisterButton(const std::string& name, Source source) { Slot(S().buttons[name].holds, source, false); }

// Unlike an axis, a button's entry outlives its sources, so the entry alone does not prove that
// the name is published.
bool Input::ButtonExists(const std::string& name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && !it->second.holds.empty();
}

void Input::RemoveButton(const std::string& name, Source source) {
    auto it = S().buttons.find(name);
    if (it == S().buttons.end()) return;
    auto& h = it->second.holds;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const auto& e) { return e.first == source; }), h.end());
    // The entry stays so that its release edge is seen; with no source it reads as unpublished.
    it->second.Refresh();
}

// Edges come from the combined state: a second source pressing a button that is already held makes
// no new down edge, and releasing one of two holds makes no up edge.
void Input::SetButton(const std::string& name, bool held, Source source) {
    VirtualButton& b = S().buttons[name];
    Slot(b.holds, source, false) = held;
    b.Refresh();
}
void Input::SetButtonDown(const std::string& name, Source source) { SetButton(name, true, source); }
void Input::SetButtonUp(const std::string& name, Source source) { SetButton(name, false, source); }

bool Input::GetButton(const std::string& name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.edge.held;
}
bool Input::GetButtonDown(const std::string& name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && Visible(it->second.edge.downFrame);
}
bool Input::GetButtonUp(const std::string& name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && Visible(it->second.edge.upFrame);
}

// ---------------------------------------------------------------- keys

namespace {
// Null for a value outside the enum, which the callers read as not held and without edges.
const Edge* KeyEdge(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < S().keys.size() ? &S().keys[i] : nullptr;
}
const Edge* MouseEdge(int button) {
    return button >= 0 && button < static_cast<int>(MouseButton::Count) ? &S().mouseButtons[button] : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode key) { auto* e = KeyEdge(key); return e && e->held; }
bool Input::GetKeyDown(KeyCode key) { auto* e = KeyEdge(key); return e && Visible(e->downFrame); }
bool Input::GetKeyUp(KeyCode key) { auto* e = KeyEdge(key); return e && Visible(e->upFrame); }
// Counts mouse buttons as keys, but neither gamepad nor virtual buttons.
bool Input::AnyKey() {
    for (const auto& k : S().keys)
        if (k.held) return true;
    for (const auto& m : S().mouseButtons)
        if (m.held) return true;
    return false;
}

const char* Input::KeyName(KeyCode key) {
    static const char* const kNames[] = {
        "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
        "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Keypad 0",
        "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8",
        "Keypad 9", "Keypad .", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad Enter", "F1", "F2",
        "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Up", "Down", "Left", "Right", "Space",
        "Enter", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "Page Up", "Page Down",
        "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "-", "=", ",", ".",
        "/", ";", "'", "[", "]", "\\", "`"};
    // Catches a missing or extra name but not a swapped one: the names must follow the enum's
    // order, as Alpha0, with value 27, picks the entry "0".
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
    auto i = static_cast<size_t>(key);
    return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "?";
}

// ---------------------------------------------------------------- mouse

Vec2 Input::MousePosition() { return S().mousePosition; }
Vec2 Input::MouseDelta() { return S().mouseDelta; }
float Input::MouseScrollDelta() { return S().wheel; }
bool Input::GetMouseButton(int button) { auto* e = MouseEdge(button); return e && e->held; }
bool Input::GetMouseButtonDown(int button) { auto* e = MouseEdge(button); return e && Visible(e->downFrame); }
bool Input::GetMouseButtonUp(int button) { auto* e = MouseEdge(button); return e && Visible(e->upFrame); }
bool Input::CursorLocked() { return S().cursorLocked; }
void Input::SetCursorLocked(bool locked) { S().cursorLocked = locked; }

// ---------------------------------------------------------------- touches

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

// The reference points into the live list, so copy the touch to keep it beyond the next BeginFrame
// or feed. A bad index gives a default Touch, which looks like finger 0 beginning, so check
// TouchCount() first.
const Touch& Input::GetTouch(int index) {
    static const Touch kNone{};
    if (index < 0 || index >= TouchCount()) return kNone;
    return S().touches[index];
}

bool Input::TouchSupported() { return S().touchSupported; }
void Input::SetMouseAsTouch(bool enabled) { S().mouseAsTouch = enabled; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

// ---------------------------------------------------------------- gamepad

bool Input::GamepadConnected() { return S().gamepadConnected; }
float Input::GetGamepadAxis(GamepadAxis axis) {
    auto i = static_cast<size_t>(axis);
    return i < S().padAxes.size() ? S().padAxes[i] : 0.f;
}
bool Input::GetGamepadButton(GamepadButton button) {
    auto i = static_cast<size_t>(button);
    return i < S().padButtons.size() && S().padButtons[i].held;
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    auto i = static_cast<size_t>(button);
    return i < S().padButtons.size() && Visible(S().padButtons[i].downFrame);
}

// ---------------------------------------------------------------- feeding

void Input::BeginFrame() {
    // Must run before the frame's events are fed, or their motion would be wiped. Ended touches go
    // first, so each was readable for a frame; then the survivors are moved on. A tap begun and
    // ended between two calls reads Began, then Ended after the next call, and is erased by the
    // one after.
    State& s = S();
    s.mouseDelta = Vec2{0.f};
    s.wheel = 0;
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [&](const Touch& t) {
                                       bool pending = std::find(s.endAfterBegan.begin(), s.endAfterBegan.end(),
                                                                t.fingerId) != s.endAfterBegan.end();
                                       return !pending && (t.phase == TouchPhase::Ended ||
                                                           t.phase == TouchPhase::Canceled);
                                   }),
                    s.touches.end());
    // Began and Moved last one frame: a finger with no new motion falls back to Stationary.
    for (Touch& t : s.touches) {
        t.deltaPosition = Vec2{0.f};
        bool pending =
            std::find(s.endAfterBegan.begin(), s.endAfterBegan.end(), t.fingerId) != s.endAfterBegan.end();
        if (pending)
            t.phase = TouchPhase::Ended;
        else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
    }
    // A finger left in this list would count as pending on each later call, so its ended touch
    // would never be erased.
    s.endAfterBegan.clear();
}

// None is refused, so querying it reads as not held.
void Input::FeedKey(KeyCode key, bool down) {
    auto i = static_cast<size_t>(key);
    if (key != KeyCode::None && i < S().keys.size()) S().keys[i].Set(down);
}

// Motion adds up over several events in a frame: moves from x = 0 to 3 and then to 5 give a delta
// of 5.
void Input::FeedMouseMove(Vec2 position) {
    State& s = S();
    s.mouseDelta += position - s.mousePosition;
    s.mousePosition = position;
    if (!s.touchSupported && s.mouseAsTouch && s.mouseButtons[0].held) FeedTouch(kMouseFinger, TouchPhase::Moved, position);
}

// Leaves the position alone and moves no touch, even with the left button held.
void Input::FeedMouseMotion(Vec2 delta) { S().mouseDelta += delta; }

void Input::FeedMouseButton(int button, bool down) {
    State& s = S();
    if (button < 0 || button >= static_cast<int>(MouseButton::Count)) return;
    // Read before Set overwrites it. A repeated press must not feed another Began, which would
    // restart the touch.
    bool was = s.mouseButtons[button].held;
    s.mouseButtons[button].Set(down);
    if (button == 0 && was != down && !s.touchSupported && s.mouseAsTouch)
        FeedTouch(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, s.mousePosition);
}

void Input::FeedMouseWheel(float delta) { S().wheel += delta; }

// Keeps one entry per finger: a Began for a known finger restarts its entry in place. Position and
// delta are updated for every other phase, whether or not the phase itself changes.
void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    State& s = S();
    Touch* t = FindTouch(fingerId);
    if (phase == TouchPhase::Began) {
        if (!t) {
            s.touches.push_back(Touch{});
            t = &s.touches.back();
        }
        *t = Touch{fingerId, position, Vec2{0.f}, TouchPhase::Began};
        return;
    }
    if (!t) return;  // motion or end of a finger we never saw begin
    t->deltaPosition += position - t->position;
    t->position = position;
    if (phase == TouchPhase::Moved) {
        // Motion in the frame of the touch's start must not hide Began from the readers.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        if (t->phase == TouchPhase::Began)
            s.endAfterBegan.push_back(fingerId);  // readers see the begin first, the end next frame
        else
            t->phase = phase;
    }
}

void Input::FeedGamepadConnected(bool connected) {
    State& s = S();
    s.gamepadConnected = connected;
    if (!connected) {
        // A stick or button held while the device is unplugged would otherwise keep its last
        // value.
        s.padAxes.fill(0.f);
        for (auto& b : s.padButtons) b.Set(false);
    }
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
    auto i = static_cast<size_t>(axis);
    // The finite test has to come first, because clamp passes a NaN through.
    if (i < S().padAxes.size()) S().padAxes[i] = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
    auto i = static_cast<size_t>(button);
    if (i < S().padButtons.size()) S().padButtons[i].Set(down);
}

void Input::ReleaseAll() {
    State& s = S();
    for (auto& k : s.keys) k.Set(false);
    // Goes through FeedMouseButton rather than Set, so that a touch driven by the mouse ends as
    // well.
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b) FeedMouseButton(b, false);
    // Canceling edits entries in place and leaves their removal to BeginFrame, so the loop's
    // references stay valid. Passing the touch's own position adds no motion.
    for (Touch& t : s.touches) FeedTouch(t.fingerId, TouchPhase::Canceled, t.position);
}

// Assigns into the existing object, so the pointer in S() stays good and the reset hook is not
// registered twice.
void Input::Reset() {
    S() = State{};
}

}  // namespace engine
