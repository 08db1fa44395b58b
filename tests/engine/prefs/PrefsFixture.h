#pragma once
// A fresh data folder per test, with the preference store opened inside it.
#include "engine/core/Files.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "herocity-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        db_ = dir_ + "/prefs.db";
        Files::SetPersistentDataPath(dir_);
        ASSERT_TRUE(Prefs::Open(db_));
    }

    void TearDown() override {
        Prefs::Close();
        std::filesystem::remove_all(dir_);
    }

    void Reopen() {
        ASSERT_TRUE(Prefs::Close());
        ASSERT_TRUE(Prefs::Open(db_));
    }

    // Names in the data folder that start with the given prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(name);
        }
        return names;
    }

    std::string dir_;
    std::string db_;
};

// A second connection to the same database, as another process would have.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close_v2(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace engine::test
