// Enumerations whose value names are storage keys: every value has one name, and names read back.
#include "combat/WeaponNameList.h"
#include "core/EnumNames.h"
#include "missions/QwestProfileList.h"
#include "player/PlayerInfoType.h"
#include "player/StatsList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// An empty fixture whose type parameter makes the typed test below run once for each enumeration
// in StoredEnums.
template <typename E>
class StoredEnum : public ::testing::Test {};
using StoredEnums =
    ::testing::Types<Game::Shop::WeaponNameList, Game::GlobalComponent::Qwest::QwestProfileList,
                     Game::Character::PlayerInfoType, Game::Character::Stats::StatsList>;
TYPED_TEST_SUITE(StoredEnum, StoredEnums);

// Inserting into a set reports a duplicate through `second`, so a name or number used twice fails
// at its second entry. Both lookups must then agree with the table in either direction.
TYPED_TEST(StoredEnum, NamesAndValuesAreUniqueAndRoundTrip) {
    std::set<std::string> names;
    std::set<int> values;
    for (const auto& e : EnumEntries<TypeParam>()) {
        EXPECT_TRUE(names.insert(std::string(e.name)).second) << e.name;
        EXPECT_TRUE(values.insert(static_cast<int>(e.value)).second) << e.name;
        EXPECT_EQ(EnumName(e.value), e.name);
        EXPECT_EQ(EnumFromName<TypeParam>(e.name), e.value);
    }
    EXPECT_FALSE(EnumFromName<TypeParam>("").has_value());
    // The cast makes a value with no entry in the table; its lookup must give an empty name.
    EXPECT_TRUE(EnumName(static_cast<TypeParam>(1000)).empty());
}

// Pins literal names and numbers, because the round-trip test would still pass if a value were
// renamed or renumbered consistently.
TEST(StoredEnumKeys, KnownValues) {
    using Game::Character::PlayerInfoType;
    using Game::Character::Stats::StatsList;
    using Game::GlobalComponent::Qwest::QwestProfileList;
    using Game::Shop::WeaponNameList;
    // Adding or removing an enumerator changes the table's size, so the expected counts have to be
    // updated with it.
    EXPECT_EQ(EnumEntries<WeaponNameList>().size(), 30u);
    EXPECT_EQ(EnumName(WeaponNameList::SuperKick), "SuperKick");
    EXPECT_EQ(static_cast<int>(*EnumFromName<WeaponNameList>("PlasmaBlades")), 25);
    EXPECT_FALSE(EnumFromName<WeaponNameList>("fists").has_value());  // keys are case-sensitive
    EXPECT_EQ(EnumEntries<StatsList>().size(), 22u);
    EXPECT_EQ(EnumName(StatsList::none), "none");
    EXPECT_EQ(static_cast<int>(*EnumFromName<StatsList>("SpecialStat3")), 20);
    EXPECT_EQ(EnumEntries<PlayerInfoType>().size(), 10u);
    EXPECT_EQ(EnumName(PlayerInfoType::TotalTimeInGame), "TotalTimeInGame");
    EXPECT_EQ(EnumName(QwestProfileList::QwestArrow), "QwestArrow");
}

}  // namespace
