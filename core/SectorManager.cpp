/*
 * Maps world positions onto a square grid numbered column + row * SectorLineCount and keeps the
 * set of sectors around the viewer. Awake fills that set without telling listeners. Afterwards
 * FixedUpdate drives a timer whose callback, SectorUpdate, measures the viewer's velocity, sets
 * the timer's period from it and, when the viewer has changed sector, reports the difference
 * between the old and new sets. A sector of -1 means none.
 */
#include "core/SectorManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

void SectorManager::Awake() {
    RegisteredSingleton<SectorManager>::Awake();
    // The base Awake has to run first, since this asks for its result. An unregistered copy goes
    // idle and gets no timer.
    if (!IsRegisteredInstance()) {
        idle_ = true;
        return;
    }
    // The 1 second period holds until the first SectorUpdate replaces it.
    timer_ = std::make_unique<SlowUpdateProc>([this] { SectorUpdate(timer_->DeltaTime()); }, 1.f);
    BindViewer();
    viewerSector_ = ViewerSectorOf(DynamicWorldCenter());
    activeSectors_ = GetAroundSectors(viewerSector_);
    if (IsDebug) {
        AddOnActivateListener([this](const std::vector<int>& s) { lastActivated_ = s; });
        AddOnDeactivateListener([this](const std::vector<int>& s) { lastDeactivated_ = s; });
    }
}

void SectorManager::FixedUpdate() {
    if (!idle_ && timer_) timer_->ProceedOnFixedUpdate();
}

Vec3 SectorManager::StartPoint() const {
    Vec3 p = transform().Position();
    float h = SectorSize * static_cast<float>(SectorLineCount) / 2.f;
    return {p.x - h, p.y, p.z - h};
}

Vec3 SectorManager::EndPoint() const {
    Vec3 p = transform().Position();
    float h = SectorSize * static_cast<float>(SectorLineCount) / 2.f;
    return {p.x + h, p.y, p.z + h};
}

// Truncates the offset from the grid's corner to whole sectors. With 10 sectors of 100 centred on
// x = 0 the grid starts at -500, so x = -250 gives column 2. Both edges count as inside, so x =
// 500 gives column 10, one past the last, and callers have to handle that.
bool SectorManager::Coords(const Vec3& pos, int& column, int& row) const {
    Vec3 start = StartPoint(), end = EndPoint();
    // Also rejects NaN, so the conversion to int below stays defined.
    if (!(pos.z <= end.z && pos.x >= start.x && pos.z >= start.z && pos.x <= end.x)) return false;
    column = static_cast<int>((pos.x - start.x) / SectorSize);
    row = static_cast<int>((pos.z - start.z) / SectorSize);
    return true;
}

int SectorManager::GetSector(const Vec3& pos) const {
    int x = 0, z = 0;
    if (!Coords(pos, x, z)) {
        engine::Log::Error("Out of sector net for Position: ({:.1f}, {:.1f}, {:.1f})", pos.x, pos.y, pos.z);
        return -1;
    }
    if (x >= SectorLineCount || z >= SectorLineCount) return -1;  // exactly on the far edge
    return x + z * SectorLineCount;
}

int SectorManager::ViewerSectorOf(const Vec3& pos) {
    int x = 0, z = 0;
    if (Coords(pos, x, z)) {
        viewerOutside_ = false;
    } else {
        // Not a place at all: the error of GetSector.
        if (!std::isfinite(pos.x) || !std::isfinite(pos.z)) return GetSector(pos);
        // Past the edge (a camera swung over the border wall, a car pushed through it): the
        // nearest sector streams on; none would send the whole neighbourhood to its pools.
        if (!viewerOutside_)
            engine::Log::Warning("Viewer outside the sector net at ({:.1f}, {:.1f}, {:.1f}): streaming the nearest sector",
                                 pos.x, pos.y, pos.z);
        viewerOutside_ = true;
        const Vec3 start = StartPoint();
        // Clamped before the cast, because converting a float too large for int is undefined. In
        // the same grid x = 700 gives 12, clamped to 10, and the return below makes it column 9.
        x = static_cast<int>(std::clamp((pos.x - start.x) / SectorSize, 0.f, static_cast<float>(SectorLineCount)));
        z = static_cast<int>(std::clamp((pos.z - start.z) / SectorSize, 0.f, static_cast<float>(SectorLineCount)));
    }
    // The min also puts a viewer exactly on the far edge into the last sector, where GetSector
    // answers -1.
    return SectorByCoords(std::min(x, SectorLineCount - 1), std::min(z, SectorLineCount - 1));
}

bool SectorManager::IsInActiveSector(const Vec3& pos) const {
    int x = 0, z = 0;
    int sector = -1;
    if (Coords(pos, x, z)) {
        if (x < SectorLineCount && z < SectorLineCount) sector = x + z * SectorLineCount;
    } else if (!outsideWarned_) {
        // Something knocked past the border is simply in no active sector, and despawn checks
        // ask for it again and again: one warning.
        outsideWarned_ = true;
        engine::Log::Warning("Out of sector net for Position: ({:.1f}, {:.1f}, {:.1f})", pos.x, pos.y, pos.z);
    }
    // No sector is never active, even while the viewer is outside the grid too.
    if (sector < 0) return false;
    if (sector == viewerSector_) return true;
    return std::find(activeSectors_.begin(), activeSectors_.end(), sector) != activeSectors_.end();
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
    std::vector<int> out;
    GetAllActiveSectorsNonAlloc(out);
    return out;
}

