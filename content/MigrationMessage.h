#pragma once
// Shows the save migration's message in a text.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}
namespace core {
class SyncStoredData;
}

namespace content {

class MigrationMessage : public engine::Behaviour {
public:
    engine::Weak<core::SyncStoredData> sync;
    engine::Weak<engine::Text> text;

    // The migration writes its message when the scene starts, after this object may have started.
    void Update() override;
};

}  // namespace content
