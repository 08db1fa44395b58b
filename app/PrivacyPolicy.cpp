/*
 * Shows either the policy panel or the scene switch, chosen on waking from a stored preference
 * whose fallback "No" makes a first run ask; accepting hides the panel, stores the answer, then
 * activates the switch.
 */
#include "app/PrivacyPolicy.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UrlOpener.h"

namespace {
void SetActive(const engine::Weak<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
}  // namespace

bool PrivacyPolicy::Accepted() {
    return engine::Prefs::GetString(kAcceptedKey, "No") != "No";
}

void PrivacyPolicy::Awake() {
    const bool accepted = Accepted();
    SetActive(ppPanel, !accepted);
    SetActive(switchScene, accepted);
}

void PrivacyPolicy::PrivacyPolicyAccepted() {
    SetActive(ppPanel, false);
    engine::Prefs::SetString(kAcceptedKey, "Yes");
    engine::Prefs::Save();
    SetActive(switchScene, true);
}

void PrivacyPolicy::PP() {
    engine::OpenURL(PrivacyPolicyUrl);
}
