// The metro leg of the scripted player, last in the route: the hero walks the sidewalks to the
// nearest station, takes its get-in button, taps a far station on the metro map twice and comes
// out there.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/hero/LegSteering.h"
#include "content/shell/MetroPlacement.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MetroPanel.h"
#include "hud/MiniMap.h"
#include "hud/TouchPadForUserMark.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace content::shell {

namespace {

using engine::Vec3;
using Game::Character::Player;
using Game::GlobalComponent::Metro;
using Game::GlobalComponent::MetroManager;
namespace m = engine::math;

// Differs from the 71 the shell's own taps use, so the two scripts never press with the same
// pointer id.
constexpr int kPointer = 72;
constexpr int kLegMetro = 800;  // after every other leg of the route

// To() indexes its table of names by these values, so a change of order here needs the same change
// there. The ride runs in this order, except that Entering can fall back to Walk.
enum class Phase { Walk, Button, Entering, Choose, Confirm, Riding };

// What one ride remembers between calls of Step. The leg's begin replaces it whole, so nothing
// carries over from an earlier ride.
struct Rider {
    Phase phase = Phase::Walk;
    engine::Weak<Metro> from, to;
    std::vector<Vec3> route;
    // Index of the point being walked to. It may reach route.size(), and the steering then takes
    // the station's entrance itself.
    size_t next = 0;
    // Cleared whenever the hero may have been moved or an entry failed, so the next step on foot
    // plans afresh from where he stands.
    bool planned = false;
    // Allows the kerb rescue once a ride; Plan leaves it alone.
    bool putDown = false;
    int stalls = 0;
    // Both are in leg time, the t handed to Step, and not in engine::Time::Now(), which is used
    // for the log only.
    double phaseAt = 0, progressAt = 0;
    Vec3 progressFrom{0.f};
};
Rider& S() {
    static Rider r;
    return r;
}

// Distance over the ground with height left out, so a hero standing above or below a point can
// still count as having reached it.
float Flat(const Vec3& a, const Vec3& b) { return m::Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

Vec3 EnterPointOf(const Metro& station) {
    const engine::GameObject* at = station.EnterPoint.Get();
    return at ? at->transform().Position() : station.transform().Position();
}

// Null when there is no city object or it carries no map; the walk then does without sidewalks and
// without the kerb rescue.
const city::CityLayout* Layout() {
    engine::GameObject* root = engine::GameObject::Find("City");
    auto* map = root ? root->GetComponent<city::CityMap>() : nullptr;
    return map ? &map->Layout() : nullptr;
}

// Marks the plan as made even when no station is found. Step then sees an empty r.from and ends
// the leg instead of planning again each time.
void Plan(Rider& r, const Vec3& at) {
    r.planned = true;
    r.route.clear();
    r.next = 0;
    MetroManager* metros = MetroManager::TryInstance();
    Metro* nearest = nullptr;
    for (const auto& w : metros ? metros->Metros() : std::vector<engine::Weak<Metro>>{})
        if (Metro* s = w.Get(); s && (!nearest || Flat(EnterPointOf(*s), at) < Flat(EnterPointOf(*nearest), at)))
            nearest = s;
    r.from = nearest;
    if (!nearest) return;
    const Vec3 goal = EnterPointOf(*nearest);
    // With no graph the route is the entrance alone, which means a straight walk.
    if (const city::CityLayout* city = Layout(); city && !city->sidewalkGraph.points.empty()) {
        const auto& g = city->sidewalkGraph;
        r.route = hero::GraphRoute(g, hero::NearestPoint(g, at), hero::NearestPoint(g, goal));
    }
    // The graph ends at the sidewalk point nearest to the entrance, so the entrance is added as
    // the last stretch. The route is never empty after this.
    r.route.push_back(goal);
    engine::Log::Info("autoplay: metro walk of {} points to the station at ({:.0f}, {:.0f})", r.route.size(), goal.x,
                      goal.z);
}

// A tap on the metro map over a station's place on the ground.
bool TapStation(const Metro& station) {
    auto* map = Game::MiniMap::MiniMap::Instance();
    engine::Camera* cam = map ? map->MiniMapCamera.Get() : nullptr;
    auto* pad = engine::World::Get().FindObjectOfType<Game::MiniMap::TouchPadForUserMark>();
    if (!cam || !pad) return false;
    const engine::UiRect rect = engine::RectTransform::Of(pad->gameObject()).ScreenRect();
    const Vec3 offset = station.transform().Position() - cam->transform().Position();
    // The station's offset from the map camera is scaled by the camera's orthographic size into
    // the pad's rectangle on screen. The pad has to cover the map picture exactly for the tap to
    // land on the station.
    const engine::Vec2 at = Game::MiniMap::TouchPadForUserMark::ScreenPoint(offset, rect.Center(), rect.size,
                                                                           cam->orthographicSize);
    auto& events = engine::EventSystem::Current();
    events.InjectPointer(kPointer, at, engine::EventSystem::Phase::Began);
    events.InjectPointer(kPointer, at, engine::EventSystem::Phase::Ended);
    return true;
}

// The farthest other station still well inside the map's view.
Metro* Destination(const MetroManager& metros, const Metro* from) {
    auto* map = Game::MiniMap::MiniMap::Instance();
    engine::Camera* cam = map ? map->MiniMapCamera.Get() : nullptr;
    if (!cam || !from) return nullptr;
    const Vec3 c = cam->transform().Position();
    // Each axis is checked against this on its own, as the map is square. With an orthographic
    // size of 400 the reach is 340, so a station 350 to the east of the camera is passed over.
    const float reach = cam->orthographicSize * 0.85f;
    Metro* best = nullptr;
    for (const auto& w : metros.Metros()) {
        Metro* s = w.Get();
        if (!s || s == from) continue;
        const Vec3 p = s->transform().Position();
        if (std::fabs(p.x - c.x) > reach || std::fabs(p.z - c.z) > reach) continue;
        // The distance counts from the boarding station and not from the camera; of two equally
        // far stations the first one stays.
        if (!best || Flat(p, from->transform().Position()) > Flat(best->transform().Position(), from->transform().Position()))
            best = s;
    }
    return best;
}

// Every phase change goes through here, because the waits and time limits in Step count from
// phaseAt.
void To(Rider& r, Phase phase, double t) {
    static const char* const names[] = {"walk", "button", "entering", "choose", "confirm", "riding"};
    // With HEROCITY_LOG=info: how the ride goes.
    engine::Log::Info("autoplay: metro {} at {:.1f} s", names[static_cast<int>(phase)], engine::Time::Now());
    r.phase = phase;
    r.phaseAt = t;
}

bool PanelShown() {
    MetroManager* metros = MetroManager::TryInstance();
    auto* panel = metros ? metros->FindPanel() : nullptr;
    return panel && panel->gameObject().ActiveInHierarchy();
}

// One step of the ride: false keeps the leg going, true ends it. Losing the player or the metro
// manager ends it too.
bool Step(double t) {
    using namespace autoplay;
    Rider& r = S();
    Player* p = Player::Current();
    MetroManager* metros = MetroManager::TryInstance();
    if (!p || !metros) return true;
    const Vec3 pos = p->transform().Position();
    // Movement, sprint and the get-in button are let go first, so a phase holds only what it
    // presses again in this same step.
    Axis("Vertical", 0);
    Axis("Horizontal", 0);
    Button("Sprint", false);
    Button(MetroManager::kGetInButton, false);
    switch (r.phase) {
        case Phase::Walk: {
            // In a vehicle, Action is down for the first tenth of each second: pressed at 12.05,
            // released at 12.3. That makes repeated separate presses instead of one long hold.
            Button("Action", p->IsInVehicle() && std::fmod(t, 1.0) < 0.1);
            if (p->IsInVehicle() || p->Dead) {
                r.planned = false;
                return false;
            }
            if (!r.planned) {
                Plan(r, pos);
                r.progressFrom = pos;
                r.progressAt = t;
            }
            Metro* station = r.from.Get();
            if (!station) return true;
            const Vec3 goal = EnterPointOf(*station);
            auto* access = Game::Character::PlayerInteractionsManager::Instance();
            engine::GameObject* button = access ? access->GetInMetroButton.Get() : nullptr;
            // Being close is not enough: the button must also be on screen, or the press in the
            // next phase would have nothing to act on.
            if (Flat(pos, goal) < 1.2f && button && button->ActiveInHierarchy()) {
                To(r, Phase::Button, t);
                return false;
            }
            if (r.next < r.route.size() && Flat(pos, r.route[r.next]) < 1.5f) ++r.next;
            if (t - r.progressAt > 3.0) {
                // Held up (a lamp, a parked car): on to the next point.
                const bool stalled = Flat(pos, r.progressFrom) < 1.f;
                // Counts 3 second spans in a row with less than 1 unit of ground covered; one span
                // with real movement sets it back to zero.
                r.stalls = stalled ? r.stalls + 1 : 0;
                // The last point is never skipped, since it is the entrance.
                if (stalled && r.next + 1 < r.route.size()) ++r.next;
                r.progressFrom = pos;
                r.progressAt = t;
            }
            // Out of reach of the sidewalks (in the river, on a roof): put down at the kerb near
            // the station, to walk the rest; at the station itself when even that does not do.
            const city::CityLayout* city = Layout();
            // Three stalled spans, about 9 seconds, or swimming bring the hero to the kerb. If no
            // place is found there, the call returns false and the walk goes on below.
            if ((p->IsSwiming || r.stalls >= 3) && !r.putDown && city && hero::PutHeroDownAtKerb(*p, *city, goal)) {
                engine::Log::Info("autoplay: metro walk put down at the kerb at {:.1f} s", engine::Time::Now());
                r.putDown = true;
                r.planned = false;
                r.stalls = 0;
                return false;
            }
            // The limit covers the whole walk phase, replanning and the kerb rescue included.
            // Setting phaseAt again gives another 40 seconds before the next try.
            if (t - r.phaseAt > 40.0) {
                engine::Log::Info("autoplay: metro walk put down at the station at {:.1f} s", engine::Time::Now());
                hero::PutHeroDown(*p, goal + Vec3{0.f, 0.05f, 0.f}, station->transform().Forward());
                r.progressAt = t;
                r.phaseAt = t;
            }
            hero::SteerToward(pos, r.next < r.route.size() ? r.route[r.next] : goal, 1.f);
            // Sprints only while more than three points remain: on a route of 10, up to index 6.
            // The last stretch is walked, so the hero does not overshoot the entrance.
            Button("Sprint", r.next + 3 < r.route.size() && p->CurrentStamina() > 20.f);
            return false;
        }
        case Phase::Button:
            // Held for this one step; the releases at the top of the next step let it go.
            Button(MetroManager::kGetInButton, true);
            To(r, Phase::Entering, t);
            return false;
        case Phase::Entering:
            // While InMetro is set and the panel is not up yet, this keeps waiting, so the entry
            // cutscene can take as long as it needs.
            if (PanelShown()) {
                To(r, Phase::Choose, t);
            } else if (!metros->InMetro && t - r.phaseAt > 1.0) {
                r.planned = false;  // the button went unheard, or the cutscene stopped: again
                To(r, Phase::Walk, t);
            }
            return false;
        case Phase::Choose:
            if (t - r.phaseAt < 1.0) return false;
            // Measured from the station the manager says the hero is in, which need not be the one
            // the walk was planned to.
            r.to = Destination(*metros, metros->CurrentMetro.Get());
            if (!r.to || !TapStation(*r.to.Get())) {
                // Without a reachable station or a map to tap, the hero is taken out again so that
                // he is not left inside when the leg ends.
                metros->ExitMetro();
                return true;
            }
            To(r, Phase::Confirm, t);
            return false;
        case Phase::Confirm:
            if (t - r.phaseAt < 1.5) return false;
            // The second tap on the same station confirms the choice. It is left out if the panel
            // has closed or the station is gone, and the ride is awaited either way.
            if (PanelShown() && r.to) TapStation(*r.to.Get());
            To(r, Phase::Riding, t);
            return false;
        case Phase::Riding:
            if (metros->InMetro || t - r.phaseAt <= 0.5) return false;
            engine::Log::Info("autoplay: metro out at ({:.0f}, {:.0f}) at {:.1f} s", pos.x, pos.z, engine::Time::Now());
            return true;
    }
    return false;
}

std::string Summary() {
    MetroManager* metros = MetroManager::TryInstance();
    if (!metros) return {};
    const MetroManager::Counts& c = MetroManager::Stats();
    return fmt::format("metro: {} stations, {} rides, {} wanted reliefs", metros->Metros().size(), c.rides, c.reliefs);
}

}  // namespace

void RegisterMetro() {
    using namespace autoplay;
    Leg leg;
    leg.name = "metro ride";
    leg.order = kLegMetro;
    leg.maxSeconds = 120;
    // A ride needs one station to board at and another to come out of.
    leg.available = [] {
        MetroManager* metros = MetroManager::TryInstance();
        return Player::Current() != nullptr && metros && metros->Metros().size() >= 2;
    };
    leg.begin = [] { S() = Rider{}; };
    leg.step = Step;
    // Lets go of everything Step can press. Action is included because Step sets it in the walk
    // phase only.
    leg.end = [] {
        autoplay::Axis("Vertical", 0);
        autoplay::Axis("Horizontal", 0);
        autoplay::Button("Sprint", false);
        autoplay::Button("Action", false);
        autoplay::Button(MetroManager::kGetInButton, false);
    };
    AddLeg(std::move(leg));
    engine::Runner::AddSummaryLine(Summary);
}

}  // namespace content::shell
