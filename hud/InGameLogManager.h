#pragma once
// The HUD's message feed: callers pass a message kind and a bare value; the feed applies the
// kind's format and colour and queues the line.
#include "core/SingletonRegistered.h"
#include "engine/render/Color.h"
#include "hud/MessageType.h"

#include <string>
#include <vector>

namespace Game::GlobalComponent {

class InGameLogManager : public RegisteredSingleton<InGameLogManager> {
public:
    static constexpr const char* kNotInitializedMessage = "InGameLogManager is not initialized";

    struct Line {
        std::string text;
        engine::Color color;
    };

    int MaxMessageCount = 4;

    // The kind's format with the value in place of "{0}", in the kind's colour; the line waits
    // until the feed shows it.
    void RegisterNewMessage(MessageType messageType, const std::string& text);

    static std::string Format(MessageType messageType, const std::string& text);
    static engine::Color ColorOf(MessageType messageType);

    // Lines waiting to come up, oldest first.
    const std::vector<Line>& MessageStack() const { return messageStack_; }

private:
    std::vector<Line> messageStack_;
};

}  // namespace Game::GlobalComponent
