// The preference store when the database fails: corruption is moved aside, a busy or read-only
// database is only reported, and a killed process leaves the last complete flush.
#include "PrefsFixture.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Opening for both reading and writing keeps the file's length and the bytes outside the written
// range, which the partial damage below relies on. That mode fails when the file does not exist,
// so the second open creates it.
void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) f.open(path, std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The generator restarts from the same seed on each call, so a given length yields the same bytes
// in every run and a failure can be repeated.
std::string Garbage(size_t n) {
    std::string s(n, '\0');
    std::mt19937 rng(1234);
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

using PrefsFailure = PrefsFixture;

struct Damage {
    const char* name;
    std::function<void(const std::string& db)> apply;
};

TEST_F(PrefsFailure, CorruptDatabaseIsMovedAsideWithItsSidecarsAndStartedAfresh) {
    // The second case leaves the first 4096 bytes alone, so the file still has a valid SQLite
    // header and the damage shows only when later pages are read. A file of 40960 bytes would get
    // 36864 bytes of 0x5a from offset 4096.
    const Damage damages[] = {
        {"garbage over the whole file", [](const std::string& db) { WriteBytes(db, Garbage(16384)); }},
        {"damaged pages behind a valid first page",
         [](const std::string& db) { WriteBytes(db, std::string(fs::file_size(db) - 4096, '\x5a'), 4096); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Prefs::DeleteAll();
        // About 30,000 bytes of values spread the table over several pages. The second kind of
        // damage needs a file longer than one page, since it subtracts 4096 from the size.
        for (int i = 0; i < 300; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(Prefs::Close());
        d.apply(db_);
        // The sidecars are planted by hand, because SQLite removes them when the last connection
        // closes cleanly. Recovery must move them too: a stale log left beside a fresh database
        // would belong to the wrong file.
        WriteBytes(db_ + "-wal", Garbage(4096));
        WriteBytes(db_ + "-shm", Garbage(32768));
        // Taken before Open, so that the comparison below can show the moved file is the damaged
        // one, byte for byte.
        const std::string damaged = ReadBytes(db_);

        LogCapture log;
        ASSERT_TRUE(Prefs::Open(db_));
        EXPECT_TRUE(log.Contains("is corrupt", LogLevel::Error));
        EXPECT_FALSE(Prefs::HasKey("key0"));

        auto aside = FilesStartingWith("prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 3u);
        // The bare name is a prefix of the other two and sorts first, then "-shm" comes before
        // "-wal". The two checks that follow prove that all three files share one suffix and still
        // belong together.
        std::sort(aside.begin(), aside.end());
        EXPECT_EQ(aside[1], aside[0] + "-shm");
        EXPECT_EQ(aside[2], aside[0] + "-wal");
        EXPECT_EQ(ReadBytes(dir_ + "/" + aside[0]), damaged);

        Prefs::SetInt("Fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        Reopen();
        EXPECT_EQ(Prefs::GetInt("Fresh"), 1);
        // One error for the whole round: recovery reports the corruption once, and the fresh
        // database then saves and reopens without complaint.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Without this the next round would find six files where it expects three.
        for (const auto& name : aside) fs::remove(dir_ + "/" + name);
    }
}

TEST_F(PrefsFailure, CorruptionFoundWhileSavingKeepsEveryValueInTheFreshDatabase) {
    Prefs::SetInt("Money", 10);
    Prefs::SetString("Name", "hero");
    ASSERT_TRUE(Prefs::Save());
    // Overwrite all three files under the open connection, so that it has to read them again.
    WriteBytes(db_, Garbage(16384));
    // The garbage is as long as the log it replaces. Asking for the size also requires the log to
    // exist, which it does while the connection is still open after a save.
    WriteBytes(db_ + "-wal", Garbage(fs::file_size(db_ + "-wal")));
    WriteBytes(db_ + "-shm", Garbage(32768));

    LogCapture log;
    Prefs::SetInt("Gems", 3);
    // The save succeeds although the database broke under it. Only "Gems" was pending, so "Money"
    // and "Name" can reach the new file only from the values held in memory; writing just the
    // changes would lose them.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(log.Contains("is corrupt", LogLevel::Error));
    EXPECT_EQ(FilesStartingWith("prefs.db.corrupt-").size(), 3u);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Money"), 10);
    EXPECT_EQ(Prefs::GetString("Name"), "hero");
    EXPECT_EQ(Prefs::GetInt("Gems"), 3);
}

TEST_F(PrefsFailure, ReadOnlyDatabaseIsReportedAndNeverMoved) {
    Prefs::SetInt("Money", 10);
    ASSERT_TRUE(Prefs::Close());

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(db_, Prefs::Access::ReadOnly));
    EXPECT_EQ(Prefs::GetInt("Money"), 10);
    Prefs::SetInt("Money", 20);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains("cannot save", LogLevel::Error));
    EXPECT_EQ(Prefs::GetInt("Money"), 20);  // kept in memory
    // The 20 is still pending, so the flush that Close attempts fails as well. The value is
    // dropped with the closed store, and the next Open reads the stored 10.
    EXPECT_FALSE(Prefs::Close());

    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt-").empty());
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::GetInt("Money"), 10);
}

TEST_F(PrefsFailure, BusyDatabaseIsReportedAndTheChangesStayPending) {
    Prefs::SetInt("Money", 1);
    ASSERT_TRUE(Prefs::Save());
    OtherConnection other(db_);
    // The transaction holds the write lock with an uncommitted row, so a flush from the store
    // cannot begin until COMMIT.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('Other', 5)"), SQLITE_OK);

    LogCapture log;
    Prefs::SetInt("Money", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains("database is locked", LogLevel::Error));

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // Nothing is set between the failed save and this one, so the 2 can be written only if the
    // failure left it pending. "Other" must survive too: a flush updates single keys and does not
    // replace the table.
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Money"), 2);
    EXPECT_EQ(Prefs::GetInt("Other"), 5);
    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt-").empty());
}

TEST_F(PrefsFailure, DatabaseLockedAtOpenIsReadOnceItIsFree) {
    ASSERT_TRUE(Prefs::Close());
    // The file is removed so that plain SQLite creates it anew in its default rollback journal.
    // There an exclusive lock shuts out readers as well, whereas with a write-ahead log Open could
    // still have read the table.
    fs::remove(db_);
    OtherConnection other(db_);  // an older store in the rollback journal, locked by its writer
    ASSERT_EQ(other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES('Other', 5), ('Gone', 6), ('Mine', 7)"),
              SQLITE_OK);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; UPDATE prefs SET value = 8 WHERE key = 'Other'"), SQLITE_OK);

    LogCapture log;
    // Open fails, yet the store accepts the changes that follow and keeps them until the database
    // can be read.
    EXPECT_FALSE(Prefs::Open(db_));
    EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));
    Prefs::SetInt("Mine", 1);
    Prefs::DeleteKey("Gone");
    EXPECT_FALSE(Prefs::Save());

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // This save has to read the rows it could not see before and lay the pending changes over
    // them: "Other" comes in as 8, "Mine" stays 1 over the stored 7, and "Gone" is deleted
    // although the store never saw it.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("Other"), 8);  // read from the database on the way
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Other"), 8);
    EXPECT_EQ(Prefs::GetInt("Mine"), 1);  // set while locked: newer than the stored 7
    EXPECT_FALSE(Prefs::HasKey("Gone"));
    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt-").empty());
}

TEST_F(PrefsFailure, RepeatedFailureIsLoggedOnceUntilASaveGetsThrough) {
    OtherConnection other(db_);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    LogCapture log;
    for (int i = 0; i < 10; ++i) {
        Prefs::SetInt("Money", i);
        EXPECT_FALSE(Prefs::Save());
    }
    // Ten failed saves give one error, so a game that saves often does not flood its log while the
    // lock lasts.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(log.Contains("saving again", LogLevel::Info));

    // A failure after a good save is news again.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    Prefs::SetInt("Money", 20);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The lock must go before Reopen, which asserts that Close could flush the pending 20.
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Money"), 20);
}

TEST_F(PrefsFailure, InMemoryStoreKeepsValuesForTheRunAndWritesNothing) {
    Prefs::SetInt("Money", 5);
    ASSERT_TRUE(Prefs::Close());
    // With the folder gone, a write by the in-memory store would have to bring it back, which the
    // existence check below would notice.
    std::filesystem::remove_all(dir_);

    LogCapture log;
    Prefs::OpenInMemory();
    EXPECT_TRUE(Prefs::InMemoryOnly());
    EXPECT_FALSE(Prefs::HasKey("Money"));
    Prefs::SetString("Name", "hero");
    Prefs::SetFloat("Volume", 0.5f);
    // Save is false because nothing reaches a disk, but this is the expected state of such a
    // store, so it logs nothing.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetString("Name"), "hero");
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_TRUE(log.Entries().empty());  // the run said so once, where it chose this store
    EXPECT_FALSE(std::filesystem::exists(dir_));

    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_FALSE(Prefs::InMemoryOnly());
    // Values of the in-memory run are not carried into the database opened after it.
    EXPECT_FALSE(Prefs::HasKey("Name"));
}

TEST_F(PrefsFailure, DigestTellsContentsApartAndSurvivesAReopen) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "text");
    Prefs::SetFloat("c", -0.f);
    ASSERT_TRUE(Prefs::Save());
    const uint64_t saved = Prefs::Digest();
    Reopen();
    EXPECT_EQ(Prefs::Digest(), saved);

    // Each change alone gives another digest: value, type, sign of zero, a key moved.
    std::vector<std::function<void()>> changes = {
        [] { Prefs::SetInt("a", 2); },
        [] { Prefs::SetString("a", "1"); },
        [] { Prefs::SetFloat("c", 0.f); },
        [] { Prefs::DeleteKey("b"); },
        [] {
            // The text stays the same and only its key changes, so a digest over the values alone
            // would miss this case.
            Prefs::DeleteKey("b");
            Prefs::SetString("bb", "text");
        },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        // Checked before any save: the digest follows the values in memory.
        EXPECT_NE(Prefs::Digest(), saved);
        ASSERT_TRUE(Prefs::Close());
        ASSERT_TRUE(Prefs::Open(db_));  // the change was saved on close: put things back
        Prefs::DeleteAll();
        Prefs::SetInt("a", 1);
        Prefs::SetString("b", "text");
        Prefs::SetFloat("c", -0.f);
        // The same contents, reached through a deletion and new sets, give the same digest, so it
        // does not depend on the history of the store.
        EXPECT_EQ(Prefs::Digest(), saved);
    }
}

