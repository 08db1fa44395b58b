// Writes one camera parameter text per table class from its code defaults, with the game's own
// writer, so the shipped texts are exactly what a table saves.
//   camera_config_texts [output folder]   (default: <data path>/Config)
#include "camera/CameraRegistration.h"
#include "camera/configs/ConfigCatalog.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : engine::Files::DataPath() + "/Config";
    if (!engine::Files::CreateDirectories(out)) {
        std::fprintf(stderr, "cannot create %s\n", out.c_str());
        return 1;
    }
    Game::Character::RegisterCamera();
    engine::World::Reset();
    int failed = 0;
    for (const auto& cls : Game::Character::Configs::ConfigClasses()) {
        engine::GameObject* go = engine::GameObject::Create(cls.name);
        Game::Character::Configs::Config* table = cls.add(*go);
        table->LoadCodeDefaults();
        const std::string path = out + "/" + cls.name + ".json";
        if (!engine::Files::WriteAllText(path, table->SerializeText())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    engine::World::Reset();
    return failed ? 1 : 0;
}
