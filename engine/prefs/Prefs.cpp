#include "engine/prefs/Prefs.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Long enough to ride out another instance's flush, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 100;

using Value = std::variant<std::string, int32_t, float>;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// Bitwise for floats, so that 0 and -0 (and NaNs) count as changes.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class Outcome { Ok, Corrupt, Failed };

// The value column has no declared type, so SQLite keeps each value's storage class: TEXT is a
// string, INTEGER an int, REAL a float. SQLite turns a NaN into NULL, so NULL reads back as NaN.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

class Store {
public:
    ~Store() { Disconnect(); }

    std::mutex mutex;

    // Runs before every access: the first use opens the default database.
    void EnsureSelected() {
        if (selected_) return;
        Select(Files::PersistentDataPath() + "/prefs.db", Prefs::Access::ReadWrite);
    }

    bool Select(const std::string& path, Prefs::Access access) {
        path_ = path;
        access_ = access;
        selected_ = true;
        memoryOnly_ = false;
        reported_.clear();
        if (access_ == Prefs::Access::ReadWrite) {
            fs::path parent = fs::path(path_).parent_path();
            if (!parent.empty()) Files::CreateDirectories(parent.string());
        }
        return Connect();
    }

    bool Deselect() {
        if (!selected_) return true;
        bool saved = Flush();
        Disconnect();
        values_.clear();
        dirty_.clear();
        clearPending_ = false;
        selected_ = false;
        memoryOnly_ = false;
        return saved;
    }

    void SelectMemory() {
        path_.clear();
        selected_ = true;
        memoryOnly_ = true;
        reported_.clear();
    }

    bool MemoryOnly() const { return memoryOnly_; }

    // FNV-1a over the values in key order, each with its type, floats by their bits.
    uint64_t Digest() const {
        std::vector<const ValueMap::value_type*> sorted;
        sorted.reserve(values_.size());
        for (const auto& entry : values_) sorted.push_back(&entry);
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
        uint64_t h = 14695981039346656037ull;
        auto mix = [&h](const void* data, size_t n) {
            auto* p = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        for (const auto* entry : sorted) {
            mix(entry->first.data(), entry->first.size() + 1);  // with its terminator, as a separator
            auto kind = static_cast<unsigned char>(entry->second.index());
            mix(&kind, 1);
            if (auto s = std::get_if<std::string>(&entry->second)) {
                uint64_t n = s->size();
                mix(&n, sizeof n);
                mix(s->data(), s->size());
            } else if (auto i = std::get_if<int32_t>(&entry->second)) {
                mix(i, sizeof *i);
            } else {
                uint32_t bits = std::bit_cast<uint32_t>(std::get<float>(entry->second));
                mix(&bits, sizeof bits);
            }
        }
        return h;
    }

    const Value* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    void Set(std::string_view key, Value v) {
        auto it = values_.find(key);
        if (it != values_.end()) {
            if (Same(it->second, v)) return;
            it->second = std::move(v);
        } else {
            it = values_.emplace(std::string(key), std::move(v)).first;
        }
        dirty_.insert(it->first);
    }

    // Recorded even when the key is not in memory: it may still be on disk if the database
    // could not be read yet.
    void Delete(std::string_view key) {
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
        if (!dirty_.contains(key)) dirty_.emplace(key);
    }

    void DeleteAll() {
        values_.clear();
        dirty_.clear();
        clearPending_ = true;
    }

    bool Flush() {
        if (memoryOnly_) return false;  // said once when the store was chosen
        if (!db_ && !Connect()) return false;
        if (dirty_.empty() && !clearPending_) return true;
        Outcome out = WriteChanges();
        if (out == Outcome::Corrupt && access_ == Prefs::Access::ReadWrite) {
            if (!Recover()) return false;
            for (const auto& [key, value] : values_) dirty_.insert(key);
            clearPending_ = false;
            out = WriteChanges();
        }
        if (out != Outcome::Ok) {
            Report(fmt::format("Preference store {}: cannot save ({})", path_, error_));
            return false;
        }
        dirty_.clear();
        clearPending_ = false;
        Recovered();
        return true;
    }

private:
    // Opens the database and merges its values under the ones set since (those are newer).
    bool Connect() {
        Outcome out = TryConnect();
        if (out == Outcome::Corrupt && access_ == Prefs::Access::ReadWrite) return Recover();
        if (out != Outcome::Ok) {
            Report(fmt::format("Preference store {}: cannot open ({})", path_, error_));
            Disconnect();
            return false;
        }
        return true;
    }

    // A failure that repeats (every save of a busy or unwritable store) is logged once, until a
    // save gets through again.
    void Report(std::string message) {
        if (message == reported_) return;
        Log::Error("{}", message);
        reported_ = std::move(message);
    }

    void Recovered() {
        if (reported_.empty()) return;
        reported_.clear();
        Log::Info("Preference store {}: saving again", path_);
    }

    // Moves the corrupt files aside and starts an empty database in their place.
    bool Recover() {
        std::string reason = error_;
        // Closing would otherwise checkpoint into the corrupt file and delete the -wal and -shm.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        std::string aside = MoveAside();
        if (aside.empty()) {
            Log::Error("Preference store {} is corrupt ({}) and cannot be moved aside", path_, reason);
            return false;
        }
        Log::Error("Preference store {} is corrupt ({}); moved aside to {} and started afresh", path_, reason,
                   aside);
        if (TryConnect() != Outcome::Ok) {
            Log::Error("Preference store {}: cannot open ({})", path_, error_);
            Disconnect();
            return false;
        }
        return true;
    }

    // The database keeps its name with a ".corrupt-<UTC time>" suffix; its -wal and -shm files
    // follow it, so the set still opens together for a look.
    std::string MoveAside() {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        std::string base = path_ + ".corrupt-" + stamp;
        std::error_code ec;
        for (int n = 1; fs::exists(base, ec); ++n)
            base = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
        fs::rename(path_, base, ec);
        if (ec) {
            error_ = ec.message();
            return {};
        }
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code sideEc;
            if (fs::exists(path_ + side, sideEc)) fs::rename(path_ + side, base + side, sideEc);
        }
        return base;
    }

