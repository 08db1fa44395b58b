#include "content/shell/HudMap.h"

namespace content::shell {

void PlaceMiniMap(engine::RectTransform*) {}

}  // namespace content::shell
