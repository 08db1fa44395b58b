#pragma once
#include "engine/input/Input.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Input::Reset();
    }
    void TearDown() override { engine::World::Reset(); }
    // Ends the coming frame and opens the next one for hardware input. Checks made between frames
    // see what the coming frame's readers will see.
    static void Frame() {
        engine::World::Get().Frame(1.0 / 60.0);
        engine::Input::BeginFrame();
    }
};
