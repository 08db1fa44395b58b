#pragma once
// The root of a UI tree drawn over the screen. A root canvas covers the screen: its rectangle is
// the screen size divided by the scale factor (from a CanvasScaler when present), and its world
// space is screen pixels with the origin bottom left and y up. Children draw in hierarchy order.
#include "engine/scene/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class Graphic;
class RectTransform;
class UiDrawList;
struct RaycastResult;

class Canvas : public Behaviour {
public:
    // The screen (window) size in pixels that root canvases cover.
    static Vec2 ScreenSize();

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Used when no CanvasScaler is present.
    float ScaleFactor() const;
    void SetScaleFactor(float s) { scaleFactor_ = s; }
    bool IsRootCanvas() const;
    RectTransform& rectTransform() const;

    // Sizes root canvases to the screen and runs the layout of every active canvas.
    static void ForceUpdateCanvases();
    // Active root canvases, the top-most (highest sorting order, then the latest) last.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    // A graphic of this canvas in draw order, with the clipping of its masks.
    struct Entry {
        Graphic* graphic = nullptr;
        int depth = 0;
        bool visible = true;  // false for a mask's hidden graphic
        bool clipped = false;
        UiRect clip;
        float alpha = 1.f;  // of its canvas groups
    };
    // Active, enabled graphics below this canvas in hierarchy order.
    std::vector<Entry> Graphics() const;
    // Graphics that catch a pointer at a screen point, the top-most first.
    std::vector<RaycastResult> Raycast(const Vec2& screenPoint) const;
    // Adds this canvas's graphics to the draw list.
    void Draw(UiDrawList& list) const;
    // Lays out and draws every root canvas, the top-most last.
    static void DrawAll(UiDrawList& list);

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Sizes this root canvas to the screen and lays out its tree.
    void Refresh();

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.f;
};

}  // namespace engine
