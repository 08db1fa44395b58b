#include "content/SaveMigrationPlacement.h"

#include "core/SyncStoredData.h"
#include "engine/scene/GameObject.h"

namespace content {

void PlaceSaveMigration(engine::Scene&) {
    auto* panel = engine::GameObject::Create("MigrationPanel");
    auto* sync = engine::GameObject::Create("SyncStoredData")->AddComponent<core::SyncStoredData>();
    // No older save layout has shipped, so the conversion stays off; the version is the current one.
    sync->work = false;
    sync->VersionKey = "v1_3";
    sync->MoneyExchangeRate = 1.f;
    sync->ExpExchangeRate = 1.f;
    sync->Panel = panel;
}

}  // namespace content
