#pragma once
// The player's persistent integer progress values: bounds, VIP bonus, save steps and change
// listeners. One per process, kept across scene changes.
#include "core/Singleton.h"
#include "player/PlayerInfoType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace Game::Character {

class PlayerInfoManager : public Singleton<PlayerInfoManager> {
public:
    static constexpr const char* kTypeName = "PlayerInfoManager";

    struct InfoItem {
        int minValue = 0;
        int maxValue = 1000000;
        float vipMultipler = 1.f;  // bonus per VIP level, in percent of a gain
        int changeToSave = 1;      // growth since the last write that writes at once
        int currentValue = 0;
        int lastSavedValue = 0;
        int lastValueChange = 0;  // after the VIP bonus, before clamping

        InfoItem() = default;
        InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave);
        // Takes bounds, factor, step and value; the copied value counts as the last written one.
        InfoItem(const InfoItem& other);
        InfoItem& operator=(const InfoItem& other) = default;

        int Value() const { return currentValue; }
        void ChangeCurrentValue(int amount, bool useVipMultipler, int vipLevel);
        void SetCurrentValue(int value);
    };

    using OnInfoValueChanged = std::function<void(int newValue)>;

    static constexpr int UniversalMaxValue = 1000000;
    static constexpr int MoneyMaxValue = 2147000000;
    static constexpr int VipLvLmaxValue = 10;
    static constexpr int LevelMaxValue = 50;
    static constexpr int MoneyVipMultipler = 10;
    static constexpr int ExpVipMultipler = 20;
    static constexpr const char* SavedInfoSubstring = "PlayerInfo";

    static const std::map<PlayerInfoType, InfoItem>& ItemDefaultValues();
    static const std::vector<PlayerInfoType> NotClearedInfo;
    static std::string StorageKey(PlayerInfoType type);

    std::map<PlayerInfoType, InfoItem> InfoItems;

    // --- static accessors through the instance ---
    static int Money() { return Get(PlayerInfoType::Money); }
    static void SetMoney(int v) { Set(PlayerInfoType::Money, v); }
    static int Gems() { return Get(PlayerInfoType::Gems); }
    static void SetGems(int v) { Set(PlayerInfoType::Gems, v); }
    static int Experience() { return Get(PlayerInfoType::Experience); }
    static void SetExperience(int v) { Set(PlayerInfoType::Experience, v); }
    static int Level() { return Get(PlayerInfoType::LvL); }
    static void SetLevel(int v) { Set(PlayerInfoType::LvL, v); }
    static int VipLevel() { return Get(PlayerInfoType::VipLvL); }
    static void SetVipLevel(int v) { Set(PlayerInfoType::VipLvL, v); }
    static int UpgradePoints() { return Get(PlayerInfoType::UpgradePoints); }
    static void SetUpgradePoints(int v) { Set(PlayerInfoType::UpgradePoints, v); }
    static int AllRecievedGems() { return Get(PlayerInfoType::AllReceivedGems); }
    static void SetAllRecievedGems(int v) { Set(PlayerInfoType::AllReceivedGems, v); }
    static int TotalReceivedMoney() { return Get(PlayerInfoType::TotalReceivedMoney); }
    static void SetTotalReceivedMoney(int v) { Set(PlayerInfoType::TotalReceivedMoney, v); }
    static int TotalSpentMoney() { return Get(PlayerInfoType::TotalSpentMoney); }
    static void SetTotalSpentMoney(int v) { Set(PlayerInfoType::TotalSpentMoney, v); }
    static int TotalTimeInGame() { return Get(PlayerInfoType::TotalTimeInGame); }
    static void SetTotalTimeInGame(int v) { Set(PlayerInfoType::TotalTimeInGame, v); }

    int GetInfoValue(PlayerInfoType infoType) const;
    void SetInfoValue(PlayerInfoType infoType, int value);
    void ChangeInfoValue(PlayerInfoType infoType, int amount, bool useVipMultipler);
    int GetMaxValue(PlayerInfoType infoType) const;
    float GetVipMult(PlayerInfoType infoType) const;
    void AddOnValueChangedEvent(PlayerInfoType infoType, OnInfoValueChanged onValueChanged);
    void AddSpendMoney(int money);
    // Writes all ten values (and the plain money and gems copies).
    void SaveAllInfoValues();
    // The progress reset: clears the values a reset clears, gives back every gem ever received,
    // and reloads a registered manager.
    static void ClearPlayerInfo();
    // Reloads a registered manager from the store after the whole store was wiped under it, so
    // that its next full write does not bring the old progress back.
    static void ReloadFromStore();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static int Get(PlayerInfoType type);
    static void Set(PlayerInfoType type, int value);
    static bool IsProgressScene(const engine::Scene& scene);

    void InitInfoDictionary();
    void AfterChange(PlayerInfoType type, int before);
    void Write(PlayerInfoType type, int value);
    void OnSceneLoaded(engine::Scene& scene);
    void OnSceneUnloaded(engine::Scene& scene);
    void AddLifetimeCounters();
    bool IsInstance() const;

    std::map<PlayerInfoType, std::vector<OnInfoValueChanged>> infoEvents;
    bool registeredSelf_ = false;
};

}  // namespace Game::Character
