#pragma once
// A fresh data folder with the preference store per test, the "Game" and "Menu" scenes holding
// the progress values, and restarts: a clean one, and a killed process that keeps only what was
// flushed.
#include "player/PlayerInfoManager.h"

#include "core/BaseProfile.h"
#include "engine/core/Files.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace player_test {

class ProgressFixture : public ::testing::Test {
protected:
    // Extra objects a test's scenes hold, created after the progress values.
    std::function<void(engine::Scene&)> sceneExtras;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "herocity-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::Files::SetPersistentDataPath(dir_);
        ASSERT_TRUE(engine::Prefs::Open(Db()));
        engine::World::Reset();
        auto build = [this](engine::Scene& s) {
            engine::GameObject::Create("PlayerInfoManager")->AddComponent<Game::Character::PlayerInfoManager>();
            if (sceneExtras) sceneExtras(s);
        };
        engine::SceneManager::Register("Game", build);
        engine::SceneManager::Register("Menu", build);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Prefs::Close();
        std::filesystem::remove_all(dir_);
    }

    std::string Db() const { return dir_ + "/prefs" + std::to_string(generation_) + ".db"; }

    // Loads a scene and runs its first frame, so its objects have started.
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        engine::World::Get().Frame(0.02);
    }
    Game::Character::PlayerInfoManager& Info() { return *Game::Character::PlayerInfoManager::Instance(); }

    // A clean restart: the app quits, the store is closed and opened again.
    void Restart(const std::string& scene = "Game") {
        engine::World::Get().ApplicationQuit();
        engine::World::Reset();
        ASSERT_TRUE(engine::Prefs::Close());
        ASSERT_TRUE(engine::Prefs::Open(Db()));
        Load(scene);
    }
    // The process dies: nothing is told, and only what was flushed survives.
    void KillAndRestart(const std::string& scene = "Game") {
        const std::string from = Db();
        ++generation_;
        for (const char* suffix : {"", "-wal"})
            if (std::filesystem::exists(from + suffix))
                std::filesystem::copy_file(from + suffix, Db() + suffix);
        engine::World::Reset();
        ASSERT_TRUE(engine::Prefs::Open(Db()));
        Load(scene);
    }

    static std::string Stored(const std::string& key) {
        return engine::Prefs::GetString(std::string(core::BaseProfile::kPrefix) + key, "<none>");
    }
    static std::string Int32Text(int v) { return "{\"$content\":" + std::to_string(v) + ",\"$type\":\"System.Int32\"}"; }

private:
    std::string dir_;
    int generation_ = 0;
};

}  // namespace player_test
