// The one-time conversion of the old save layout, run as the scene starts.
#include "ProfileFixture.h"

#include "core/ProgressKeys.h"
#include "core/SyncStoredData.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace core::test {
namespace {

namespace keys = progress_keys;

// Plants an old save through BaseProfile, lets SyncStoredData work during one frame, and checks
// the converted values, the stored version mark and how long the panel stays up. Old progress has
// to be planted before Start, because the conversion happens inside that call. The version mark
// links one start to the next: once it matches the component's VersionKey, a later start leaves
// the profile as it is.
class SyncStoredDataTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        engine::World::Reset();
    }
    void TearDown() override {
        // The scene goes first, in reverse of SetUp, so that no component outlives the profile set
        // up beneath it.
        engine::World::Reset();
        ProfileFixture::TearDown();
    }

    // A migration component in a scene, started by one frame.
    SyncStoredData* Start(bool work = true) {
        panel_ = engine::GameObject::Create("Panel");
        auto* sync = engine::GameObject::Create("SyncStoredData")->AddComponent<SyncStoredData>();
        // The fields are filled in before the frame below, in which the component does its work;
        // set later, they would miss the conversion.
        sync->work = work;
        sync->VersionKey = "v2";
        sync->MoneyExchangeRate = 0.5f;
        sync->ExpExchangeRate = 2.f;
        sync->Panel = panel_;
        engine::World::Get().Frame(0.02);
        return sync;
    }

    // A missing key reads as -1, which keeps it apart from a stored 0.
    static int32_t Value(std::string_view key) { return BaseProfile::ResolveValue<int32_t>(key, -1); }

    engine::GameObject* panel_ = nullptr;
};

TEST_F(SyncStoredDataTest, OldProgressIsConvertedOnceAndSurvivesARestart) {
    BaseProfile::StoreValue(int32_t{1000}, keys::kMoney);
    BaseProfile::StoreValue(int32_t{500}, keys::kExperience);
    BaseProfile::StoreValue(int32_t{6}, keys::kUpgradePoints);
    BaseProfile::StoreValue(true, "Glock");
    BaseProfile::StoreValue(true, "Uzi");
    BaseProfile::StoreValue(true, "QwestArrow");
    engine::Prefs::SetInt(keys::kPlainMoney, 1000);

    SyncStoredData* sync = Start();
    // What the player owned is valued before the exchange: 1000 plus 6000 for the old items is
    // 7000, and 7000 * 0.5 = 3500. Experience becomes 500 * 2 = 1000, while upgrade points have no
    // rate and stay 6.
    EXPECT_EQ(sync->currentMoney, 7000);
    EXPECT_EQ(sync->DebugText(), "old money 7000, new money 3500 \n old exp 500, new exp 1000");
    Reopen();
    EXPECT_EQ(Value(keys::kMoney), 3500);
    EXPECT_EQ(Value(keys::kExperience), 1000);
    EXPECT_EQ(Value(keys::kUpgradePoints), 6);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kPlainMoney), 3500);
    EXPECT_FALSE(BaseProfile::HasKey("Glock"));
    EXPECT_FALSE(BaseProfile::HasKey("QwestArrow"));
    EXPECT_EQ(engine::Prefs::GetString(SyncStoredData::VersionKeyHesh), "v2");

    engine::World::Reset();
    // Without the mark this start would exchange again and halve 3500 to 1750.
    SyncStoredData* second = Start();
    EXPECT_EQ(second->DebugText(), "User already have version actual key");
    EXPECT_EQ(Value(keys::kMoney), 3500);
    EXPECT_EQ(Value(keys::kExperience), 1000);
}

TEST_F(SyncStoredDataTest, EmptyProfileIsMarkedSoLaterProgressIsNeverWiped) {
    Start();
    for (const std::string& weapon : keys::WeaponNames())
        EXPECT_EQ(Stored(weapon), R"({"$content":false,"$type":"System.Boolean"})") << weapon;
    // Passes when money is absent or stored as 0; a non-zero amount fails.
    EXPECT_FALSE(BaseProfile::HasKey(keys::kMoney) && Value(keys::kMoney) != 0);
    Reopen();
    EXPECT_EQ(engine::Prefs::GetString(SyncStoredData::VersionKeyHesh), "v2");

    // Progress earned afterwards stays as it is at the next start.
    BaseProfile::StoreValue(int32_t{800}, keys::kMoney);
    BaseProfile::StoreValue(true, "QwestArrow");
    engine::World::Reset();
    SyncStoredData* second = Start();
    EXPECT_EQ(second->DebugText(), "User already have version actual key");
    EXPECT_EQ(Value(keys::kMoney), 800);
    EXPECT_TRUE(BaseProfile::HasKey("QwestArrow"));
}

TEST_F(SyncStoredDataTest, SwitchedOffDoesNothing) {
    BaseProfile::StoreValue(int32_t{1000}, keys::kMoney);
    Start(false);
    // No mark is written, so the profile still counts as unconverted.
    EXPECT_FALSE(engine::Prefs::HasKey(SyncStoredData::VersionKeyHesh));
    EXPECT_FALSE(BaseProfile::HasKey("Glock"));
    EXPECT_EQ(Value(keys::kMoney), 1000);
    // 300 frames are 6 s, longer than a working component keeps its panel up.
    for (int i = 0; i < 300; ++i) engine::World::Get().Frame(0.02);
    EXPECT_TRUE(panel_->ActiveSelf());
}

TEST_F(SyncStoredDataTest, PanelHidesAfterFiveSecondsOfGameTime) {
    Start();
    // Start already ran one frame, so this ends at 241 * 0.02 = 4.82 s; the 20 frames below end at
    // 5.22 s.
    for (int i = 0; i < 240; ++i) engine::World::Get().Frame(0.02);
    EXPECT_TRUE(panel_->ActiveSelf());
    for (int i = 0; i < 20; ++i) engine::World::Get().Frame(0.02);
    EXPECT_FALSE(panel_->ActiveSelf());
}

TEST_F(SyncStoredDataTest, MoneyNearTheCapDoesNotOverflow) {
    BaseProfile::StoreValue(int32_t{2146999000}, keys::kMoney);
    for (const std::string& weapon : keys::WeaponNames()) BaseProfile::StoreValue(true, weapon);
    SyncStoredData* sync = Start();
    // The sum stops at this cap, below the int32 maximum of 2147483647. Floats of this size lie
    // 128 apart, hence the rounding noted below.
    EXPECT_EQ(sync->currentMoney, 2147000000);
    // Converted in single precision: 2147000000 is 2147000064 as a float.
    EXPECT_EQ(Value(keys::kMoney), 1073500032);
}

}  // namespace
}  // namespace core::test
