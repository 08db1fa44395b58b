// Typed values, conversions, defaults, arrays and levels in the profile store.
#include "ProfileFixture.h"

#include "../serialization/TestTypes.h"

#include "core/LevelsProfile.h"

#include "engine/core/Log.h"

namespace core::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Checks the typed layer over the preference store from both sides: tests store values and compare
// the raw text, or plant raw text and read it as a type. A simple value is kept as JSON with its
// content and a type tag, while a record keeps its own fields beside the tag. Reading with a
// default writes that default back when the stored value is missing or unusable, so reads can
// change the store. The expected texts are literal, which means a change of format that would
// break existing saves fails here.
TEST_F(ProfileFixture, StoredTextsUnderThePrefix) {
    BaseProfile::StoreValue(int32_t{5}, "Key");
    EXPECT_EQ(Stored("Key"), R"({"$content":5,"$type":"System.Int32"})");
    EXPECT_EQ(BaseProfile::ResolveValue<float>("Key", 0.f), 5.f);

    BaseProfile::SetSoundVolume(1.f);
    BaseProfile::SetMusicVolume(1.f);
    EXPECT_EQ(Stored("SoundVolume"), R"({"$content":1.0,"$type":"System.Double"})");
    EXPECT_EQ(Stored("MusicVolume"), R"({"$content":1.0,"$type":"System.Single"})");
    BaseProfile::SetSoundVolume(0.8f);
    EXPECT_EQ(Stored("SoundVolume"), R"({"$content":0.800000011920929,"$type":"System.Double"})");
    EXPECT_EQ(BaseProfile::SoundVolume(), 0.8f);

    BaseProfile::StoreValue(DethType::Falling, "Death");
    EXPECT_EQ(Stored("Death"), R"({"$content":"Falling","$type":"SuicideAchievment+DethType"})");
    BaseProfile::StoreValue(std::string("Intro"), "Text");
    EXPECT_EQ(Stored("Text"), R"({"$content":"Intro","$type":"System.String"})");
}

TEST_F(ProfileFixture, MissingValuesReadAsTheirDefaultWhichIsStored) {
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("Flag", true));
    EXPECT_EQ(Stored("Flag"), R"({"$content":true,"$type":"System.Boolean"})");
    // The default volume is stored with the Double tag, the same form the setter writes, so a
    // value has one format however it got there.
    EXPECT_EQ(BaseProfile::SoundVolume(), 1.f);
    EXPECT_EQ(Stored("SoundVolume"), R"({"$content":1.0,"$type":"System.Double"})");
    EXPECT_FALSE(BaseProfile::SkipTraining());
    EXPECT_EQ(Stored("SkipTraining"), R"({"$content":false,"$type":"System.Boolean"})");
    // Reading the default alone is enough to get it onto the disk; no explicit save comes between.
    Reopen();
    EXPECT_EQ(Stored("Flag"), R"({"$content":true,"$type":"System.Boolean"})");
}

// One raw stored text and the 32-bit integer it must read as.
struct Conversion {
    const char* name;
    const char* stored;
    int32_t expected;
};

TEST_F(ProfileFixture, StoredValuesConvertToTheAskedKind) {
    // Fractions round to the nearest integer and halves go to the even neighbour: 2.5 gives 2, 3.5
    // gives 4, and 1.6 gives 2. Plain truncation would give 3 and 1 for the last two.
    const Conversion cases[] = {
        {"int", R"({"$content":5,"$type":"System.Int32"})", 5},
        {"long", R"({"$content":-42,"$type":"System.Int64"})", -42},
        {"double rounds down to even", R"({"$content":2.5,"$type":"System.Double"})", 2},
        {"double rounds up to even", R"({"$content":3.5,"$type":"System.Double"})", 4},
        {"single", R"({"$content":1.6,"$type":"System.Single"})", 2},
        {"flag", R"({"$content":true,"$type":"System.Boolean"})", 1},
        {"text of a number", R"({"$content":"17","$type":"System.String"})", 17},
        {"enumeration", R"({"$content":"Explosion","$type":"SuicideAchievment+DethType"})", 3},
    };
    RegisterTestTypes();
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        PutStored("K", c.stored);
        LogCapture log;
        // The default of -1 is none of the expected results, so a failed conversion cannot pass as
        // a success.
        EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("K", -1), c.expected);
        // A convertible value keeps its original tag and text; just an unusable one is rewritten.
        EXPECT_EQ(Stored("K"), c.stored);  // accepted as it stands
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    PutStored("K", R"({"$content":3,"$type":"System.Int32"})");
    // Enumerations convert in both directions: the name Explosion reads as 3 above, and 3 reads as
    // Explosion here.
    EXPECT_EQ(BaseProfile::ResolveValue<DethType>("K", DethType::None), DethType::Explosion);
    EXPECT_EQ(BaseProfile::ResolveValue<double>("K", 0.0), 3.0);
}

