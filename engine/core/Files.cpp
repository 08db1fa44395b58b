/*
 * Reads and writes whole text files and decides which folders the game uses. Failures come back as
 * an empty optional, false or a reason text, and filesystem calls take an error code instead of
 * throwing. The two folder paths are process-wide strings: a setter fills them, or the first
 * request resolves them from the environment and keeps the answer. Named resources are looked up
 * under the data path and read through the same whole-file reader.
 */
#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::string g_dataPath;
std::string g_persistentPath;

#ifndef HEROCITY_DEFAULT_DATA_ROOT
#define HEROCITY_DEFAULT_DATA_ROOT "."
#endif
}  // namespace

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a real read error counts as failure. An empty file sets the fail flag on ss, not on in,
    // and so returns an empty string.
    if (in.bad()) return std::nullopt;
    std::string s = ss.str();
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF)
        s.erase(0, 3);
    return s;
}

bool Files::WriteAllText(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::path p(path);
    // The error is not looked at here; a missing folder shows up when the temporary file fails to
    // open.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Placed beside the target so the rename stays within one filesystem. The process id keeps two
    // processes apart: "a.json" in process 412 goes through "a.json.tmp412".
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("Cannot write file {}", path);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            Log::Error("Cannot write file {}", path);
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // Logged before the cleanup, which overwrites ec.
        Log::Error("Cannot write file {}: {}", path, ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// False both when nothing was there and when the removal failed.
bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Tests the error, not the call's result, which is false when the folder already exists.
    return !ec;
}

// The first answer is kept, so later changes to the environment have no effect. Setting an empty
// path makes the next call resolve it again.
std::string Files::DataPath() {
    if (!g_dataPath.empty()) return g_dataPath;
    if (const char* v = std::getenv("HEROCITY_DATA_ROOT"); v && *v) return g_dataPath = v;
    return g_dataPath = HEROCITY_DEFAULT_DATA_ROOT;
}

void Files::SetDataPath(const std::string& path) { g_dataPath = path; }

// A variable that is set but empty counts as unset, and without HOME the path starts at the
// working folder. The folder is created on every call, so one deleted during the run comes back.
std::string Files::PersistentDataPath() {
    if (g_persistentPath.empty()) {
        if (const char* v = std::getenv("HEROCITY_DATA_DIR"); v && *v) {
            g_persistentPath = v;
        } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
            g_persistentPath = std::string(x) + "/herocity";
        } else {
            const char* home = std::getenv("HOME");
            g_persistentPath = std::string(home && *home ? home : ".") + "/.local/share/herocity";
        }
    }
    CreateDirectories(g_persistentPath);
    return g_persistentPath;
}

void Files::SetPersistentDataPath(const std::string& path) { g_persistentPath = path; }

// Looks without creating anything. For a missing "a/b" it is enough that "a" is a folder; only the
// last level may be absent.
std::optional<std::string> Files::DataFolderRefusal(const std::string& dir) {
    if (dir.empty()) return std::string("no folder named");
    fs::path p(dir);
    if (!p.has_filename()) p = p.parent_path();  // "a/b/" names "a/b"
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
        if (fs::is_directory(st)) return std::nullopt;
        return fmt::format("{} is not a folder", dir);
    }
    fs::path parent = p.parent_path();
    if (parent.empty()) return std::nullopt;  // made in the working folder
    st = fs::status(parent, ec);
    if (!fs::exists(st)) return fmt::format("the folder {} it would be made in does not exist", parent.string());
    if (!fs::is_directory(st)) return fmt::format("{} is not a folder", parent.string());
    return std::nullopt;
}

std::optional<std::string> Files::PrepareWritableFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fmt::format("cannot create it: {}", ec.message());
    if (!fs::is_directory(dir, ec)) return std::string("it is not a folder");
    std::string probe = (fs::path(dir) / (".write-test-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fmt::format("cannot write in it: {}", std::strerror(errno));
    bool written = ::write(fd, "x", 1) == 1;
    // Kept because close and unlink may change errno before the message is built.
    int savedErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return fmt::format("cannot write in it: {}", std::strerror(savedErrno));
    return std::nullopt;
}

std::optional<std::string> Files::TextResource(const std::string& name) {
    // Normalizing first exposes hidden climbs: "Config/../../x" becomes "../x" and is refused,
    // while "Config/../x" becomes "x" and is allowed. The test compares a whole path component, so
    // a name such as "..x" passes.
    fs::path rel = fs::path(name).lexically_normal();
    if (rel.is_absolute() || (!rel.empty() && *rel.begin() == "..")) {
        Log::Error("Refused text resource outside the data folder: {}", name);
        return std::nullopt;
    }
    fs::path base = fs::path(DataPath()) / rel;
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path p = base;
        p += ext;
        std::error_code ec;
        // A folder with the same name is skipped, and a file that cannot be read lets the next
        // extension be tried.
        if (fs::is_regular_file(p, ec))
            if (auto t = ReadAllText(p.string())) return t;
    }
    return std::nullopt;
}

}  // namespace engine
