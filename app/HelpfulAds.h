#pragma once
// Base of the help offers: knows its kind and what to do when the help is granted.
#include "app/HelpfullAdsType.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace Game::GlobalComponent::HelpfulAds {

class HelpfulAds : public engine::Behaviour {
public:
    std::string Message;

    virtual HelpfullAdsType HelpType() const { return HelpfullAdsType::None; }
    virtual void HelpAccepted() {}
};

}  // namespace Game::GlobalComponent::HelpfulAds