    Outcome Fail(int rc) {
        error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
    }

    Outcome Exec(const char* sql) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? Outcome::Ok : Fail(rc);
    }

    Outcome Prepare(const char* sql, sqlite3_stmt** stmt) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        return rc == SQLITE_OK ? Outcome::Ok : Fail(rc);
    }

    // On failure the connection stays open for the caller to close, so a corrupt one can be closed
    // without touching its files.
    Outcome TryConnect() {
        bool writable = access_ == Prefs::Access::ReadWrite;
        int flags = (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                    SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        Outcome out = Outcome::Ok;
        // A file the user may not write opens read-only: its values still load, saves are refused.
        if (writable && sqlite3_db_readonly(db_, "main") != 1) {
            out = SetJournalMode();
            if (out == Outcome::Ok) out = Exec("PRAGMA synchronous=NORMAL");
        }
        if (out == Outcome::Ok) out = Exec(kSchema);
        if (out == Outcome::Ok) out = Load();
        if (out == Outcome::Ok) out = Prepare("BEGIN IMMEDIATE", &begin_);
        if (out == Outcome::Ok) out = Prepare("COMMIT", &commit_);
        if (out == Outcome::Ok) out = Prepare("ROLLBACK", &rollback_);
        if (out == Outcome::Ok)
            out = Prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", &upsert_);
        if (out == Outcome::Ok) out = Prepare("DELETE FROM prefs WHERE key = ?1", &erase_);
        if (out == Outcome::Ok) out = Prepare("DELETE FROM prefs", &clear_);
        return out;
    }

    Outcome SetJournalMode() {
        sqlite3_stmt* stmt = nullptr;
        Outcome out = Prepare("PRAGMA journal_mode=WAL", &stmt);
        if (out != Outcome::Ok) return out;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            auto mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!mode || std::string_view(mode) != "wal")
                Log::Warning("Preference store {}: journal mode is {}, not wal", path_,
                             mode ? mode : "unknown");
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) out = Fail(rc);
        sqlite3_finalize(stmt);
        return out;
    }

    // Reads every row; a row whose value is not one of the three types is skipped with a warning.
    Outcome Load() {
        sqlite3_stmt* stmt = nullptr;
        Outcome out = Prepare("SELECT key, value FROM prefs", &stmt);
        if (out != Outcome::Ok) return out;
        ValueMap loaded;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            if (auto v = ReadValue(stmt, 1))
                loaded.insert_or_assign(std::move(key), std::move(*v));
            else
                Log::Warning("Preference store {}: skipped key \"{}\" with an unusable value", path_, key);
        }
        if (rc != SQLITE_DONE) out = Fail(rc);
        sqlite3_finalize(stmt);
        if (out != Outcome::Ok) return out;
        if (clearPending_) return out;
        for (auto& [key, value] : loaded)
            if (!dirty_.contains(key)) values_.insert_or_assign(key, std::move(value));
        return out;
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* stmt, int col) {
        switch (sqlite3_column_type(stmt, col)) {
            case SQLITE_TEXT: {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
                return Value(
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col))));
            }
            case SQLITE_INTEGER: {
                sqlite3_int64 i = sqlite3_column_int64(stmt, col);
                if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) break;
                return Value(static_cast<int32_t>(i));
            }
            case SQLITE_FLOAT: {
                double d = sqlite3_column_double(stmt, col);
                if (std::isfinite(d) && std::fabs(d) > FLT_MAX) break;
                return Value(static_cast<float>(d));
            }
            case SQLITE_NULL:
                return Value(std::numeric_limits<float>::quiet_NaN());
            default:
                break;
        }
        return std::nullopt;
    }

    int Step(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) Fail(rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    int BindValue(const Value& v) {
        if (auto s = std::get_if<std::string>(&v))
            return sqlite3_bind_text64(upsert_, 2, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (auto i = std::get_if<int32_t>(&v)) return sqlite3_bind_int64(upsert_, 2, *i);
        return sqlite3_bind_double(upsert_, 2, static_cast<double>(std::get<float>(v)));
    }

    Outcome WriteChanges() {
        int rc = Step(begin_);
        if (rc != SQLITE_DONE) return IsCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
        if (clearPending_) rc = Step(clear_);
        for (auto it = dirty_.begin(); rc == SQLITE_DONE && it != dirty_.end(); ++it) {
            const std::string& key = *it;
            const Value* v = Find(key);
            sqlite3_stmt* stmt = v ? upsert_ : erase_;
            rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (rc == SQLITE_OK && v) rc = BindValue(*v);
            if (rc == SQLITE_OK) {
                rc = Step(stmt);
            } else {
                Fail(rc);
                sqlite3_clear_bindings(stmt);
            }
        }
        // The trace around the commit lets a test that kills the game tell a completed save from
        // the one cut short.
        bool trace = rc == SQLITE_DONE && Log::Enabled(LogLevel::Info);
        uint64_t digest = trace ? Digest() : 0;
        if (trace) Log::Info("Preference store {}: committing {} values, digest {:016x}", path_, values_.size(), digest);
        if (rc == SQLITE_DONE) rc = Step(commit_);
        if (rc == SQLITE_DONE) {
            if (trace) Log::Info("Preference store {}: saved digest {:016x}", path_, digest);
            return Outcome::Ok;
        }
        if (!sqlite3_get_autocommit(db_)) {
            std::string reason = error_;
            Step(rollback_);
            error_ = reason;
        }
        return IsCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
    }

    void Disconnect() {
        for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &clear_}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::string path_;
    Prefs::Access access_ = Prefs::Access::ReadWrite;
    bool selected_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::string error_;
    std::string reported_;     // the failure last logged, until a flush succeeds
    bool memoryOnly_ = false;  // no database: values live for this run only

    ValueMap values_;
    KeySet dirty_;               // keys set or deleted since the last successful flush
    bool clearPending_ = false;  // DeleteAll since the last successful flush
};

// Built on first use, so no static initialisation order can reach it unbuilt.
Store& TheStore() {
    static Store store;
    return store;
}

// Runs f on the store under its lock, opening the default database on first use.
template <typename F>
auto WithStore(F&& f) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureSelected();
    return f(store);
}

