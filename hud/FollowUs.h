#pragma once
// The social-follow bonus in the menu: the first visit of either page pays the bonus once.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class Text;
}

namespace Game::FollowUs {

class FollowUs : public engine::Behaviour {
public:
    int bonus = 2000;
    engine::Weak<engine::Text> bonusText;
    std::string FirstPageUrl;
    std::string SecondPageUrl;

    static bool BonusUsed();
    void Start() override { UpdateText(); }
    void openVkPage();
    void openFBPage();

private:
    void Open(const std::string& url);
    void UpdateText();
};

}  // namespace Game::FollowUs
