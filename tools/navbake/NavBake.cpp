// Bakes the navigation tiles of the generated city ahead of play.
//   navbake OUTPUT [threads]   writes every tile of the city's mesh, keyed by its bake's input,
//                              as the game's mesh would bake them; an OUTPUT already holding
//                              exactly these inputs is left as it is
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/nav/NavPlacement.h"
#include "engine/nav/DetourNavMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: navbake OUTPUT [threads]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int threads = argc == 3 ? std::atoi(argv[2]) : 1;
    int tiles = -1;
    {
        engine::World::Reset();
        engine::GameObject* city =
            content::city::BuildCity(engine::SceneManager::ActiveScene(), content::city::kDefaultCitySeed);
        engine::World::Get().Frame(0.02);
        // The game's mesh: the navigation system's, with its settings.
        engine::DetourNavMesh mesh;
        content::nav::AddCity(mesh, *city);
        tiles = mesh.WriteTileFile(out, threads);
    }
    engine::World::Reset();
    if (tiles < 0) {
        std::fprintf(stderr, "navbake: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("navbake: %d tiles in %s\n", tiles, out.c_str());
    return 0;
}
