#pragma once
// One-time conversion of an older save layout: values the old money, experience and weapons,
// wipes the progress and writes back money and experience by exchange rates, then records the
// version key so that the conversion never runs again.
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace core {

class SyncStoredData : public engine::Behaviour {
public:
    // The plain preference key of the version mark.
    static constexpr const char* VersionKeyHesh = "VersionKey";

    bool work = false;
    std::string VersionKey;
    float MoneyExchangeRate = 1.f;
    float ExpExchangeRate = 1.f;
    engine::GameObject* Panel = nullptr;

    void Awake() override;
    void Start() override;

    // The full progress reset, for a button.
    void ClearAllPrefs();
    void DisablePanel();

    // What the message text shows.
    const std::string& DebugText() const { return debug_; }
    const std::vector<std::string>& WeaponsNames() const { return weaponsNames_; }

    int currentMoney = 0;
    int currentExp = 0;
    int currentSP = 0;
    int newMoney = 0;
    int newExp = 0;

private:
    void Migrate();
    void WriteVersionKey();

    std::vector<std::string> weaponsNames_;
    std::string debug_;
};

}  // namespace core
