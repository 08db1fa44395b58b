#pragma once
// Marks on the HUD that point at world objects: the quest target's static mark with its distance,
// and dynamic marks made by type. A mark inside the middle of the view sits on its target; any
// other, behind the camera too, is pinned to the border in the target's direction. Marks hide
// while the dialog window is open and when the player is nearer than their hide distance.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "hud/FastMath.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace Game::GlobalComponent {

struct MarkDetails {
    std::string markType;
    std::shared_ptr<const engine::Sprite> icon;
    engine::Color color = engine::Color::White();
    engine::Vec3 scale{1.f};
    engine::Vec2 offset{0.f};
    float hideDistance = 3.f;
};

struct MarkListBase {
    std::vector<MarkDetails> m_Details;
    int Count() const { return static_cast<int>(m_Details.size()); }
    // -1 when no entry has that type.
    int GetIndexByType(const std::string& type) const;
};

class UIMarkViewBase : public engine::Behaviour {
public:
    engine::Weak<engine::Image> m_Image;
    engine::Weak<engine::CanvasGroup> m_CanvasGroup;

    engine::RectTransform& Rect();
    void Hide(bool hide);
    bool Hidden() const;
    void SetIconColor(const engine::Color& c);
    void SetIconSprite(std::shared_ptr<const engine::Sprite> sprite);
};

// The static mark's view: a pulsing icon (real time, so it pulses while paused) and the distance.
class UIMarkView : public UIMarkViewBase {
public:
    engine::Weak<engine::Text> m_DistanceLabel;
    engine::Color m_ColorA = engine::Color::White();
    engine::Color m_ColorB{1.f, 0.8f, 0.2f, 1.f};
    float PulsePeriod = 1.f;

    void Update() override;
    // Whole metres followed by " M"; the text changes only when the whole number does.
    void UpdateDistanceLabel(float distance);
    int LastDistance() const { return lastDistance_; }

private:
    int lastDistance_ = -1;
};

class MarkContainer {
public:
    MarkContainer() = default;
    MarkContainer(UIMarkViewBase* view, engine::Transform* target, const MarkDetails& details);

    engine::Weak<UIMarkViewBase> mark;
    engine::Weak<engine::GameObject> target;
    float MinDistanceView = 3.f;
    engine::Vec3 offset{0.f};

    void SetupMark(const MarkDetails& details);
    void FreeResources();
};

class UIMarkManager : public engine::Behaviour {
public:
    static UIMarkManager* Instance();
    static bool InstanceExist() { return Instance() != nullptr; }

    engine::Weak<engine::Camera> m_Camera;
    MarkContainer m_StaticMark;
    Game::Tools::ViewRect m_RectView{0.1f, 0.1f, 0.8f, 0.8f};
    engine::Vec3 CenterViewPort{0.5f, 0.5f, 0.f};
    engine::Weak<engine::GameObject> m_DialogWindow;
    MarkListBase m_MarksData;
    engine::Weak<engine::RectTransform> m_MarkParent;
    // Copied for each dynamic mark.
    engine::Weak<engine::GameObject> m_UIMarkSimplePrefab;
    // Whose distance hides marks; the object tagged "Player" when not set.
    engine::Weak<engine::GameObject> Player;

    bool IsCanViewMark() const;
    engine::Transform* TargetStaticMark() const;
    void SetTargetStaticMark(engine::Transform* target);
    void ActivateStaticMark(bool active);
    // None (logged) for a type the list does not hold.
    std::shared_ptr<MarkContainer> AddDinamicMark(engine::Transform* target, const std::string& markType);
    void RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& container);
    float GetDistance(const MarkContainer& container) const;
    // The viewport point where a mark for a world position goes (z 0).
    engine::Vec3 PlaceInViewport(const engine::Vec3& world, const engine::Vec3& offset) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    const std::vector<std::shared_ptr<MarkContainer>>& DinamicMarks() const { return m_DinamicMarks; }

private:
    void Place(MarkContainer& container);

    std::vector<std::shared_ptr<MarkContainer>> m_DinamicMarks;
};

}  // namespace Game::GlobalComponent
