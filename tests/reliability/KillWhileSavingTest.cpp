// The game killed with SIGKILL at random moments, again and again over one data folder: the store
// always opens, every stored text reads back, and it holds exactly what the last completed save
// wrote (or what the save cut short by the kill was committing). Between kills the test takes
// values away, so that each start has saves to make again.
#include "GameProcess.h"

#include "core/TorvaleSerializier.h"
#include "missions/Achievement.h"
#include "missions/Loadout.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <filesystem>
#include <random>
#include <regex>

namespace reliability {
namespace {

namespace fs = std::filesystem;

constexpr int kCycles = 100;

struct StoredText {
    std::string key;
    std::string text;
};

// Every value of the database as text (only text values when `textsOnly`), read with SQLite itself.
std::vector<StoredText> StoredValues(const std::string& db, bool textsOnly) {
    std::vector<StoredText> out;
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    const char* sql = textsOnly ? "SELECT key, value FROM prefs WHERE typeof(value) = 'text'"
                                : "SELECT key, value FROM prefs";
    EXPECT_EQ(sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr), SQLITE_OK);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int col) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                               static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
        };
        out.push_back({text(0), text(1)});
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(h);
    return out;
}

TEST(KillWhileSaving, StoreSurvivesAHundredKills) {
    // The game names its stored records when it first uses them; this process only reads what the game
    // stored, so it names them first (a faster build gets far enough to store them).
    core::TypeOf<Achievement::SaveLoadAchievmentStruct>();
    core::TypeOf<Game::Shop::Loadout>();
    TempFolder data;
    const std::string db = data.Path() + "/prefs.db";
    const std::regex committing(R"(Preference store .*: committing \d+ values, digest ([0-9a-f]{16}))");
    const std::regex saved(R"(Preference store .*: saved digest ([0-9a-f]{16}))");
    std::mt19937 rng(20261227);
    // Most kills land in the saves the start makes, a random moment after the first commit begins,
    // however slowly a loaded machine starts the game; the others anywhere in its first 1.5 s.
    std::uniform_int_distribution<int> intoSavesUs(0, 30000);
    std::uniform_int_distribution<int> anyMomentMs(0, 1500);

    uint64_t expected = 0;
    bool haveExpected = false;
    int commitsSeen = 0, cutShort = 0, killedWhileCommitting = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        GameProcess game({"--headless", "--autoplay", "--seconds", "100000", "--seed", std::to_string(cycle + 1),
                          "--data-dir", data.Path()},
                         /*infoLog=*/true);
        if (cycle % 4 == 3) {
            game.ReadFor(std::chrono::milliseconds(anyMomentMs(rng)));
        } else {
            game.ReadUntil(": committing ", std::chrono::seconds(20));
            game.ReadFor(std::chrono::microseconds(intoSavesUs(rng)));
        }
        game.Kill(SIGKILL);
        int status = game.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own: " << status;

        // What the trace says: the last completed save, and a commit the kill may have cut short.
        std::optional<uint64_t> lastSaved, pending;
        for (const std::string& line : game.Lines()) {
            std::smatch m;
            if (std::regex_search(line, m, committing)) {
                pending = std::stoull(m[1], nullptr, 16);
                ++commitsSeen;
            } else if (std::regex_search(line, m, saved)) {
                lastSaved = std::stoull(m[1], nullptr, 16);
                pending.reset();
            }
        }
        if (lastSaved) {
            expected = *lastSaved;
            haveExpected = true;
        }
        if (pending) ++killedWhileCommitting;

        if (!fs::exists(db)) {
            ASSERT_FALSE(haveExpected) << "a completed save left no database";
            continue;
        }
        {
            engine::LogCapture log;
            ASSERT_TRUE(engine::Prefs::Open(db));
            uint64_t stored = engine::Prefs::Digest();
            if (pending && stored == *pending) {
                expected = stored;  // the commit landed before the kill
                ++cutShort;
                haveExpected = true;
            } else if (haveExpected) {
                ASSERT_EQ(stored, expected) << "the store does not hold what the last completed save wrote";
            }
            if (!haveExpected) {
                expected = stored;
                haveExpected = true;
            }
            for (const StoredText& t : StoredValues(db, true)) {
                SCOPED_TRACE(t.key);
                EXPECT_EQ(engine::Prefs::GetString(t.key), t.text);
                if (t.text.starts_with('{') || t.text.starts_with('[')) {
                    EXPECT_TRUE(engine::json::Parse(t.text, t.key));
                    EXPECT_TRUE(core::TorvaleSerializier::JSONDeserialize(t.text));
                }
            }
            // Half the values go, so that the next start writes them again and the kill has saves
            // to land in.
            {
                for (const StoredText& t : StoredValues(db, false))
                    if (rng() % 2) engine::Prefs::DeleteKey(t.key);
                ASSERT_TRUE(engine::Prefs::Save());
                expected = engine::Prefs::Digest();
            }
            ASSERT_TRUE(engine::Prefs::Close());
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        }
        for (const auto& entry : fs::directory_iterator(data.Path()))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "the store was moved aside as corrupt";
        if (HasFailure()) break;
    }
    EXPECT_GT(commitsSeen, 0) << "no cycle lived long enough to save";
    std::printf("kill test: %d cycles, %d commits traced, %d kills during a commit (%d of them landed)\n", kCycles,
                commitsSeen, killedWhileCommitting, cutShort);
}

}  // namespace
}  // namespace reliability
