#pragma once
// The app's scenes (loaded by these names) and what the menu shows first after a game.
#include <string>

class Constants {
public:
    enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
    enum class MenuState { None = 0, Levels = 1 };

    static std::string SceneName(Scenes scene) {
        switch (scene) {
            case Scenes::Menu:
                return "Menu";
            case Scenes::Game:
                return "Game";
            case Scenes::PerformanceDetecting:
                return "PerformanceDetecting";
        }
        return "Menu";
    }
};
