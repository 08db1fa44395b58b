/*
 * Builds a canvas with two reset buttons and, when a save migration with a panel is found, moves
 * that panel into the canvas with a live message. The buttons reach their targets through weak
 * references, so a click after the target is gone does nothing. They are placed first and so exist
 * even without a migration; the progress button then has no effect.
 */
#include "content/ProfileResetMenu.h"

#include "content/MigrationMessage.h"
#include "content/UiWidgets.h"

#include "core/ClearPrefsButton.h"
#include "core/SyncStoredData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerInfoManager.h"

namespace content {

namespace {

constexpr engine::Vec4 kResetColor{0.75f, 0.25f, 0.2f, 1.f};

}  // namespace

void PlaceProfileResetMenu(engine::Scene&) {
    engine::Canvas* canvas = ui::CreateCanvas("ProfileResetMenu", 20);
    engine::RectTransform* root = &canvas->rectTransform();
    auto* sync = engine::World::Get().FindObjectOfType<core::SyncStoredData>(true);

    // Both buttons hang from the bottom right corner. This one sits at 92, which is the lower
    // one's 24 plus its height of 56 and a gap of 12.
    engine::Button* progress = ui::LabelledButton("ClearProgressButton", root, {1, 0}, {-24, 92}, {260, 56},
                                                  kResetColor, "Clear progress");
    engine::Weak<core::SyncStoredData> syncRef(sync);
    progress->onClick.AddListener([syncRef] {
        if (core::SyncStoredData* s = syncRef.Get()) s->ClearAllPrefs();
    });

    engine::Button* all = ui::LabelledButton("ClearPrefsButton", root, {1, 0}, {-24, 24}, {260, 56},
                                             kResetColor, "Clear all data");
    auto* clear = all->gameObject().AddComponent<core::ClearPrefsButton>();
    engine::Weak<core::ClearPrefsButton> clearRef(clear);
    all->onClick.AddListener([clearRef] {
        if (core::ClearPrefsButton* c = clearRef.Get()) c->Click();
    });

    if (!sync || !sync->Panel) return;
    // The migration hides its panel after a while; the message goes with it.
    engine::GameObject* panel = sync->Panel;
    engine::RectTransform& panelRt = engine::RectTransform::Of(*panel);
    // Reparented before the layout values are set, since anchors are measured against the new
    // parent.
    panel->transform().SetParent(&root->transform(), false);
    panelRt.SetAnchors({0.5f, 0}, {0.5f, 0});
    panelRt.SetPivot({0.5f, 0});
    panelRt.SetAnchoredPosition({0, 24});
    panelRt.SetSizeDelta({640, 80});
    panelRt.Apply();
    auto* message = panel->AddComponent<MigrationMessage>();
    message->sync = sync;
    message->text = ui::Label("MigrationMessage", &panelRt, "", 22);
}

}  // namespace content
