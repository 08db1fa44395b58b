#pragma once
// A fresh world per test, tables created on a scene object, a blend driver standing in for a
// camera mode, and a private data folder for texts written by a test.
#include "camera/CameraRegistration.h"
#include "camera/configs/Config.h"
#include "engine/core/Files.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace camera_test {

// Runs the table's blend step once per frame, as the table's camera mode does.
class BlendDriver : public engine::Behaviour {
public:
    Game::Character::Configs::Config* table = nullptr;
    void Update() override {
        if (table) table->UpdateBlend();
    }
};

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Character::RegisterCamera();
        engine::World::Reset();
        sourceData_ = engine::Files::DataPath();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Files::SetDataPath(sourceData_);
        if (!tmp_.empty()) std::filesystem::remove_all(tmp_);
    }

    template <typename T>
    T* Make() {
        return engine::GameObject::Create("Table")->AddComponent<T>();
    }

    // A blend driver for the table, and frames of `dt` seconds.
    void Drive(Game::Character::Configs::Config* table) {
        engine::GameObject::Create("Driver")->AddComponent<BlendDriver>()->table = table;
    }
    void Frame(double dt) { engine::World::Get().Frame(dt); }

    // An empty data folder in place of the shipped one.
    std::string UseTempDataPath() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "herocity-camcfg-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        tmp_ = tmpl;
        engine::Files::SetDataPath(tmp_);
        return tmp_;
    }
    std::string SourceData() const { return sourceData_; }

private:
    std::string sourceData_;
    std::string tmp_;
};

}  // namespace camera_test
