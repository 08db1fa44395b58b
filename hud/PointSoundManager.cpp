/*
 * Plays short sounds at world positions through pooled audio sources. The public play methods
 * differ in how they choose clip, volume and template object, and they all end in PlaySound, which
 * takes a source from the pool, starts it and schedules its return. The game-sound volume is
 * cached from SoundManager's channel, so a mute reaches later sounds through CurrentVolume.
 */
#include "hud/PointSoundManager.h"

#include "core/PoolManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "hud/SoundManager.h"

namespace Game::GlobalComponent {

namespace {
engine::Weak<PointSoundManager>& Registered() {
    static engine::Weak<PointSoundManager> instance;
    return instance;
}
}  // namespace

PointSoundManager* PointSoundManager::Instance() {
    if (PointSoundManager* m = Registered().Get()) return m;
    engine::Log::Error("PointSoundManager is no initialized");
    return nullptr;
}

void PointSoundManager::Awake() {
    // The first manager keeps the registration; a later one still follows the volume but is not
    // returned by Instance while the first lives.
    if (!Registered()) Registered() = this;
    auto* sound = Game::Managers::SoundManager::instance();
    // The current volume is read here because the channel only reports changes made after
    // subscribing.
    gameSoundVolume_ = sound->GameSoundValue();
    engine::Weak<PointSoundManager> self = this;
    sound->GameSoundChanged.Add([self](float value) {
        if (PointSoundManager* m = self.Get()) m->gameSoundVolume_ = value;
    });
}

void PointSoundManager::OnDestroy() {
    // Only the registered manager clears the entry, so destroying a duplicate leaves the first one
    // reachable.
    if (Registered().Get() == this) Registered().Reset();
}

void PointSoundManager::AddClipIfMissing(TypeOfSound type, std::string name, std::shared_ptr<engine::AudioClip> clip,
                                         float volume) {
    // Only the type decides; a row with the same name but another type does not stop the addition.
    for (const auto& row : AudioClips)
        if (row.type == type) return;
    AudioClipConfig row;
    row.name = std::move(name);
    row.clip = std::move(clip);
    row.volume = volume;
    row.type = type;
    AudioClips.push_back(std::move(row));
}

void PointSoundManager::PlaySoundAtPoint(const engine::Vec3& position, TypeOfSound type) {
    std::vector<const AudioClipConfig*> rows;
    for (const auto& row : AudioClips)
        if (row.type == type) rows.push_back(&row);
    if (rows.empty()) {
        engine::Log::Error("Wrong type");
        return;
    }
    const AudioClipConfig* row =
        rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
    // Volumes multiply: manager 1, game sound 0.5 and row 0.5 give 0.25. A chosen row without a
    // clip plays nothing and logs nothing.
    PlaySound(row->clip, position, CurrentVolume() * row->volume, row->specificPointSound.Get());
}

void PointSoundManager::PlaySoundAtPoint(const engine::Vec3& position, const std::string& soundName) {
    const AudioClipConfig* found = nullptr;
    // The loop runs on after a match, so a later row overrides an earlier one of the same name,
    // even if the later one has no clip.
    for (const auto& row : AudioClips)
        if (row.name == soundName) found = &row;
    if (!found || !found->clip) {
        engine::Log::Error("Wrong sound name");
        return;
    }
    PlaySound(found->clip, position, CurrentVolume() * found->volume, found->specificPointSound.Get());
}

void PointSoundManager::PlaySoundAtPoint(const engine::Vec3& position,
                                         std::shared_ptr<engine::AudioClip> clip, float soundVolume) {
    PlaySound(clip, position, CurrentVolume() * soundVolume, nullptr);
}

void PointSoundManager::PlayCustomClipAtPoint(const engine::Vec3& position,
                                              std::shared_ptr<engine::AudioClip> clip,
                                              engine::GameObject* specificPointSound) {
    PlaySound(clip, position, CurrentVolume(), specificPointSound);
}

void PointSoundManager::Play3DSoundOnPoint(const engine::Vec3& position,
                                           std::shared_ptr<engine::AudioClip> clip) {
    PlaySound(clip, position, CurrentVolume(), SamplePointSound3D.Get());
}

// A null template, including one whose weak reference has expired, falls back to pointSound. The
// volume is set once before Play, so later volume changes do not alter a sound already started
// here.
void PointSoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                  const engine::Vec3& position, float volume,
                                  engine::GameObject* specificPointSound) {
    if (!clip) return;
    engine::GameObject* prefab = specificPointSound ? specificPointSound : pointSound.Get();
    PoolManager* pool = PoolManager::Instance();
    auto* source = pool->GetFromPool<engine::AudioSource>(prefab, position);
    if (!source) return;
    source->SetClip(clip);
    source->volume = volume;
    source->Play();
    pool->ReturnToPoolWithDelay(&source->gameObject(), static_cast<float>(clip->length()));
}

}  // namespace Game::GlobalComponent
