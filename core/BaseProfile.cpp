/*
 * Keeps typed values as text in the preference store. The header's templates serialise a value and
 * pass it to StoreText, then read it back through Load, which yields nothing for text it cannot
 * use. Callers pass logical keys, and the prefix is added only on the way to the store. Writes
 * flush themselves but single deletions do not, so the public resets end with a flush.
 */
#include "core/BaseProfile.h"

#include "engine/json/Json.h"
#include "core/ProgressKeys.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "missions/PlayerStoreProfile.h"
#include "player/PlayerInfoManager.h"

namespace core {

namespace keys = progress_keys;

std::string BaseProfile::StoredKey(std::string_view key) {
    return std::string(kPrefix) + std::string(key);
}

std::string BaseProfile::LengthKey(std::string_view key) {
    return std::string(key) + "Length";
}

// Still a logical key: index 2 of "Cars" gives "Cars2", which is kept as "v1_3_Cars2".
std::string BaseProfile::ElementKey(std::string_view key, size_t index) {
    return std::string(key) + std::to_string(index);
}

// Storing an array of three elements flushes four times, once for the length.
void BaseProfile::StoreText(std::string_view key, const std::string& text) {
    engine::Prefs::SetString(StoredKey(key), text);
    engine::Prefs::Save();
}

std::optional<ObjectGraph> BaseProfile::Load(std::string_view key) {
    std::string stored = StoredKey(key);
    std::string text = engine::Prefs::GetString(stored);
    // Empty text counts as missing. Like unparsable text it gives nullopt, so ResolveValue writes
    // its default over it.
    if (text.empty()) return std::nullopt;
    std::optional<engine::json::Json> tree = engine::json::Parse(text, "stored value " + stored);
    if (!tree) return std::nullopt;
    return ReadTagged(*tree);
}

void BaseProfile::LogLoadError(std::string_view key) {
    engine::Log::Error("BaseProfile: Error loading value with key = {}", StoredKey(key));
}

// Must run before the default is stored, because it reads the rejected text back for the log.
void BaseProfile::LogDiscarded(std::string_view key, const TypeInfo* asked) {
    std::string stored = StoredKey(key);
    engine::Log::Error("BaseProfile: value with key = {} is no {}, replaced by the default: {}", stored,
                       asked->tag, engine::Prefs::GetString(stored));
}

void BaseProfile::ClearArray(std::string_view key) {
    // Elements beyond the stored length stay. A negative length deletes nothing but is reset to 0
    // below.
    int32_t length = ResolveValue<int32_t>(LengthKey(key), 0);
    if (length == 0) return;
    for (int32_t i = 0; i < length; ++i) ClearValue(ElementKey(key, i));
    StoreValue(int32_t{0}, LengthKey(key));
}

void BaseProfile::ClearValue(std::string_view key) {
    engine::Prefs::DeleteKey(StoredKey(key));
}

bool BaseProfile::HasKey(std::string_view key) {
    return engine::Prefs::HasKey(StoredKey(key));
}

void BaseProfile::ClearProfile() {
    engine::Prefs::DeleteAll();
    // Deletions are flushed at once, so a wipe is never half on disk.
    engine::Prefs::Save();
}

void BaseProfile::ClearProgressKeys() {
    for (const std::string& name : keys::StatNames()) ClearValue(name);
    for (const std::string& name : keys::WeaponNames()) ClearValue(name);
    for (const std::string& name : keys::QuestKeys()) ClearValue(name);
    ClearValue(keys::kSkipTraining);
    ClearArray(keys::kCompletedTrainings);
    ClearArray(keys::kBoughtItemsKeys);
    ClearArray(keys::kGemsBoughtItemsKeys);
    // The running equipped set and ability slots are emptied with the stored one.
    Game::Shop::PlayerStoreProfile::ClearLoadout();
    ClearArray(keys::kRelationsFactions);
    ClearArray(keys::kRelationsValues);
}

void BaseProfile::ClearPlayerProgressValues() {
    // The progress values clear their keys and plain copies and restart the running manager too,
    // so that its next full write does not bring the old progress back.
    Game::Character::PlayerInfoManager::ClearPlayerInfo();
}

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
    ClearProgressKeys();
    ClearPlayerProgressValues();
    engine::Prefs::Save();
}

void BaseProfile::ClearBaseDataAtlastLevel() {
    ClearProgressKeys();
    // ClearArray writes nothing when the stored length is already 0, so without this flush the
    // ClearValue deletions could stay pending.
    engine::Prefs::Save();
}

// Kept as double here and in the setter, while the music volume is kept as float.
float BaseProfile::SoundVolume() {
    return static_cast<float>(ResolveValue<double>("SoundVolume", 1.0));
}
void BaseProfile::SetSoundVolume(float volume) {
    StoreValue(static_cast<double>(volume), "SoundVolume");
}
float BaseProfile::MusicVolume() {
    return ResolveValue<float>("MusicVolume", 1.f);
}
void BaseProfile::SetMusicVolume(float volume) {
    StoreValue(volume, "MusicVolume");
}
bool BaseProfile::SkipTraining() {
    return ResolveValue<bool>("SkipTraining", false);
}
void BaseProfile::SetSkipTraining(bool skip) {
    StoreValue(skip, "SkipTraining");
}

}  // namespace core
