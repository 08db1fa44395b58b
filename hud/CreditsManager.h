#pragma once
// Scrolling credits: lines come up one after another at the start position, move toward the end
// position at ScrollSpeed (units per second) and fade out on the way; after the last line a short
// wait, then the list starts again. The music in use is appended to the lines.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace Game::GlobalComponent {

class CreditsManager : public engine::Behaviour {
public:
    static constexpr float WaitTimeAfterFinishedLines = 3.f;

    std::vector<std::string> CreditsLines;
    // Names of the music and radio clips, for the "Used music:" part.
    std::vector<std::string> MusicNames;
    float ScrollSpeed = 60.f;
    engine::Weak<engine::GameObject> TextSample;
    engine::Weak<engine::RectTransform> StartTextPosition;
    engine::Weak<engine::RectTransform> EndTextPosition;
    engine::Weak<engine::GameObject> CreditsPanel;
    float LineHeight = 40.f;

    // The lines with the music list appended (the current clip first, repeats left out).
    static std::vector<std::string> ComposeLines(const std::vector<std::string>& lines,
                                                 const std::vector<std::string>& music);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float TextLifeTime() const { return textLifeTime_; }
    size_t LinesShown() const { return lines_.size(); }

private:
    struct Line {
        engine::Weak<engine::GameObject> object;
        double created = 0;
    };
    void CreateLine();

    std::vector<std::string> allLines_;
    std::vector<Line> lines_;  // by object: two equal texts are two lines
    float textLifeTime_ = 1.f;
    size_t currentLineIndex_ = 0;
    float waitTimer_ = 0.f;
};

}  // namespace Game::GlobalComponent
