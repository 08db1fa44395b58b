#pragma once
// The player preference store: typed values by key, kept in memory and flushed to an SQLite
// database. Each Save() is one transaction that writes only what changed since the last one, so
// a killed process leaves the last complete flush behind.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Selects the database and loads every value from it; a store opened before is closed first.
    // Without a call, the first use opens <PersistentDataPath>/prefs.db. A corrupt database is
    // moved aside and a fresh one started; false when the database cannot be used (busy, read-only,
    // unopenable): values then live in memory and every Save() tries again.
    static bool Open(const std::string& path, Access access = Access::ReadWrite);
    // A store without a database, for a run whose data folder is unusable: values live until the
    // end of the run and Save() quietly returns false.
    static void OpenInMemory();
    static bool InMemoryOnly();
    // Saves what is pending and forgets all values; false when the save failed.
    static bool Close();

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);

    // A missing key, or one holding another type, gives the default.
    static std::string GetString(std::string_view key, std::string_view def = "");
    static int32_t GetInt(std::string_view key, int32_t def = 0);
    static float GetFloat(std::string_view key, float def = 0.f);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last successful save in one transaction. False (and an error
    // logged, once while the same failure repeats) when the database refused; the changes stay
    // pending for the next call. With info logging on, each commit is traced with the digest of
    // the values it makes durable.
    static bool Save();

    // A fingerprint of every value held (keys, types and values), equal for equal contents.
    static uint64_t Digest();
};

}  // namespace engine
