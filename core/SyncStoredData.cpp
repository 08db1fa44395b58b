#include "core/SyncStoredData.h"

#include "core/BaseProfile.h"
#include "core/ProgressKeys.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerInfoManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace core {

namespace keys = progress_keys;

namespace {

constexpr int kOldWeaponAllowance = 3000;
constexpr int64_t kMoneyMaxValue = 2147000000;

// Single-precision product, truncated toward zero, kept within the money bounds.
int Converted(int64_t amount, float rate) {
    float product = static_cast<float>(amount) * rate;
    if (!(product > 0)) return 0;
    return static_cast<int>(std::min<double>(std::trunc(product), kMoneyMaxValue));
}

}  // namespace

void SyncStoredData::Awake() {
    weaponsNames_ = keys::WeaponNames();
}

void SyncStoredData::Start() {
    if (!work) return;
    Migrate();
    Invoke("DisablePanel", 5.0, [this] { DisablePanel(); });
}

void SyncStoredData::Migrate() {
    if (engine::Prefs::HasKey(VersionKeyHesh) && engine::Prefs::GetString(VersionKeyHesh) == VersionKey) {
        debug_ = "User already have version actual key";
        return;
    }
    int64_t money = BaseProfile::ResolveValue<int32_t>(keys::kMoney, 0);
    currentExp = BaseProfile::ResolveValue<int32_t>(keys::kExperience, 0);
    currentSP = BaseProfile::ResolveValue<int32_t>(keys::kUpgradePoints, 0);
    for (const std::string& weapon : weaponsNames_)
        if (BaseProfile::ResolveValue<bool>(weapon, false)) money += kOldWeaponAllowance;
    currentMoney = static_cast<int>(std::min(money, kMoneyMaxValue));
    if (currentMoney == 0 && currentExp == 0) {
        // Nothing to convert now; without the mark, progress earned later would be wiped.
        WriteVersionKey();
        return;
    }
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    newMoney = Converted(currentMoney, MoneyExchangeRate);
    newExp = Converted(currentExp, ExpExchangeRate);
    BaseProfile::StoreValue(int32_t{newMoney}, keys::kMoney);
    BaseProfile::StoreValue(int32_t{newExp}, keys::kExperience);
    BaseProfile::StoreValue(int32_t{currentSP}, keys::kUpgradePoints);
    // The plain copy wins at the next start.
    engine::Prefs::SetInt(keys::kPlainMoney, newMoney);
    // The running progress values write all of theirs when the scene unloads: they take the
    // converted ones, or they would put the reset's defaults back over them.
    if (auto* info = Game::Character::PlayerInfoManager::Instance()) {
        using Game::Character::PlayerInfoType;
        info->SetInfoValue(PlayerInfoType::Money, newMoney);
        info->SetInfoValue(PlayerInfoType::Experience, newExp);
        info->SetInfoValue(PlayerInfoType::UpgradePoints, currentSP);
    }
    WriteVersionKey();
    debug_ = fmt::format("old money {0}, new money {1} \n old exp {2}, new exp {3}", currentMoney, newMoney,
                         currentExp, newExp);
}

void SyncStoredData::WriteVersionKey() {
    engine::Prefs::SetString(VersionKeyHesh, VersionKey);
    // Flushed at once: a conversion that ran must never run again over converted data.
    engine::Prefs::Save();
}

void SyncStoredData::ClearAllPrefs() {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
}

void SyncStoredData::DisablePanel() {
    if (Panel) Panel->SetActive(false);
}

}  // namespace core
