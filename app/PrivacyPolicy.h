#pragma once
// The first scene's gate: the policy panel shows until the plain preference "PPAccepted" is
// accepted; then the scene switch goes on to the menu.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

class PrivacyPolicy : public engine::Behaviour {
public:
    static constexpr const char* kAcceptedKey = "PPAccepted";

    engine::Weak<engine::GameObject> ppPanel;
    engine::Weak<engine::GameObject> switchScene;
    std::string PrivacyPolicyUrl;

    // Anything stored but "No" counts as accepted.
    static bool Accepted();

    void Awake() override;
    // The accept button: stored at once, so a crash right after does not ask again.
    void PrivacyPolicyAccepted();
    // The link button.
    void PP();
};