// A raw text that cannot be read as a 32-bit integer.
struct Unreadable {
    const char* name;
    const char* stored;
};

// Each is replaced by the default, with an error logged, and nothing is thrown.
TEST_F(ProfileFixture, UnreadableValuesGiveTheDefaultAndALoggedError) {
    // The long is 2 to the power 32, one past what 32 bits can hold. Cut to its low 32 bits it
    // would read as 0, so getting 9 shows that the range is checked.
    const Unreadable cases[] = {
        {"text that is no number", R"({"$content":"abc","$type":"System.String"})"},
        {"long too large", R"({"$content":4294967296,"$type":"System.Int64"})"},
        {"unknown type tag", R"({"$content":5,"$type":"Shell.Command"})"},
        {"malformed", R"(not json)"},
        {"truncated", R"({"$content":5,"$type":"System.Int)"},
        {"wrong record type",
         R"({"isDone":true,"achiveCounter":3,"achiveTarget":10,"$type":"Achievement+SaveLoadAchievmentStruct"})"},
    };
    RegisterTestTypes();
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        PutStored("K", c.stored);
        LogCapture log;
        EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("K", 9), 9);
        // The default replaces the bad text for good, so the next read succeeds and the old
        // content is lost.
        EXPECT_EQ(Stored("K"), R"({"$content":9,"$type":"System.Int32"})");
        // At least one error is required; how many steps report the same failure is left open.
        EXPECT_GE(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(ProfileFixture, WrongTypedRecordReadsAsTheDefaultRecord) {
    RegisterTestTypes();
    OrderedMap<std::string, bool> quests;
    quests["Intro"] = true;
    BaseProfile::StoreValue(quests, "Loadout");
    LogCapture log;
    Loadout def;
    // Two zeros make this default differ from an empty Loadout, so the test can tell the caller's
    // default from a blank record.
    def.ActiveSuperpowers = {0, 0};
    Loadout got = BaseProfile::ResolveValue<Loadout>("Loadout", def);
    EXPECT_EQ(got.ActiveSuperpowers, def.ActiveSuperpowers);
    // The stored text is well formed, but it is a map; the message names the type that was asked
    // for.
    EXPECT_TRUE(log.Contains("no Game.Shop.Loadout", LogLevel::Error));
    EXPECT_EQ(
        Stored("Loadout"),
        R"({"Weapons":{},"Skin":{},"ActiveSuperpowers":[0,0],"PasiveSuperpowers":[],"$type":"Game.Shop.Loadout"})");
}

TEST_F(ProfileFixture, StoredNullReadsAsTheDefault) {
    // A stored null counts as a missing value even though the key exists.
    PutStored("K", "null");
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("K", 4), 4);
    EXPECT_EQ(Stored("K"), R"({"$content":4,"$type":"System.Int32"})");
}

TEST_F(ProfileFixture, RecordsAndMapsRoundTrip) {
    RegisterTestTypes();
    Loadout l;
    l.Weapons["Glock"] = 1;
    l.Skin["Suit"] = 3;
    l.ActiveSuperpowers = {101, 0};
    l.PasiveSuperpowers = {7};
    BaseProfile::StoreValue(l, "Loadout");
    Loadout back = BaseProfile::ResolveValue<Loadout>("Loadout", Loadout{});
    EXPECT_EQ(back.Weapons, l.Weapons);
    EXPECT_EQ(back.Skin, l.Skin);
    EXPECT_EQ(back.ActiveSuperpowers, l.ActiveSuperpowers);
    EXPECT_EQ(back.PasiveSuperpowers, l.PasiveSuperpowers);

    OrderedMap<int32_t, int32_t> sales;
    sales[12] = 30;
    sales[3] = 10;
    BaseProfile::StoreValue(sales, "CurrentSales");
    auto salesBack = BaseProfile::ResolveValue<OrderedMap<int32_t, int32_t>>("CurrentSales", {});
    EXPECT_EQ(salesBack, sales);

    BaseProfile::StoreValue(SaveLoadAchievmentStruct{true, 4, 9}, "Achievement");
    auto a = BaseProfile::ResolveValue<SaveLoadAchievmentStruct>("Achievement", {});
    EXPECT_TRUE(a.isDone);
    EXPECT_EQ(a.achiveCounter, 4);
    EXPECT_EQ(a.achiveTarget, 9);
    BaseProfile::StoreValue(DethType::CarAccident, "Death");
    EXPECT_EQ(BaseProfile::ResolveValue<DethType>("Death", DethType::None), DethType::CarAccident);
    // 0.1 has no exact binary form, so the stored digits must be enough to restore the very same
    // float.
    BaseProfile::StoreValue(0.1f, "Volume");
    EXPECT_EQ(BaseProfile::ResolveValue<float>("Volume", 1.f), 0.1f);
    // The value needs more than 32 bits, and the typed 1 makes the shift 64 bits wide. This read
    // finds no key and stores the default.
    EXPECT_EQ(BaseProfile::ResolveValue<int64_t>("Big", int64_t{1} << 40), int64_t{1} << 40);
    // With a default of 0, the large number can come just from the store, which shows that the
    // previous read saved it intact.
    EXPECT_EQ(BaseProfile::ResolveValue<int64_t>("Big", 0), int64_t{1} << 40);
}

