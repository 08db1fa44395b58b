/*
 * Copies the migration's debug text into the label each frame, when both exist and they differ.
 */
#include "content/MigrationMessage.h"

#include "core/SyncStoredData.h"
#include "engine/ui/Text.h"

namespace content {

void MigrationMessage::Update() {
    core::SyncStoredData* s = sync.Get();
    engine::Text* t = text.Get();
    if (s && t && t->text != s->DebugText()) t->text = s->DebugText();
}

}  // namespace content
