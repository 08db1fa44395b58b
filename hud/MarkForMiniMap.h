#pragma once
// Puts its object on the map: an icon floating above the map's plane that follows the object, and,
// in the small view, an arrow at the view's edge toward it when the object is out of range.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>
#include <optional>

namespace engine {
class Texture;
}

namespace Game::MiniMap {

class MiniMap;

class MarkForMiniMap : public engine::Behaviour {
public:
    static constexpr int MMLayer = 21;
    static constexpr float MarkVisibleOffset = 13.f;
    static constexpr float ScaleCounterReduction = 8.f;

    std::shared_ptr<engine::Texture> IconImage;
    std::shared_ptr<engine::Texture> ArrowImage;
    bool RotateArrow = true;
    bool FullMapArrow = true;
    float NotFullMapVisibleRange = 0.f;
    engine::Color Color = engine::Color::White();
    float IconScale = 20.f;
    float ArrowScale = 90.f;
    float SortLayer = 1.f;

    // Where the arrow stands for a mark seen from the map's target, or none when the icon shows.
    static std::optional<engine::Vec3> ArrowPlace(const engine::Vec3& mark, const engine::Vec3& target, float visibleRange,
                                                  bool fullScreen, bool fullMapArrow, float notFullMapVisibleRange);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void ShowIcon();
    void HideIcon();
    void RotateIcon(const engine::Vec3& euler);
    virtual void DrawIcon();
    virtual void MarckOnClick() {}

    engine::GameObject* Icon() const { return drawedIcon_.Get(); }
    engine::GameObject* Arrow() const { return drawedArrow_.Get(); }

protected:
    engine::GameObject* MakeSprite(const char* name, const std::shared_ptr<engine::Texture>& texture, float scale,
                                   float xRotation);
    void SetAlpha(float alpha);

    engine::Weak<engine::GameObject> drawedIcon_;
    engine::Weak<engine::GameObject> drawedArrow_;
    engine::Weak<MiniMap> miniMap_;
    bool drawing_ = false;
    float iconY_ = 0.f;
    float visibleRange_ = 107.f;
};

// On a mark's icon: a tap on the full map that meets the icon reaches its mark.
class MarkButton : public engine::Behaviour {
public:
    void Init(MarkForMiniMap* m) { mark = m; }
    void OnMarkClick() {
        if (MarkForMiniMap* m = mark.Get()) m->MarckOnClick();
    }

private:
    engine::Weak<MarkForMiniMap> mark;
};

}  // namespace Game::MiniMap
