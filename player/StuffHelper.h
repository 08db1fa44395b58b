#pragma once
// Where a player model (or its ragdoll) takes its outfit: the renderer of each body slot and the
// placeholder bone of each accessory slot, with the clothes the model wears by default.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/SkinSlot.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace Game::Items {
class GameItem;
}

namespace Game::Character {

// The skinned renderers of a model's body slots, in slot order.
struct SlotRenderer {
    engine::Weak<engine::MeshRenderer> HeadRenderer, FaceRenderer, BodyRenderer, ArmsRenderer, ForearmsRenderer,
        HandsRenderer, ThighsRenderer, ShinsRenderer, FootsRenderer, ExternalBodyRenderer, ExternalFootsRenderer;
    engine::Weak<engine::GameObject> cape;

    // None for the accessory slots and for ExternalForearms, which no model renders apart.
    engine::MeshRenderer* GetRenderer(Items::SkinSlot slot) const;
};

class StuffHelper : public engine::Behaviour {
public:
    engine::Weak<engine::Transform> HatPlaceholder, GlassPlaceholder, MaskPlaceholder, LeftBraceletPlaceholder,
        RightBraceletPlaceholder, LeftHucklePlaceholder, RightHucklePlaceholder, LeftPalmPlaceholder,
        RightPalmPlaceholder, LeftToePlaceholder, RightToePlaceholder;
    SlotRenderer SlotRenderers;
    std::vector<engine::Weak<Items::GameItem>> DefaultClotheses;
    engine::Weak<engine::Transform> LeftUpperArm, LeftForeArm, RightUpperArm, RightForeArm, Spine, Chest;

    // None for the body slots.
    engine::Transform* GetPlaceholder(Items::SkinSlot slot) const;
};

// The shop preview's model: also where it holds a weapon.
class PreviewStuffHelper : public StuffHelper {
public:
    engine::Weak<engine::Transform> PreviewWeaponPlaceholder;
};

}  // namespace Game::Character
