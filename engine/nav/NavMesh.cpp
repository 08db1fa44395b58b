/*
 * Holds what all meshes share: path length, access to the current mesh, which is forwarded to the
 * navigation system, and a single table of area names and costs. Area accessors check the number
 * first, so one out of range reads a neutral value and writes nothing.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavSystem.h"
#include "engine/nav/StraightNavMesh.h"

#include <array>

namespace engine {

namespace {

struct AreaTable {
    std::array<std::string, NavArea::kCount> names;
    std::array<float, NavArea::kCount> costs;
    AreaTable() { Reset(); }
    void Reset() {
        names.fill("");
        // Filling first also wipes names and costs given to the other slots since the last reset.
        costs.fill(1.f);
        names[NavArea::Walkable] = "Walkable";
        names[NavArea::NotWalkable] = "Not Walkable";
        names[NavArea::Jump] = "Jump";
        costs[NavArea::Jump] = 2.f;
        // Walkers keep out of the water where a dry way exists.
        names[NavArea::Water] = "Water";
        costs[NavArea::Water] = 10.f;
    }
};

AreaTable& Areas() {
    // Built with its defaults on first use, so no set-up call is needed.
    static AreaTable table;
    return table;
}

bool ValidArea(int area) { return area >= 0 && area < NavArea::kCount; }

}  // namespace

float NavPath::Length() const {
    float total = 0.f;
    // Starting at 1 makes an empty or single-corner path 0 long.
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

NavMesh& NavMesh::Get() { return NavSystem::Get().Mesh(); }
void NavMesh::Install(std::unique_ptr<NavMesh> mesh) { NavSystem::Get().Install(std::move(mesh)); }
NavMesh& NavMesh::InstallStub() {
    Install(std::make_unique<StraightNavMesh>());
    return Get();
}

int NavMesh::GetAreaFromName(const std::string& name) {
    // Unnamed slots hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Areas().names;
    // If two areas share a name, the lower number wins.
    for (int i = 0; i < NavArea::kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& NavMesh::AreaName(int area) {
    // The function returns a reference, so the fallback must outlive the call.
    static const std::string none;
    return ValidArea(area) ? Areas().names[static_cast<size_t>(area)] : none;
}

void NavMesh::SetAreaName(int area, const std::string& name) {
    if (ValidArea(area)) Areas().names[static_cast<size_t>(area)] = name;
}

float NavMesh::GetAreaCost(int area) { return ValidArea(area) ? Areas().costs[static_cast<size_t>(area)] : 1.f; }

void NavMesh::SetAreaCost(int area, float cost) {
    // Detour's search needs costs of at least 1 to stay admissible.
    if (ValidArea(area)) Areas().costs[static_cast<size_t>(area)] = cost < 1.f ? 1.f : cost;
}

void NavMesh::ResetAreas() { Areas().Reset(); }

}  // namespace engine