// Each generation stores its number under many keys of all three types, moves a marker key and
// flushes once, then reports the number on a pipe.
constexpr int kKeys = 50;

std::string Key(int i) {
    return "gen" + std::to_string(i);
}
std::string Marker(int32_t gen) {
    return "marker" + std::to_string(gen);
}

// Runs in the forked child and leaves through _exit, so the test framework's cleanup and the
// parent's destructors do not run twice. Exit code 2 means the open failed and 3 that a save
// failed; the parent expects neither, only its own SIGKILL.
[[noreturn]] void WriteGenerations(const std::string& db, int ackFd) {
    fcntl(ackFd, F_SETFL, O_NONBLOCK);  // a full pipe must not stall the writer
    if (!Prefs::Open(db)) _exit(2);
    // Carries on from the generation that the previous child left, or from 0 in an empty store, so
    // numbers only grow across the iterations.
    int32_t gen = Prefs::GetInt(Key(0));
    // The time limit ends the child by itself if the parent stops before killing it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        Prefs::DeleteKey(Marker(gen));
        ++gen;
        for (int i = 0; i < kKeys; ++i) Prefs::SetInt(Key(i), gen);
        Prefs::SetString("label", "generation " + std::to_string(gen));
        Prefs::SetFloat("ratio", static_cast<float>(gen));
        Prefs::SetInt(Marker(gen), gen);
        if (!Prefs::Save()) _exit(3);
        // Sent only after Save returned true, so a number in the pipe stands for a finished flush.
        // When the pipe is full the report is dropped, which only makes the parent's expectation
        // lower.
        [[maybe_unused]] ssize_t n = write(ackFd, &gen, sizeof gen);
    }
    _exit(0);
}

