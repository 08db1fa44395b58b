/*
 * Builds the combo panel with its text and time bar, then the ComboManager that is handed all
 * three.
 */
#include "content/people/ComboMeter.h"

#include "combat/ComboManager.h"
#include "content/UiWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {

void PlaceComboMeter() {
    engine::Canvas* canvas = ui::CreateCanvas("ComboHud", 12);
    auto* root = &engine::RectTransform::Of(canvas->gameObject());
    engine::RectTransform* panel =
        ui::Box("ComboPanel", root, {0.5f, 1.f}, {0, -70}, {360, 64}, {0.05f, 0.06f, 0.09f, 0.75f});
    engine::RectTransform* textBox = engine::RectTransform::Create("ComboTextBox", panel);
    // Anchored to the panel's upper 60%: of its 64 units the text gets 25.6 to 64, leaving the
    // strip below to the bar.
    textBox->SetAnchors({0, 0.4f}, {1, 1});
    textBox->SetSizeDelta({0, 0});
    engine::Text* text = ui::Label("ComboText", textBox, "", 24);
    text->color = {1.f, 0.75f, 0.2f, 1.f};
    engine::Slider* bar = ui::DisplayBar("ComboTime", panel, {0.5f, 0.f}, {0, 8}, {320, 10}, {1.f, 0.55f, 0.1f, 1.f});

    auto* go = engine::GameObject::Create("ComboManager");
    // Inactive while the component is added and linked, so its start-up callbacks run only at the
    // final SetActive, with the references in place.
    go->SetActive(false);
    auto* combo = go->AddComponent<ComboManager>();
    combo->ComboPanel = &panel->gameObject();
    combo->ComboMeterText = text;
    combo->ComboMeterSlider = bar;
    go->SetActive(true);
}

}  // namespace content
