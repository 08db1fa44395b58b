/*
 * Holds the player's progress as a map of bounded integers, loads it when the singleton awakes and
 * writes it back to the profile store. A change clamps the item first and then passes through
 * AfterChange, which decides whether to write at once and calls the listeners. Loading a progress
 * scene adds the listeners that feed the lifetime counters, and unloading one drops the listeners
 * and saves in full. Pausing, quitting and opening the pause panel save in full as well, which
 * covers gains still below their save step.
 */
#include "player/PlayerInfoManager.h"

#include "core/BaseProfile.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "hud/UIGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Character {

namespace {

constexpr const char* kPlainMoney = "Money";
constexpr const char* kPlainGems = "Gems";

// The argument is 64-bit so that a sum or difference of two ints can be formed without overflow
// and only then narrowed.
int ClampToInt(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }
int SaturateInt(int64_t v) {
    return ClampToInt(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

}  // namespace

// --- InfoItem ---

PlayerInfoManager::InfoItem::InfoItem(int startValue, int minV, int maxV, float vip, int step)
    : minValue(minV),
      maxValue(maxV),
      vipMultipler(vip),
      changeToSave(step),
      currentValue(startValue),
      lastSavedValue(startValue) {}

// lastValueChange is not copied and starts at 0, while the defaulted assignment operator copies it
// along with the rest.
PlayerInfoManager::InfoItem::InfoItem(const InfoItem& other)
    : minValue(other.minValue),
      maxValue(other.maxValue),
      vipMultipler(other.vipMultipler),
      changeToSave(other.changeToSave),
      currentValue(other.currentValue),
      lastSavedValue(other.currentValue) {}

// The bonus is a percentage per VIP level, cut toward zero. Money has a factor of 10, so at VIP
// level 2 an amount of 57 becomes 57 + 10 * 2 * 57 / 100 = 68.4 and adds 68. A negative amount
// with the flag set grows the same way, to -68.
void PlayerInfoManager::InfoItem::ChangeCurrentValue(int amount, bool useVipMultipler, int vipLevel) {
    int64_t change = amount;
    if (useVipMultipler) {
        const float a = static_cast<float>(amount);
        const float withBonus = a + vipMultipler * static_cast<float>(vipLevel) * a / 100.f;
        change = static_cast<int64_t>(std::trunc(withBonus));
    }
    // Kept before the clamp: taking 1000 from a balance of 300 leaves 0 but records -1000.
    lastValueChange = SaturateInt(change);
    currentValue = ClampToInt(int64_t{currentValue} + change, minValue, maxValue);
}

// The difference has to be taken before currentValue is overwritten.
void PlayerInfoManager::InfoItem::SetCurrentValue(int value) {
    lastValueChange = SaturateInt(int64_t{value} - currentValue);
    currentValue = std::clamp(value, minValue, maxValue);
}

// --- tables ---

const std::map<PlayerInfoType, PlayerInfoManager::InfoItem>& PlayerInfoManager::ItemDefaultValues() {
    // The columns are start, minimum, maximum, VIP factor and save step. With money's step of
    // 1000, growing from a written 4000 to 4999 stays in memory, and reaching 5000 writes it. A
    // step of 1 writes every gain.
    static const std::map<PlayerInfoType, InfoItem> table = {
        {PlayerInfoType::Money, InfoItem(0, 0, MoneyMaxValue, MoneyVipMultipler, 1000)},
        {PlayerInfoType::Gems, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
        {PlayerInfoType::Experience, InfoItem(0, 0, UniversalMaxValue, ExpVipMultipler, 1000)},
        {PlayerInfoType::LvL, InfoItem(1, 1, LevelMaxValue, 1, 1)},
        {PlayerInfoType::VipLvL, InfoItem(0, 0, VipLvLmaxValue, 1, 1)},
        {PlayerInfoType::UpgradePoints, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
        {PlayerInfoType::AllReceivedGems, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
        {PlayerInfoType::TotalReceivedMoney, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
        {PlayerInfoType::TotalSpentMoney, InfoItem(0, -UniversalMaxValue, UniversalMaxValue, 0, 1000)},
        {PlayerInfoType::TotalTimeInGame, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
    };
    return table;
}

// AllReceivedGems has to stay in this list, because ClearPlayerInfo reads it after its clearing
// loop to refill the gems.
const std::vector<PlayerInfoType> PlayerInfoManager::NotClearedInfo = {
    PlayerInfoType::AllReceivedGems, PlayerInfoType::TotalReceivedMoney, PlayerInfoType::TotalSpentMoney,
    PlayerInfoType::TotalTimeInGame};

std::string PlayerInfoManager::StorageKey(PlayerInfoType type) {
    return std::string(EnumName(type)) + SavedInfoSubstring;
}

// --- values ---

int PlayerInfoManager::Get(PlayerInfoType type) {
    // With no registered manager a value reads as 0, the same as a type missing from the map, so
    // callers can't tell these from a real 0.
    auto* m = Instance();
    return m ? m->GetInfoValue(type) : 0;
}

void PlayerInfoManager::Set(PlayerInfoType type, int value) {
    if (auto* m = Instance()) m->SetInfoValue(type, value);
}

int PlayerInfoManager::GetInfoValue(PlayerInfoType infoType) const {
    auto it = InfoItems.find(infoType);
    return it == InfoItems.end() ? 0 : it->second.currentValue;
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType infoType, int value) {
    auto it = InfoItems.find(infoType);
    if (it == InfoItems.end()) return;
    // AfterChange needs the old value to recognise a decrease, which lastSavedValue can't show
    // while earlier gains are unwritten.
    const int before = it->second.currentValue;
    it->second.SetCurrentValue(value);
    AfterChange(infoType, before);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType infoType, int amount, bool useVipMultipler) {
    auto it = InfoItems.find(infoType);
    if (it == InfoItems.end()) return;
    const int before = it->second.currentValue;
    it->second.ChangeCurrentValue(amount, useVipMultipler, GetInfoValue(PlayerInfoType::VipLvL));
    AfterChange(infoType, before);
}

int PlayerInfoManager::GetMaxValue(PlayerInfoType infoType) const {
    auto it = InfoItems.find(infoType);
    return it == InfoItems.end() ? 0 : it->second.maxValue;
}

// The result is a percentage, not a factor to multiply by: experience has 20 per level, so VIP
// level 3 gives 60.
float PlayerInfoManager::GetVipMult(PlayerInfoType infoType) const {
    auto it = InfoItems.find(infoType);
    if (it == InfoItems.end()) return 0.f;
    return it->second.vipMultipler * static_cast<float>(GetInfoValue(PlayerInfoType::VipLvL));
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType infoType, OnInfoValueChanged onValueChanged) {
    infoEvents[infoType].push_back(std::move(onValueChanged));
}

void PlayerInfoManager::AddSpendMoney(int money) { ChangeInfoValue(PlayerInfoType::TotalSpentMoney, money, false); }

// Runs after the item already holds its new value. Listeners are called even when clamping left
// the value unchanged, and after any write, so they run with the store up to date.
void PlayerInfoManager::AfterChange(PlayerInfoType type, int before) {
    auto& item = InfoItems[type];
    // Gains wait for their save step; a decrease is written at once, so that an unclean exit
    // never gives back what was spent while the bought item stays.
    const bool grown = int64_t{item.currentValue} - item.lastSavedValue >= item.changeToSave;
    // Compared with the value just before this change, not with the last write: money written at
    // 4000, grown to 4500 and then cut to 4400 is written as 4400, and the unsaved gain goes with
    // it.
    const bool decreased = item.currentValue < before;
    if (grown || decreased) {
        Write(type, item.currentValue);
        item.lastSavedValue = item.currentValue;
    }
    auto it = infoEvents.find(type);
    if (it == infoEvents.end()) return;
    const auto listeners = it->second;  // a listener may add listeners
    // item is a reference, so when one listener changes the same value again, the later ones
    // receive the newer number.
    for (const auto& l : listeners)
        if (l) l(item.currentValue);
}

void PlayerInfoManager::Write(PlayerInfoType type, int value) {
    // The plain copies win at start; writing them with the stored value (in the same flush)
    // keeps them from ever being older than it.
    if (type == PlayerInfoType::Money) engine::Prefs::SetInt(kPlainMoney, value);
    if (type == PlayerInfoType::Gems) engine::Prefs::SetInt(kPlainGems, value);
    core::BaseProfile::StoreValue<int32_t>(value, StorageKey(type));
}

// A copy that never registered itself must not write over the progress held by the registered one.
void PlayerInfoManager::SaveAllInfoValues() {
    if (!IsInstance()) return;
    for (const auto& [type, item] : InfoItems) Write(type, item.currentValue);
}

// Rebuilds the map from the store without calling listeners. A type with no row in the defaults
// gets a plain InfoItem, from 0 to 1000000. The plain money and gems copies are not read here.
void PlayerInfoManager::InitInfoDictionary() {
    InfoItems.clear();
    const auto& defaults = ItemDefaultValues();
    for (const auto& [type, name] : EnumEntries<PlayerInfoType>()) {
        auto row = defaults.find(type);
        // The copy's start value counts as the last written one, so a value loaded above it is
        // written at its first change.
        auto& item = InfoItems.emplace(type, row != defaults.end() ? row->second : InfoItem()).first->second;
        // A missing key falls back to the start value, and a stored value outside the bounds is
        // pulled in: a level of 0 loads as 1, a level of 60 as 50.
        const int stored = core::BaseProfile::ResolveValue<int32_t>(StorageKey(type), item.currentValue);
        item.currentValue = std::clamp(stored, item.minValue, item.maxValue);
    }
}

// Works on the store directly, so it needs no manager in the scene. Someone who received 120 gems
// in all and has 5 left starts again with 120.
void PlayerInfoManager::ClearPlayerInfo() {
    for (const auto& [type, name] : EnumEntries<PlayerInfoType>())
        if (std::find(NotClearedInfo.begin(), NotClearedInfo.end(), type) == NotClearedInfo.end())
            core::BaseProfile::ClearValue(StorageKey(type));
    const int gems = core::BaseProfile::ResolveValue<int32_t>(StorageKey(PlayerInfoType::AllReceivedGems), 0);
    // The plain copies win at start, so they restart with the stored values.
    engine::Prefs::SetInt(kPlainMoney, ItemDefaultValues().at(PlayerInfoType::Money).currentValue);
    engine::Prefs::SetInt(kPlainGems, gems);
    core::BaseProfile::StoreValue<int32_t>(gems, StorageKey(PlayerInfoType::Gems));
    // The reload comes last because it reads back the values written above.
    if (auto* m = engine::World::Get().FindObjectOfType<PlayerInfoManager>(true); m && m->IsInstance())
        m->InitInfoDictionary();
}

void PlayerInfoManager::ReloadFromStore() {
    if (auto* m = engine::World::Get().FindObjectOfType<PlayerInfoManager>(true); m && m->IsInstance())
        m->InitInfoDictionary();
}

// --- lifecycle ---

bool PlayerInfoManager::IsInstance() const { return registeredSelf_; }

void PlayerInfoManager::Awake() {
    Singleton<PlayerInfoManager>::Awake();
    if (Instance() != this) return;  // a later copy removes itself
    registeredSelf_ = true;
    // The scene callbacks hold a weak handle, so one that runs after this object is destroyed does
    // nothing.
    engine::Weak<PlayerInfoManager> self(this);
    engine::SceneManager::OnSceneLoaded([self](engine::Scene& s) {
        if (auto* m = self.Get()) m->OnSceneLoaded(s);
    });
    engine::SceneManager::OnSceneUnloaded([self](engine::Scene& s) {
        if (auto* m = self.Get()) m->OnSceneUnloaded(s);
    });
    // Has to come before the SetInfoValue calls below, which ignore types that are not yet in the
    // map.
    InitInfoDictionary();
    // The plain money copy wins over the stored value. It is applied here, before the lifetime
    // counters listen, so that it is not counted as received money; a missing copy keeps the
    // stored value.
    if (engine::Prefs::HasKey(kPlainMoney)) SetInfoValue(PlayerInfoType::Money, engine::Prefs::GetInt(kPlainMoney));
    // Replaces whatever level was loaded, so gains taken with the VIP flag start out with one
    // level's bonus.
    SetInfoValue(PlayerInfoType::VipLvL, 1);
}

bool PlayerInfoManager::IsProgressScene(const engine::Scene& scene) {
    return scene.Name() == "Game" || scene.Name() == "Menu";
}

// The counters are added again at each progress scene, which relies on the unload having emptied
// infoEvents; a second pair would count each gain twice.
void PlayerInfoManager::OnSceneLoaded(engine::Scene& scene) {
    if (!IsProgressScene(scene)) return;
    AddLifetimeCounters();
    // Opening the pause panel writes the progress in full.
    if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) {
        engine::Weak<PlayerInfoManager> self = this;
        hud->OnPausePanelOpen.Add([self] {
            if (PlayerInfoManager* m = self.Get()) m->SaveAllInfoValues();
        });
    }
}

void PlayerInfoManager::OnSceneUnloaded(engine::Scene& scene) {
    if (!IsProgressScene(scene)) return;
    // The displays of the next scene register again.
    infoEvents.clear();
    SaveAllInfoValues();
}

void PlayerInfoManager::AddLifetimeCounters() {
    // Reads lastValueChange because the listener's argument is the new total, not the difference.
    // Losses are skipped, so gaining 5 gems and then spending 8 adds 5 to the counter.
    AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int) {
        const int change = InfoItems[PlayerInfoType::Gems].lastValueChange;
        if (change >= 1) ChangeInfoValue(PlayerInfoType::AllReceivedGems, change, false);
    });
    AddOnValueChangedEvent(PlayerInfoType::Money, [this](int) {
        const int change = InfoItems[PlayerInfoType::Money].lastValueChange;
        // A change of 0 passes as well; it adds nothing but still calls the listeners of the
        // total.
        if (change >= 0) ChangeInfoValue(PlayerInfoType::TotalReceivedMoney, change, false);
    });
}

// Mobile systems may end a paused application without a quit call, so the save can't wait for one.
void PlayerInfoManager::OnApplicationPause(bool paused) {
    if (paused) SaveAllInfoValues();
}

void PlayerInfoManager::OnApplicationQuit() {
    SaveAllInfoValues();
    Singleton<PlayerInfoManager>::OnApplicationQuit();
}

}  // namespace Game::Character
