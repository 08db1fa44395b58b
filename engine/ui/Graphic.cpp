/*
 * Fetches the RectTransform of a graphic's object on demand, and once on waking.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void Graphic::Awake() { rectTransform(); }

}  // namespace engine
