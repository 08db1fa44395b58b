#include "content/autoplay/AutoplayRoute.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <set>
#include <vector>

namespace content::autoplay {

namespace {
// A source of its own, so a person's keys and the script never overwrite each other.
const int kSourceTag = 0;
engine::Input::Source Source() { return reinterpret_cast<engine::Input::Source>(&kSourceTag); }

struct State {
    std::vector<Leg> legs;  // kept sorted by order
    int current = -1;
    double started = 0;
    int completed = 0;
    std::set<std::string> axes, buttons;  // published, so they can be released
};
State& S() {
    static State s;
    return s;
}

// Unscaled, so a leg waiting through a paused phase (time scale 0) still ends.
double Clock() { return engine::Time::UnscaledTime(); }

void EndCurrent() {
    State& s = S();
    if (s.current < 0 || s.current >= int(s.legs.size())) return;
    if (s.legs[s.current].end) s.legs[s.current].end();
    ReleaseAll();
}

// The next leg that is available after `from`, wrapping round; -1 when none is.
int NextAvailable(int from) {
    State& s = S();
    int n = int(s.legs.size());
    for (int k = 1; k <= n; ++k) {
        int i = (from + k) % n;
        if (i < 0) i += n;
        const Leg& leg = s.legs[i];
        if (!leg.available || leg.available()) return i;
    }
    return -1;
}

void StartLeg(int index) {
    State& s = S();
    s.current = index;
    s.started = Clock();
    if (index < 0) return;
    // With HEROCITY_LOG=info: where the route's game time goes, leg by leg.
    engine::Log::Info("autoplay: leg \"{}\" from {:.1f} s", s.legs[index].name, engine::Time::Now());
    if (s.legs[index].begin) s.legs[index].begin();
}
}  // namespace

void AddLeg(Leg leg) {
    State& s = S();
    auto same = std::find_if(s.legs.begin(), s.legs.end(), [&](const Leg& l) { return l.name == leg.name; });
    if (same != s.legs.end()) s.legs.erase(same);
    s.legs.push_back(std::move(leg));
    std::stable_sort(s.legs.begin(), s.legs.end(), [](const Leg& a, const Leg& b) { return a.order < b.order; });
    s.current = -1;
}

void ClearLegs() {
    ReleaseAll();
    S() = State{};
}

void Axis(const std::string& name, float value) {
    S().axes.insert(name);
    engine::Input::SetAxis(name, value, Source());
}

void Button(const std::string& name, bool held) {
    S().buttons.insert(name);
    engine::Input::SetButton(name, held, Source());
}

void ReleaseAll() {
    State& s = S();
    for (const auto& a : s.axes) engine::Input::SetAxis(a, 0.f, Source());
    for (const auto& b : s.buttons) engine::Input::SetButton(b, false, Source());
}

void Frame() {
    State& s = S();
    if (s.legs.empty()) return;
    if (s.current < 0) {
        int first = NextAvailable(-1);
        if (first < 0) return;
        StartLeg(first);
    }
    Leg& leg = s.legs[s.current];
    // A leg whose subsystem left the scene (a scene change) gives way at once.
    if (leg.available && !leg.available()) {
        EndCurrent();
        s.current = -1;
        return;
    }
    double t = Clock() - s.started;
    bool done = leg.step ? leg.step(t) : true;
    if (done || t >= leg.maxSeconds) {
        if (done) ++s.completed;
        int from = s.current;
        EndCurrent();
        int next = NextAvailable(from);
        if (next < 0) {
            s.current = -1;
            return;
        }
        StartLeg(next);
    }
}

std::string CurrentLeg() {
    const State& s = S();
    return s.current >= 0 && s.current < int(s.legs.size()) ? s.legs[s.current].name : std::string{};
}

int CompletedLegs() { return S().completed; }

}  // namespace content::autoplay
