// The preference store's values: typed round trips through the database, defaults, deletion,
// odd keys and rows that were not written by us.
#include "PrefsFixture.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <limits>
#include <variant>

namespace engine::test {
namespace {

using Stored = std::variant<std::string, int32_t, float>;

// A variant holds one alternative at a time, so just one of these setters runs and the case's C++
// type decides the stored type.
void Store(const std::string& key, const Stored& v) {
    if (auto s = std::get_if<std::string>(&v)) Prefs::SetString(key, *s);
    if (auto i = std::get_if<int32_t>(&v)) Prefs::SetInt(key, *i);
    if (auto f = std::get_if<float>(&v)) Prefs::SetFloat(key, *f);
}

// Reads back with the stored type; floats compare by bits so -0 and NaN count.
void ExpectHolds(const std::string& key, const Stored& v) {
    SCOPED_TRACE("key " + key);
    // Checked first because the getters answer with a default for a missing key. The defaults used
    // below, "default" and -7, occur in none of the typed cases, so a lost value or a changed type
    // cannot pass for the right one.
    ASSERT_TRUE(Prefs::HasKey(key));
    if (auto s = std::get_if<std::string>(&v)) {
        EXPECT_EQ(Prefs::GetString(key, "default"), *s);
    }
    if (auto i = std::get_if<int32_t>(&v)) {
        EXPECT_EQ(Prefs::GetInt(key, -7), *i);
    }
    if (auto f = std::get_if<float>(&v)) {
        float got = Prefs::GetFloat(key, -7.f);
        // Any NaN is accepted, since its exact bit pattern need not survive storage. Other floats
        // must match bit for bit, which tells -0 from 0.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f));
        }
    }
}

const std::vector<std::pair<std::string, Stored>>& TypedCases() {
    // The explicit length in "WithNul" keeps all three bytes; built from the literal alone, the
    // string would end at the zero byte. The limits of int32_t and the smallest denormal float
    // catch narrowing or rounding on the way through the database.
    static const std::vector<std::pair<std::string, Stored>> cases = {
        {"Money", int32_t{1250}},
        {"IntMin", std::numeric_limits<int32_t>::min()},
        {"IntMax", std::numeric_limits<int32_t>::max()},
        {"IntZero", int32_t{0}},
        {"FloatTenth", 0.1f},
        {"FloatNegZero", -0.f},
        {"FloatTiny", std::numeric_limits<float>::denorm_min()},
        {"FloatMax", -std::numeric_limits<float>::max()},
        {"FloatInf", std::numeric_limits<float>::infinity()},
        {"FloatNaN", std::numeric_limits<float>::quiet_NaN()},
        {"Empty", std::string()},
        {"Json", std::string(R"({"$content":5,"$type":"System.Int32"})")},
        {"Unicode", std::string("Größe – 城市 🦸")},
        {"WithNul", std::string("a\0b", 3)},
        {"Long", std::string(200000, 'x')},
    };
    return cases;
}

using PrefsValues = PrefsFixture;

TEST_F(PrefsValues, TypedValuesRoundTripInMemoryAndThroughReopen) {
    for (const auto& [key, v] : TypedCases()) Store(key, v);
    // The first pass reads before any save and so tests the values in memory; the pass after
    // Reopen tests what the database kept.
    for (const auto& [key, v] : TypedCases()) ExpectHolds(key, v);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    for (const auto& [key, v] : TypedCases()) ExpectHolds(key, v);
}

TEST_F(PrefsValues, MissingAndWrongTypedKeysGiveTheDefault) {
    EXPECT_FALSE(Prefs::HasKey("Missing"));
    EXPECT_EQ(Prefs::GetString("Missing"), "");
    EXPECT_EQ(Prefs::GetInt("Missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("Missing"), 0.f);
    EXPECT_EQ(Prefs::GetString("Missing", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("Missing", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("Missing", 2.5f), 2.5f);

    Prefs::SetString("S", "12");
    Prefs::SetInt("I", 12);
    Prefs::SetFloat("F", 12.f);
    ASSERT_TRUE(Prefs::Save());
    Reopen();  // the type must survive the database as well
    // The getters do not convert: the string "12", the integer 12 and the float 12 are each
    // visible only through the getter of their own type.
    EXPECT_EQ(Prefs::GetInt("S", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("S", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("I", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("I", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("F", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("F", -1), -1);
}

TEST_F(PrefsValues, SettingAnotherTypeReplacesTheValue) {
    Prefs::SetInt("Key", 5);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetString("Key", "five");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetString("Key"), "five");
    // The integer must be gone and not hidden behind the string, so the old type's getter falls
    // back to its default.
    EXPECT_EQ(Prefs::GetInt("Key", -1), -1);

    Prefs::SetFloat("Zero", 0.f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetFloat("Zero", -0.f);  // equal as numbers, still a change
    // No Save comes before this: Close has to flush the -0. A comparison with == would see no
    // change from the stored 0 and skip the write.
    Reopen();
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("Zero", 1.f)));
}

TEST_F(PrefsValues, DeletionsPersist) {
    Prefs::SetInt("Keep", 1);
    Prefs::SetInt("Gone", 2);
    Prefs::SetInt("Back", 3);
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteKey("Gone");
    Prefs::DeleteKey("Back");
    // The later set must win over the pending deletion, so the flush ends with 4 in the row and
    // neither the old 3 nor a missing key.
    Prefs::SetInt("Back", 4);  // deleted and set again before the flush
    Prefs::DeleteKey("NeverSet");
    EXPECT_FALSE(Prefs::HasKey("Gone"));
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Keep"), 1);
    EXPECT_FALSE(Prefs::HasKey("Gone"));
    EXPECT_EQ(Prefs::GetInt("Back"), 4);
}

TEST_F(PrefsValues, DeleteAllClearsTheDatabaseAndKeepsLaterValues) {
    for (const auto& [key, v] : TypedCases()) Store(key, v);
    ASSERT_TRUE(Prefs::Save());

    // The deletion is still pending when "VersionKey" is set. The flush must clear the old rows
    // before it writes the new value, or it would wipe that as well.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Money"));
    Prefs::SetInt("VersionKey", 7);
    Reopen();  // Close flushes what is pending
    for (const auto& [key, v] : TypedCases()) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(Prefs::GetInt("VersionKey"), 7);
}

TEST_F(PrefsValues, OddKeysAreDataNotSql) {
    const std::vector<std::string> keys = {
        "",
        "'",
        "\"",
        "it's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "?1",
        ":key",
        "%_*",
        "v1_3_Money",
        "money",
        "Money",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "ключ",
        "鍵 🔑",
        "\xff\xfe not utf-8",
        std::string(5000, 'k'),
    };
    // Each key gets its own nonzero number, so two keys folded into one show up and a missing key,
    // which reads as 0, fails. "money" holds 11 and "Money" 12, which catches matching that
    // ignores case.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int32_t>(i + 1));
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int32_t>(i + 1)) << i;
    // Keys cut at their zero byte would both have landed here, with 13 overwritten by 14.
    EXPECT_FALSE(Prefs::HasKey("nul"));

    // Pasted into a statement, this key would match every row. The check on "'" shows that only
    // its own row was deleted.
    Prefs::DeleteKey("x' OR '1'='1");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("x' OR '1'='1"));
    EXPECT_TRUE(Prefs::HasKey("'"));
}

TEST_F(PrefsValues, FirstUseOpensTheDefaultDatabase) {
    ASSERT_TRUE(Prefs::Close());
    std::filesystem::remove(db_);
    // No Open comes before this call. The store must open the default database by itself, in the
    // data folder that SetUp configured, which is the same path as db_.
    Prefs::SetString("PPAccepted", "yes");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::exists(db_));
    Reopen();
    EXPECT_EQ(Prefs::GetString("PPAccepted"), "yes");
}

TEST_F(PrefsValues, FlushWritesOnlyChangedKeys) {
    Prefs::SetInt("A", 1);
    Prefs::SetInt("B", 1);
    ASSERT_TRUE(Prefs::Save());
    {
        OtherConnection other(db_);
        // Changes the row behind the store's back, which still holds 1 for "B" in memory.
        ASSERT_EQ(other.Exec("UPDATE prefs SET value = 99 WHERE key = 'B'"), SQLITE_OK);
    }
    Prefs::SetInt("A", 2);
    // Setting 1 over the remembered 1 leaves nothing to write, so the 99 stays in the database. A
    // flush that rewrote every key would put the 1 back.
    Prefs::SetInt("B", 1);  // unchanged: not written
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("A"), 2);
    EXPECT_EQ(Prefs::GetInt("B"), 99);
}

TEST_F(PrefsValues, UnusableRowsAreSkippedWithAWarning) {
    ASSERT_TRUE(Prefs::Close());
    {
        OtherConnection other(db_);
        // Each bad row misses the supported types in its own way: a blob has none, 4294967296 and
        // -2147483649 lie outside int32_t, and 1e300 is beyond the largest float, about 3.4e38.
        // The numeric key 17 is usable and is found as the text "17".
        ASSERT_EQ(other.Exec("INSERT INTO prefs(key, value) VALUES"
                             "('Good', 5), ('Blob', x'00ff'), ('Huge', 4294967296), ('Low', -2147483649),"
                             "('TooBig', 1e300), (17, 'numeric key')"),
                  SQLITE_OK);
    }
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::GetInt("Good"), 5);
    EXPECT_EQ(Prefs::GetString("17"), "numeric key");
    for (const char* key : {"Blob", "Huge", "Low", "TooBig"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
        // Each skipped row is named in a warning of its own. One bad row does not count as
        // corruption, so Open succeeds and no error is logged.
        EXPECT_TRUE(log.Contains(std::string("skipped key \"") + key + "\"", LogLevel::Warning)) << key;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine::test