TEST_F(ProfileFixture, ReadingWithoutDefaultLogsAndStoresNothing) {
    LogCapture log;
    // This form gives the type's zero value and logs the full stored key, prefix included. Unlike
    // ResolveValue it leaves the key absent, while GetValue throws in the same situation.
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<int32_t>("Nothing"), 0);
    EXPECT_TRUE(log.Contains("BaseProfile: Error loading value with key = v1_3_Nothing", LogLevel::Error));
    EXPECT_FALSE(BaseProfile::HasKey("Nothing"));
    EXPECT_THROW(BaseProfile::GetValue<int32_t>("Nothing"), BaseProfile::NullValueStoredExeption);
    BaseProfile::StoreValue(int32_t{3}, "Three");
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("Three"), 3);
}

TEST_F(ProfileFixture, ArraysAreStoredAsLengthAndElements) {
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("Items").empty());
    // Reading an array that does not exist creates its length entry with 0.
    EXPECT_EQ(Stored("ItemsLength"), R"({"$content":0,"$type":"System.Int32"})");

    // Appending works on an array that does not exist yet: the first element goes to index 0 and
    // the length becomes 1, then 2.
    BaseProfile::StoreLastElementOfArray(std::string("Intro"), "CompletedTrainingsArray");
    BaseProfile::StoreLastElementOfArray(std::string("Fly"), "CompletedTrainingsArray");
    EXPECT_EQ(Stored("CompletedTrainingsArrayLength"), R"({"$content":2,"$type":"System.Int32"})");
    EXPECT_EQ(Stored("CompletedTrainingsArray0"), R"({"$content":"Intro","$type":"System.String"})");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("CompletedTrainingsArray"),
              (std::vector<std::string>{"Intro", "Fly"}));

    BaseProfile::StoreArray(std::vector<int32_t>{1, 2, 3, 4, 5}, "Items");
    // Storing 3 elements over 5 rewrites indexes 0 to 2 and the length. Items3 and Items4 stay in
    // the store, but reads stop at the length and do not see them.
    BaseProfile::StoreArray(std::vector<int32_t>{7, 8, 9}, "Items");
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("Items"), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_TRUE(BaseProfile::HasKey("Items3"));
    EXPECT_TRUE(BaseProfile::HasKey("Items4"));

    BaseProfile::ClearArray("Items");
    EXPECT_FALSE(BaseProfile::HasKey("Items0"));
    // Clearing leaves the length entry at 0 instead of deleting it, so the array reads as empty,
    // not missing.
    EXPECT_EQ(Stored("ItemsLength"), R"({"$content":0,"$type":"System.Int32"})");
}

TEST_F(ProfileFixture, MissingArrayElementReadsAsNoValue) {
    // The length promises two elements while one is stored, as after an incomplete write.
    BaseProfile::StoreValue(int32_t{2}, "ValuesLength");
    BaseProfile::StoreValue(0.5f, "Values0");
    LogCapture log;
    // The gap reads as 0 and keeps its position, so later indexes would not shift. It is logged
    // but not filled in, because elements are read without a default.
    EXPECT_EQ(BaseProfile::ResolveArray<float>("Values"), (std::vector<float>{0.5f, 0.f}));
    EXPECT_TRUE(log.Contains("v1_3_Values1", LogLevel::Error));
    EXPECT_FALSE(BaseProfile::HasKey("Values1"));
}

TEST_F(ProfileFixture, MissingLevelReadsAsLockedAndStoresBothKeys) {
    LevelInfo info = LevelsProfile::GetLevelInfo(7);
    EXPECT_FALSE(info.IsAvailable);
    EXPECT_EQ(info.StarsCount, 0);
    // A level is two separate values under keys built from its number. The spelling of the key is
    // part of the save format; correcting it would make existing levels read as locked.
    EXPECT_EQ(Stored("LevelInfo_7_LevelInfo.isAvaiable"), R"({"$content":false,"$type":"System.Boolean"})");
    EXPECT_EQ(Stored("LevelInfo_7_LevelInfo.StarsCount"), R"({"$content":0,"$type":"System.Int32"})");
    // The star count comes first in the initializer, the availability second.
    LevelsProfile::SetLevelInfo(7, {3, true});
    Reopen();
    info = LevelsProfile::GetLevelInfo(7);
    EXPECT_TRUE(info.IsAvailable);
    EXPECT_EQ(info.StarsCount, 3);
}

}  // namespace
}  // namespace core::test