// Appends to out without clearing it. GetAroundSectors already includes its centre, so the
// viewer's sector can appear twice.
void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& out) const {
    out.insert(out.end(), activeSectors_.begin(), activeSectors_.end());
    out.push_back(viewerSector_);
}

// Lists the neighbours inside the grid, then c itself last. Corner sector 0 yields 4 entries, an
// inner sector 9, and an invalid c none.
std::vector<int> SectorManager::GetAroundSectors(int c) const {
    int n = SectorLineCount;
    if (c < 0 || c >= n * n) return {};
    int x = c % n, z = c / n;
    std::vector<int> out;
    out.reserve(9);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0) continue;
            int cx = x + dx, cz = z + dz;
            // Tested per axis, because a bare index would wrap: left of sector 10 in a grid of 10
            // lies column -1, which would come out as sector 9, at the far end of another row.
            if (cx < 0 || cx >= n || cz < 0 || cz >= n) continue;
            out.push_back(cx + n * cz);
        }
    out.push_back(c);
    return out;
}

// Measured in sectors, not world units: with 10 per row, 0 and 11 are one column and one row
// apart, about 1.41.
float SectorManager::DistanceInSectors(int a, int b) const {
    int ax, az, bx, bz;
    GetSectorCoords(a, ax, az);
    GetSectorCoords(b, bx, bz);
    float dx = static_cast<float>(ax - bx), dz = static_cast<float>(az - bz);
    return std::sqrt(dx * dx + dz * dz);
}

int SectorManager::SectorByCoords(int column, int row) const {
    if (column < 0 || column >= SectorLineCount || row < 0 || row >= SectorLineCount) return -1;
    return column + row * SectorLineCount;
}

// Reverses SectorByCoords but without its range check: with 10 per row, 47 gives column 7, row 4.
void SectorManager::GetSectorCoords(int sector, int& column, int& row) const {
    column = sector % SectorLineCount;
    row = sector / SectorLineCount;
}

Vec3 SectorManager::GetSectorCenter(int sector) const {
    int x, z;
    GetSectorCoords(sector, x, z);
    return StartPoint() + Vec3(SectorSize * (static_cast<float>(x) + 0.5f), 0.f,
                               SectorSize * (static_cast<float>(z) + 0.5f));
}

void SectorManager::SetViewer(engine::Transform* viewer) {
    viewer_ = viewer;
    viewerObject_ = viewer ? &viewer->gameObject() : nullptr;
    // Restarts the velocity measurement at the new viewer, so that switching cameras does not look
    // like a very fast move.
    if (viewer) viewerOldPosition_ = viewer->Position();
}

void SectorManager::BindViewer() {
    engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
    SetViewer(cam ? &cam->transform() : nullptr);
}

Vec3 SectorManager::DynamicWorldCenter() {
    // The weak viewerObject_ is tested before the raw viewer_ is used, since that pointer would
    // dangle once the camera is destroyed. With no camera to be found, the last known position
    // stands in and the measured velocity is zero.
    if (!viewerObject_) BindViewer();
    if (!viewerObject_) return viewerOldPosition_;
    return viewer_->Position();
}

void SectorManager::SectorUpdate(float deltaTime) {
    Vec3 pos = DynamicWorldCenter();
    Vec3 v = deltaTime > 0 ? (pos - viewerOldPosition_) / deltaTime : Vec3(0.f);
    v.y = 0;
    if (glm::length(v) < VelocityEpsilon) v = Vec3(0.f);
    viewerVelocity_ = v;
    float speed = glm::length(v);
    // Faster movement shortens the period: with the defaults it is 2 seconds at rest and 0.5 at
    // speed 15.
    if (timer_) timer_->SetUpdateTime(SectorUpdateTime / (speed * SectorUpdateTimeSpeedFactor + 1.f));

    int c = ViewerSectorOf(pos);
    if (c != viewerSector_) {
        std::vector<int> next = GetAroundSectors(c);
        // At speed, the ring one sector ahead is added too. Moving along +x into sector 55 of a 10
        // by 10 grid also brings in 47, 57 and 67. The 0.3 threshold lets a diagonal course shift
        // both axes.
        if (speed > ExtraSectorsAtVelocity && c >= 0) {
            Vec3 dir = v / speed;
            int x, z;
            GetSectorCoords(c, x, z);
            if (std::abs(dir.x) > 0.3f) x += dir.x > 0 ? 1 : -1;
            if (std::abs(dir.z) > 0.3f) z += dir.z > 0 ? 1 : -1;
            // Ahead of the border SectorByCoords gives -1, whose ring is empty, so nothing is
            // added.
            for (int s : GetAroundSectors(SectorByCoords(x, z)))
                if (std::find(next.begin(), next.end(), s) == next.end()) next.push_back(s);
        }
        std::vector<int> activated, deactivated;
        for (int s : next)
            if (std::find(activeSectors_.begin(), activeSectors_.end(), s) == activeSectors_.end())
                activated.push_back(s);
        for (int s : activeSectors_)
            if (std::find(next.begin(), next.end(), s) == next.end()) deactivated.push_back(s);
        // Listeners still see the previous state.
        auto onActivate = onActivate_;
        // Iterates over a copy, so a listener may add another without invalidating the loop.
        // Activation is reported before deactivation, and either list may be empty.
        for (auto& l : onActivate) l(activated);
        auto onDeactivate = onDeactivate_;
        for (auto& l : onDeactivate) l(deactivated);
        activeSectors_ = std::move(next);
        viewerSector_ = c;
    }
    // Updated last, because the velocity above needs the position from the previous update.
    viewerOldPosition_ = pos;
}
