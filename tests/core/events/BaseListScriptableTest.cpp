// List assets.
#include "core/BaseListScriptable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {
struct NameList : BaseListScriptable<std::string> {};

TEST(BaseListScriptable, ItemCountAddClear) {
    NameList list;
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), "b");
    // Tries both sides of the valid range: with two items, index 2 is already one past the end.
    for (int bad : {-1, 2}) EXPECT_THROW(list.Item(bad), std::out_of_range) << bad;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);

    list.m_Details.reset();  // an asset without a list
    // Without a list, Add drops the item quietly and creates no list, while Item still throws.
    list.Add("c");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Item(0), std::out_of_range);
}
}  // namespace