// The generation the store holds, after checking that every key agrees on it.
int32_t CheckOneGeneration() {
    // For generation 7, gen0 to gen49 hold 7, the label is "generation 7", the ratio is 7.0, and
    // marker7 exists while marker6 and marker8 do not. A flush applied in part would mix two
    // generations and break one of these.
    int32_t gen = Prefs::GetInt(Key(0));
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(Prefs::GetInt(Key(i)), gen) << "key " << i;
    if (gen == 0) {
        EXPECT_FALSE(Prefs::HasKey("label"));
        return gen;
    }
    EXPECT_EQ(Prefs::GetString("label"), "generation " + std::to_string(gen));
    EXPECT_EQ(Prefs::GetFloat("ratio"), static_cast<float>(gen));
    EXPECT_TRUE(Prefs::HasKey(Marker(gen)));
    EXPECT_FALSE(Prefs::HasKey(Marker(gen - 1)));
    EXPECT_FALSE(Prefs::HasKey(Marker(gen + 1)));
    return gen;
}

TEST_F(PrefsFailure, KilledWriterLeavesTheLastCompleteFlush) {
    ASSERT_TRUE(Prefs::Close());  // no connection may cross the fork
    LogCapture log;
    std::mt19937 rng(20240611);
    int32_t previous = 0;
    for (int iteration = 0; iteration < 40; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteGenerations(db_, fds[1]);
        }
        // The parent must drop its copy of the write end, or the read loop below would wait
        // forever instead of seeing the end of the pipe once the child is dead.
        close(fds[1]);

        // Mostly kill during the flushes; every fourth time possibly while the child still opens.
        int32_t acked = 0;
        // Iterations 0, 4, 8 and so on skip the wait, so the kill may land during the open. The
        // others wait up to ten seconds for the first report, then kill up to 20 ms later.
        if (iteration % 4 != 0) {
            pollfd p{fds[0], POLLIN, 0};
            ASSERT_EQ(poll(&p, 1, 10000), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Reaping the child first guarantees that its file locks are gone before the store is
        // opened here.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own: " << status;
        for (int32_t gen; read(fds[0], &gen, sizeof gen) == sizeof gen;) acked = std::max(acked, gen);
        close(fds[0]);

        ASSERT_TRUE(Prefs::Open(db_));
        int32_t stored = CheckOneGeneration();
        // More than the last report is allowed: the kill can fall between the commit and the write
        // to the pipe.
        EXPECT_GE(stored, acked) << "a reported flush was lost";
        EXPECT_GE(stored, previous) << "the store went back";
        previous = stored;
        ASSERT_TRUE(Prefs::Close());
        if (HasFailure()) break;
    }
    // Guards against a run in which no child ever completed a flush and every check above passed
    // on an empty store.
    EXPECT_GT(previous, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt-").empty());
}

}  // namespace
}  // namespace engine::test