template <typename T>
T GetAs(std::string_view key, T def) {
    return WithStore([&](Store& store) {
        const Value* v = store.Find(key);
        const T* t = v ? std::get_if<T>(v) : nullptr;
        return t ? *t : std::move(def);
    });
}

void SetValue(std::string_view key, Value v) {
    WithStore([&](Store& store) { store.Set(key, std::move(v)); });
}

}  // namespace

bool Prefs::Open(const std::string& path, Access access) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Deselect();
    return store.Select(path, access);
}

void Prefs::OpenInMemory() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Deselect();
    store.SelectMemory();
}

bool Prefs::InMemoryOnly() {
    return WithStore([](Store& store) { return store.MemoryOnly(); });
}

uint64_t Prefs::Digest() {
    return WithStore([](Store& store) { return store.Digest(); });
}

bool Prefs::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.Deselect();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    SetValue(key, std::string(value));
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    SetValue(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return GetAs<std::string>(key, std::string(def));
}
int32_t Prefs::GetInt(std::string_view key, int32_t def) {
    return GetAs<int32_t>(key, def);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return GetAs<float>(key, def);
}

bool Prefs::HasKey(std::string_view key) {
    return WithStore([&](Store& store) { return store.Find(key) != nullptr; });
}

void Prefs::DeleteKey(std::string_view key) {
    WithStore([&](Store& store) { store.Delete(key); });
}

void Prefs::DeleteAll() {
    WithStore([](Store& store) { store.DeleteAll(); });
}

bool Prefs::Save() {
    return WithStore([](Store& store) { return store.Flush(); });
}

}  // namespace engine
