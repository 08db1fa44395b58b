#include "content/shell/ShellTemplates.h"

#include "content/UiWidgets.h"
#include "content/shell/FeedLine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIMarkManager.h"

namespace content::shell {

void RegisterShellTemplates() {
    // One feed line: a right-aligned text that rises as it ages.
    engine::Templates::Register(kFeedLineTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetPivot({1, 0.5f});
        rt.SetSizeDelta({420, 36});
        ui::Label("Text", &rt, "", 26, engine::TextAnchor::MiddleRight);
        root.AddComponent<FeedLine>();
    });
    // A dynamic screen mark: an icon the manager tints and places.
    engine::Templates::Register(kScreenMarkTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetSizeDelta({24, 24});
        auto* image = root.AddComponent<engine::Image>();
        image->raycastTarget = false;
        auto* view = root.AddComponent<Game::GlobalComponent::UIMarkViewBase>();
        view->m_Image = image;
        view->m_CanvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    // One line of the credits.
    engine::Templates::Register(kCreditsLineTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetSizeDelta({900, 40});
        ui::Label("Text", &rt, "", 28);
    });
    // The performance test's load: a plain lit box.
    engine::Templates::Register(kLoadBoxTemplate, [](engine::GameObject& root) {
        static const std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
        root.AddComponent<engine::MeshRenderer>(box, nullptr);
    });
}

}  // namespace content::shell
