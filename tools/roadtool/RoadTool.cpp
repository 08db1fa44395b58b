// The road authoring command.
//   roadtool city [output folder]   writes the road and sidewalk maps of the generated city
//                                   (default: <data path>/Config)
//   roadtool check FILE...          reads road map texts and prints their point and link counts
#include "content/city/CityGenerator.h"
#include "content/traffic/CityRoadMaps.h"
#include "engine/core/Files.h"
#include "vehicles/RoadMapText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Misuse returns 2, which scripts can tell apart from the 1 returned when a map fails.
int Usage() {
    std::fprintf(stderr, "usage: roadtool city [output folder]\n       roadtool check FILE...\n");
    return 2;
}

// The path only labels the messages; the map is parsed from the text passed in, so City can check
// a text it has just produced.
bool Check(const std::string& path, const std::string& text) {
    std::string error;
    auto map = Game::Traffic::RoadMapText::Read(text, &error, path);
    if (!map) {
        std::fprintf(stderr, "%s: not a road map: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s: %zu points, %zu links\n", path.c_str(), map->OwnedCount(), map->LinkCount());
    return true;
}

// Both maps are attempted even if the first fails. Each text is written and then parsed again from
// memory, so a text that the reader rejects makes the command fail although its file was written.
int City(const std::string& out) {
    if (!engine::Files::CreateDirectories(out)) {
        std::fprintf(stderr, "cannot create %s\n", out.c_str());
        return 1;
    }
    const content::city::CityLayout city = content::city::GenerateCity(content::city::kDefaultCitySeed);
    // The table points into city, which must therefore outlive it.
    const struct {
        const char* file;
        const content::city::RoadGraph* graph;
    } maps[] = {{content::traffic::kVehicleRoadMapFile, &city.roadGraph},
                {content::traffic::kPedestrianRoadMapFile, &city.sidewalkGraph}};
    int failed = 0;
    for (const auto& m : maps) {
        const std::string path = out + "/" + m.file;
        const std::string text = content::traffic::CityRoadMapText(*m.graph);
        if (!engine::Files::WriteAllText(path, text)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        if (!Check(path, text)) ++failed;
    }
    return failed ? 1 : 0;
}

}  // namespace

// An unknown word, or check without a file, falls through to the usage message.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "city") == 0)
        return City(argc > 2 ? argv[2] : engine::Files::DataPath() + "/Config");
    if (std::strcmp(argv[1], "check") == 0 && argc > 2) {
        int failed = 0;
        // A bad file is counted and the rest are still read, so one run reports on all of them.
        for (int i = 2; i < argc; ++i) {
            auto text = engine::Files::ReadAllText(argv[i]);
            if (!text) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                ++failed;
            } else if (!Check(argv[i], *text)) {
                ++failed;
            }
        }
        return failed ? 1 : 0;
    }
    return Usage();
}
