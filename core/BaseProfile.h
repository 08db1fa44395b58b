#pragma once
// The typed profile store: every progress value and setting is a tagged JSON text under its
// logical key with the "v1_3_" prefix in the preference store. Missing or unreadable values read
// as their default, which is then stored. Every store flushes the preference store.
#include "core/TorvaleSerializier.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class BaseProfile {
public:
    static constexpr std::string_view kPrefix = "v1_3_";

    // Raised by GetValue when there is no readable value.
    class NullValueStoredExeption : public std::runtime_error {
    public:
        NullValueStoredExeption() : std::runtime_error("") {}
    };

    static std::string StoredKey(std::string_view key);

    template <typename T>
    static void StoreValue(const T& value, std::string_view key) {
        StoreText(key, TorvaleSerializier::JSONSerialize(value));
    }

    // A value that is missing, unreadable, null, or a record or map of another type gives the
    // default, which replaces it in the store.
    template <typename T>
    static T ResolveValue(std::string_view key, const T& def) {
        std::optional<ObjectGraph> stored = Load(key);
        if (stored && !stored->root.IsNull()) {
            T out{};
            if (FromValue(stored->root, out)) return out;
            LogDiscarded(key, TypeOf<T>());
        }
        StoreValue(def, key);
        return def;
    }

    // As ResolveValue, but nothing is stored: an unreadable value is logged and reads as T{}.
    template <typename T>
    static T ResolveValueWitoutDefault(std::string_view key) {
        std::optional<ObjectGraph> stored = Load(key);
        T out{};
        if (stored && !stored->root.IsNull() && FromValue(stored->root, out)) return out;
        LogLoadError(key);
        return T{};
    }

    // Throws NullValueStoredExeption when the value is missing, unreadable or null.
    template <typename T>
    static T GetValue(std::string_view key) {
        std::optional<ObjectGraph> stored = Load(key);
        T out{};
        if (!stored || stored->root.IsNull() || !FromValue(stored->root, out))
            throw NullValueStoredExeption();
        return out;
    }

    // Stores the length under key + "Length", then each element under key + index. Elements past
    // the new length that a longer array left behind stay, unread.
    template <typename T>
    static void StoreArray(const std::vector<T>& values, std::string_view key) {
        StoreValue(static_cast<int32_t>(values.size()), LengthKey(key));
        for (size_t i = 0; i < values.size(); ++i) StoreValue(values[i], ElementKey(key, i));
    }

    // Empty for a stored length of 0 (a missing length is stored as 0); a missing element reads
    // as T{}.
    template <typename T>
    static std::vector<T> ResolveArray(std::string_view key) {
        int32_t length = ResolveValue<int32_t>(LengthKey(key), 0);
        std::vector<T> out;
        for (int32_t i = 0; i < length; ++i) out.push_back(ResolveValueWitoutDefault<T>(ElementKey(key, i)));
        return out;
    }

    template <typename T>
    static void StoreLastElementOfArray(const T& value, std::string_view key) {
        int32_t length = ResolveValue<int32_t>(LengthKey(key), 0);
        StoreValue(length + 1, LengthKey(key));
        StoreValue(value, ElementKey(key, length));
    }

    // Deletes the elements (no flush) and stores 0 as the length.
    static void ClearArray(std::string_view key);
    // Deletes the key (no flush).
    static void ClearValue(std::string_view key);
    static bool HasKey(std::string_view key);
    // Deletes every key of the preference store, the plain keys included, and flushes.
    static void ClearProfile();
    // The full progress reset: everything but the system settings, achievements, collections,
    // daily bonus, discounts, levels and plain keys; money and gems restart, plain copies included.
    static void ClearBaseProfileWithoutSystemSettings();
    // The same reset without the player's progress values.
    static void ClearBaseDataAtlastLevel();

    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static bool SkipTraining();
    static void SetSkipTraining(bool skip);

    static std::string LengthKey(std::string_view key);
    static std::string ElementKey(std::string_view key, size_t index);

private:
    static void StoreText(std::string_view key, const std::string& text);
    // The value read with its own tag; none when missing or not JSON.
    static std::optional<ObjectGraph> Load(std::string_view key);
    static void LogLoadError(std::string_view key);
    static void LogDiscarded(std::string_view key, const TypeInfo* asked);
    static void ClearProgressKeys();
    static void ClearPlayerProgressValues();
};

}  // namespace core
