#pragma once
// The HUD's message feed: callers pass a message kind and a bare value; the feed applies the
// kind's format and colour and queues the line. Lines come up one per StartedShowTime at the start
// position, stay MessageLifeTime (game time, so nothing moves while paused) and fewer than
// MaxMessageCount are on screen at the end of a frame. While the start position is hidden (or the
// feed has none) lines wait; at most MaxWaitingMessages wait, the oldest give way.
#include "core/SingletonRegistered.h"
#include "engine/render/Color.h"
#include "engine/scene/Object.h"
#include "hud/MessageType.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace Game::GlobalComponent {

class InGameLogManager : public RegisteredSingleton<InGameLogManager> {
public:
    static constexpr const char* kNotInitializedMessage = "InGameLogManager is not initialized";

    struct Line {
        std::string text;
        engine::Color color;
        // The pooled copy of the line template (none without a template).
        engine::Weak<engine::GameObject> object;
        double removeAt = 0;
    };

    // A text line template; each line is a pooled copy.
    engine::Weak<engine::GameObject> TextSample;
    engine::Weak<engine::GameObject> InGameLogPanel;
    engine::Weak<engine::RectTransform> StartTextPosition;
    int MaxMessageCount = 4;
    float StartedShowTime = 0.4f;
    float MessageLifeTime = 3.f;
    int MaxWaitingMessages = 64;

    // The kind's format with the value in place of "{0}", in the kind's colour; the line waits
    // until the feed shows it.
    void RegisterNewMessage(MessageType messageType, const std::string& text);

    static std::string Format(MessageType messageType, const std::string& text);
    static engine::Color ColorOf(MessageType messageType);

    // A new line would come up at once.
    bool LogFree() const;
    void Update() override;

    // Lines waiting to come up, oldest first.
    const std::vector<Line>& MessageStack() const { return messageStack_; }
    // Lines on screen, oldest first.
    const std::vector<Line>& ShowedMessage() const { return showedMessage_; }
    // Lines shown since the scene started.
    int ShownCount() const { return shownCount_; }

private:
    engine::GameObject* TakeLineObject();
    void Remove(size_t index);
    void Release(Line& line);

    std::vector<Line> messageStack_;
    std::vector<Line> showedMessage_;
    double lastMessageShowedTime_ = 0;
    int shownCount_ = 0;
};

}  // namespace Game::GlobalComponent
