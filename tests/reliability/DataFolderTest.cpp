// A data folder the game cannot use: refused at the command line when it can never be one, said
// once at start when it cannot be opened or written, and the game then runs without saving.
#include "GameProcess.h"

#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace reliability {
namespace {

namespace fs = std::filesystem;

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(DataFolder, FoldersThatCanNeverServeAreTold) {
    TempFolder tmp;
    const std::string file = tmp.Path() + "/a-file";
    std::ofstream(file) << "x";
    struct Case {
        std::string dir;
        bool refused;
    };
    const Case cases[] = {
        {tmp.Path(), false},
        {tmp.Path() + "/", false},
        {tmp.Path() + "/new", false},         // made at start
        {"relative-folder", false},           // made in the working folder
        {file, true},                         // a file
        {file + "/sub", true},                // below a file
        {tmp.Path() + "/missing/sub", true},  // its parent is missing
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(engine::Files::DataFolderRefusal(c.dir).has_value(), c.refused);
    }
    EXPECT_FALSE(engine::Files::PrepareWritableFolder(tmp.Path() + "/made/here"));
    EXPECT_TRUE(fs::is_directory(tmp.Path() + "/made/here"));
    EXPECT_TRUE(fs::is_empty(tmp.Path() + "/made/here"));  // the probe is gone
    EXPECT_TRUE(engine::Files::PrepareWritableFolder(file));
}

TEST(DataFolder, DataDirThatCanNeverServeIsRefusedWithStatusTwo) {
    TempFolder tmp;
    const std::string file = tmp.Path() + "/a-file";
    std::ofstream(file) << "x";
    for (const std::string& dir : {file, tmp.Path() + "/missing/sub"}) {
        SCOPED_TRACE(dir);
        std::vector<std::string> err;
        std::string out;
        EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", dir}, &err, &out), 2);
        ASSERT_EQ(err.size(), 1u);
        EXPECT_NE(err[0].find("--data-dir " + dir + " refused"), std::string::npos) << err[0];
        EXPECT_EQ(out, "");  // nothing ran
    }
    EXPECT_FALSE(fs::exists(tmp.Path() + "/missing"));
}

TEST(DataFolder, UnusableFolderIsSaidOnceAndTheGameRunsWithoutSaving) {
    // Inside /proc nothing can be made or written, whoever runs the test (root writes anywhere else).
    for (const std::string dir : {"/proc/herocity-no-such-folder", "/proc/self"}) {
        SCOPED_TRACE(dir);
        std::vector<std::string> err;
        std::string out;
        ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seconds", "3", "--data-dir", dir}, &err, &out), 0);
        EXPECT_EQ(CountContaining(err, "[error]"), 1) << ::testing::PrintToString(err);
        EXPECT_EQ(CountContaining(err, "Data folder " + dir + " cannot be used"), 1);
        EXPECT_EQ(CountContaining(err, "running without saving"), 1);
        EXPECT_NE(out.find("frames: 180\n"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace reliability
