/*
 * Maps an outfit slot to the place on the model that takes it. Body slots lead to a renderer,
 * accessory slots to a placeholder transform, and each lookup answers null for the other's slots,
 * so the caller has to pick the one that fits or try both.
 */
#include "player/StuffHelper.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace Game::Character {

using Items::SkinSlot;

// Null can also mean that the slot is known but its renderer isn't assigned or is gone, so test
// the result even for body slots.
engine::MeshRenderer* SlotRenderer::GetRenderer(SkinSlot slot) const {
    switch (slot) {
        case SkinSlot::Head: return HeadRenderer.Get();
        case SkinSlot::Face: return FaceRenderer.Get();
        case SkinSlot::Body: return BodyRenderer.Get();
        case SkinSlot::Arms: return ArmsRenderer.Get();
        case SkinSlot::Forearms: return ForearmsRenderer.Get();
        case SkinSlot::Hands: return HandsRenderer.Get();
        case SkinSlot::Thighs: return ThighsRenderer.Get();
        case SkinSlot::Shins: return ShinsRenderer.Get();
        case SkinSlot::Foots: return FootsRenderer.Get();
        case SkinSlot::ExternalBody: return ExternalBodyRenderer.Get();
        case SkinSlot::ExternalFoots: return ExternalFootsRenderer.Get();
        default: return nullptr;
    }
}

// A new accessory slot needs a case here; without one it falls to the default and yields null.
engine::Transform* StuffHelper::GetPlaceholder(SkinSlot slot) const {
    switch (slot) {
        case SkinSlot::Hat: return HatPlaceholder.Get();
        case SkinSlot::Glass: return GlassPlaceholder.Get();
        case SkinSlot::Mask: return MaskPlaceholder.Get();
        case SkinSlot::LeftBracelet: return LeftBraceletPlaceholder.Get();
        case SkinSlot::RightBracelet: return RightBraceletPlaceholder.Get();
        case SkinSlot::LeftHuckle: return LeftHucklePlaceholder.Get();
        case SkinSlot::RightHuckle: return RightHucklePlaceholder.Get();
        case SkinSlot::LeftPalm: return LeftPalmPlaceholder.Get();
        case SkinSlot::RightPalm: return RightPalmPlaceholder.Get();
        case SkinSlot::LeftToe: return LeftToePlaceholder.Get();
        case SkinSlot::RightToe: return RightToePlaceholder.Get();
        default: return nullptr;
    }
}

}  // namespace Game::Character
