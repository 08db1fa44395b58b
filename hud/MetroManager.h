#pragma once
// The metro: its stations and the travel state of the player. Outside -> entering (the station's
// entry cutscene) -> choosing (the metro map, the game paused) -> leaving (the destination's exit
// cutscene) -> outside; a forced stop of either cutscene returns to outside.
#include "core/SingletonRegistered.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Game::GlobalComponent {

class Metro;
class MetroPanel;

class MetroManager : public RegisteredSingleton<MetroManager> {
public:
    static constexpr const char* kNotInitializedMessage = "Metro Manager not find";
    static constexpr const char* kGetInButton = "GetInMetro";
    static constexpr int MaxCopStarsToLostAttention = 2;
    static constexpr float DistanceToDisableButton = 7.f;
    static constexpr float SlowUpdateProcTime = 2.f;

    // The player rides the metro.
    bool InMetro = false;
    // The station the player is at or rides from.
    engine::Weak<Metro> CurrentMetro;
    // The chosen destination, none until chosen.
    engine::Weak<Metro> TerminusMetro;
    engine::Weak<MetroPanel> Panel;

    // Rides ended at their destination and wanted levels calmed, over the whole run.
    struct Counts {
        int rides = 0;
        int reliefs = 0;
    };
    static Counts& Stats();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Adds the station unless it is there.
    void RegisterMetro(Metro* station);
    const std::vector<engine::Weak<Metro>>& Metros() const { return metros_; }

    // The get-in button: the current station's entry cutscene, then the metro map.
    void GetInMetro();
    void SetTerminus(Metro* station);
    // The ride to the chosen destination.
    void TakeTheSubway();
    // The map's exit: out again at the current station.
    void ExitMetro();
    // The wanted relief of getting in: a low wanted level (up to two stars) is calmed.
    void RelieveWanted();

    // The end of the destination's exit cutscene, and any forced stop.
    void Arrived();
    void LeaveMetroState();
    MetroPanel* FindPanel();

private:
    void Entered();
    // The get-in button stays up only while the player is near the station that showed it.
    void HideButtonWhenAway();

    std::vector<engine::Weak<Metro>> metros_;
    std::unique_ptr<SlowUpdateProc> slowUpdate_;
    bool riding_ = false;
};

}  // namespace Game::GlobalComponent
