/*
 * Lays out a sample canvas and links it to a development panel. The builder creates the canvas,
 * its buttons, slider and filled images, then adds DemoPanel to the canvas object. Clicks on Play
 * reach the panel through a listener, and the slider can be moved from either side because the
 * panel reads and writes the same component.
 */
#include "content/UiDemoScene.h"

#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DevGui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <imgui.h>


namespace content {
namespace {

using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using engine::Vec4;

// Both anchors are the same point, so the size delta is the full size of the box. The pivot stays
// as created, unlike in content::ui::Box, so positions cannot be carried over between the two
// unchanged.
RectTransform* Box(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    rt->gameObject().AddComponent<Image>()->color = color;
    return rt;
}

Text* Label(RectTransform* parent, const std::string& s, int size) {
    RectTransform* rt = RectTransform::Create("Text", parent);
    rt->Stretch();
    Text* t = rt->gameObject().AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = {1, 1, 1, 1};
    // The text covers its whole parent, so it must let the pointer through for the button
    // underneath to get the click.
    t->raycastTarget = false;
    return t;
}

// A checker board for the panel's texture.
std::shared_ptr<engine::Texture> Checker() {
    auto tex = std::make_shared<engine::Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Neighbouring pixels differ in the parity of x + y: (0, 0) is dark and (1, 0) bright.
            // Each pixel takes four bytes, so x 3, y 2 starts at byte (2 * 8 + 3) * 4 = 76.
            const uint8_t v = (x + y) % 2 ? 230 : 40;
            uint8_t* p = &tex->Pixels()[static_cast<size_t>(y * 8 + x) * 4];
            p[0] = v, p[1] = v, p[2] = v, p[3] = 255;
        }
    // Point filtering keeps the squares sharp when the 8-pixel board is shown at 48, six screen
    // pixels to a square. Apply comes last, once the pixels are written.
    tex->filterMode = engine::FilterMode::Point;
    tex->Apply();
    return tex;
}

// Counts clicks on the Play button and shows the slider and a texture in a development panel.
class DemoPanel : public engine::Behaviour {
public:
    // Weak, so the panel does not keep the slider alive; once it is gone the panel just leaves its
    // control out.
    engine::Weak<engine::Slider> slider;
    int clicks = 0;
    void OnEnable() override {
        // Made on the first enable and kept, so switching the panel off and on does not build the
        // texture again.
        if (!checker_) checker_ = Checker();
        // The callback holds a bare `this`, so it must not outlast the component: OnDisable
        // removes it by the id stored here.
        panel_ = engine::DevGui::AddPanel([this] {
            ImGui::SetNextWindowPos(ImVec2(440, 560), ImGuiCond_FirstUseEver);
            ImGui::Begin("UI demo");
            ImGui::Text("Play clicked %d times", clicks);
            if (engine::Slider* s = slider.Get()) {
                float v = s->Value();
                // `v` is a copy. SliderFloat returns true only when the user changes it, so the
                // canvas slider is written on an edit and otherwise just read.
                if (ImGui::SliderFloat("Slider", &v, s->MinValue(), s->MaxValue())) s->SetValue(v);
            }
            engine::DevGui::Image(*checker_, ImVec2(48, 48));
            // ImGui requires End after every Begin, even when the window is collapsed, so no early
            // return may come between them.
            ImGui::End();
        });
    }
    void OnDisable() override { engine::DevGui::RemovePanel(panel_); }

private:
    engine::DevGui::PanelId panel_ = 0;
    std::shared_ptr<engine::Texture> checker_;
};

void BuildUiDemoScene(engine::Scene&) {
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // A match of 1 scales by height alone: a screen 1080 high gives 1080 / 720 = 1.5, whatever its
    // width.
    scaler->matchWidthOrHeight = 1.f;
    RectTransform* root = &canvas->rectTransform();

    RectTransform* play = Box("Play", root, {0, 1}, {170, -90}, {260, 100}, {0.85f, 0.15f, 0.15f, 1});
    auto* playButton = play->gameObject().AddComponent<engine::Button>();
    Label(play, "Play", 40);
    RectTransform* shop = Box("Shop", root, {1, 1}, {-170, -90}, {260, 100}, {0.15f, 0.75f, 0.2f, 1});
    shop->gameObject().AddComponent<engine::Button>();
    Label(shop, "Shop", 40);

    RectTransform* title = RectTransform::Create("Title", root);
    title->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->SetAnchoredPosition({0, -250});
    title->SetSizeDelta({600, 80});
    Label(title, "Hero City UI", 48);

    RectTransform* track = Box("Slider", root, {0.5f, 0.5f}, {0, 0}, {600, 40}, {0.3f, 0.3f, 0.3f, 1});
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    RectTransform* area = RectTransform::Create("Fill Area", track);
    area->Stretch();
    // Zero size and offset make the fill exactly the span between its anchors, which is left to
    // the slider through fillRect.
    RectTransform* fill = Box("Fill", area, {0, 0}, {0, 0}, {0, 0}, {0.1f, 0.3f, 0.95f, 1});
    fill->SetPivot({0.5f, 0.5f});
    slider->fillRect = fill;
    slider->SetValue(0.75f);

    RectTransform* radial = Box("Radial", root, {0, 0}, {150, 150}, {200, 200}, {1, 0.85f, 0, 1});
    auto* radialImage = radial->gameObject().GetComponent<Image>();
    radialImage->type = Image::Type::Filled;
    radialImage->fillMethod = Image::FillMethod::Radial360;
    // Fill amounts are fractions of the whole and need the Filled type set first: 0.5 shows half
    // the turn here, and 0.25 shows 100 of the bar's 400 units.
    radialImage->SetFillAmount(0.5f);
    RectTransform* bar = Box("Bar", root, {1, 0}, {-250, 150}, {400, 60}, {0.9f, 0.1f, 0.8f, 1});
    auto* barImage = bar->gameObject().GetComponent<Image>();
    barImage->type = Image::Type::Filled;
    barImage->fillMethod = Image::FillMethod::Horizontal;
    barImage->SetFillAmount(0.25f);

    auto* panel = go->AddComponent<DemoPanel>();
    panel->slider = slider;
    // The raw pointer relies on the panel sitting on the canvas object that is the button's
    // ancestor, so the two belong to one tree.
    playButton->onClick.AddListener([panel] { ++panel->clicks; });
}

}  // namespace

void RegisterUiDemoScene() { engine::SceneManager::Register(kUiDemoScene, BuildUiDemoScene); }

}  // namespace content
