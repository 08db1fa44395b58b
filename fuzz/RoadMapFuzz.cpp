// Feeds arbitrary text to the road map reader; a map that reads is written back, must read again
// and write the same text, and its lanes and routes are walked.
#include "FuzzCommon.h"
#include "vehicles/RoadMapText.h"
#include "vehicles/TrafficManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    using Game::Traffic::RoadMapText;
    using Game::Traffic::TrafficManager;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto map = RoadMapText::Read(text);
    if (!map) return 0;
    const std::string again = RoadMapText::Write(*map);
    auto back = RoadMapText::Read(again);
    if (!back || RoadMapText::Write(*back) != again) __builtin_trap();  // our own output reads back the same
    for (const Game::Traffic::RoadPoint* p : map->points) {
        const Game::Traffic::RoadPoint* to = TrafficManager::BestDestinationPoint(p);
        if (!to) continue;
        engine::Vec3 s, e;
        for (int line = 1; line <= p->LineCount; ++line) TrafficManager::CalcLine(p, to, line, 3.f, 3.f, s, e);
        const Game::Traffic::RoadPoint* from = p;
        int line = 1;
        for (int k = 0; k < 4 && TrafficManager::GetNextRoute(from, to, line); ++k) {}
    }
    return 0;
}
