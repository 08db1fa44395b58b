#pragma once
// The system settings: their names are profile keys that the progress resets keep.
namespace core {

enum class SystemSettingsList {
    QualityLevel = 0,
    FarClipPlane = 1,
    SoundVolume = 2,
    MusicVolume = 3,
    PerformanceDetected = 4
};

inline constexpr const char* kSystemSettingsKeys[] = {"QualityLevel", "FarClipPlane", "SoundVolume",
                                                      "MusicVolume", "PerformanceDetected"};

}  // namespace core
