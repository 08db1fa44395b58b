#pragma once
// A camera parameter table: named config modes ("Default", "Aim", ...), each mapping parameter
// keys to typed values. Switching the config mode blends every interpolable value from where it
// stands to the new mode's values over that mode's blend time; camera modes read the blended
// values by key each frame.
//
// On creation a table builds its code defaults (DefaultParams, every blend time 0.25 s), overlays
// its camera parameter text and enters "Default" with no blend running. The text is the file
// ResourceDir() + class name + ".json" when present, else the text resource "Config/" + class name
// (the shipped texts under Config/). A missing text leaves the defaults silently; a text that is
// not valid JSON or not a tagged map is logged and leaves the defaults; unusable entries in it
// are logged and skipped.
//
// Text layout (compact tagged JSON): a map of config mode name to a map of key to value array,
// then "Transitions" (mode name to blend seconds) when there is more than one config mode.
#include "camera/configs/ConfigParams.h"
#include "camera/configs/OrderedTable.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace core {
struct TypeInfo;
}

namespace Game::Character::Configs {

class Config : public engine::Behaviour {
public:
    using ParamMap = OrderedTable<std::unique_ptr<Param>>;
    using ParamsMap = OrderedTable<ParamMap>;
    using TransitionsMap = OrderedTable<float>;
    // Called while a blend runs, with the mode being blended into and t strictly in 0..1.
    using OnTransitMode = std::function<void(const std::string& mode, float t)>;
    // Called when the config mode changes (old, new).
    using OnTransitionStart = std::function<void(const std::string& oldMode, const std::string& newMode)>;

    static constexpr float kDefaultBlendTime = 0.25f;
    static constexpr const char* kDefaultMode = "Default";
    static constexpr const char* kTransitionsKey = "Transitions";

    // The target values of every config mode ("Default" first) and the blend time of each mode.
    ParamsMap Params;
    TransitionsMap Transitions;
    // The text read when no text file exists; filled on demand.
    std::optional<std::string> ResourceAsset;
    OnTransitMode TransitCallback;
    OnTransitionStart TransitionStartCallback;

    // The class name that names the table's texts ("ThirdPersonConfig").
    virtual const char* ClassName() const = 0;
    // The code defaults: every config mode with every key in table order.
    virtual ParamsMap DefaultParams() const = 0;

    // The application data path + "/Prefabs/Managers/GameCamera/Resources/Config/".
    static std::string ResourceDir();
    static constexpr const char* kResourceDirRel = "Config/";
    std::string DefaultConfigPath() const;
    // Where the development save writes: the application data path, "/", class name, ".txt".
    std::string SavePath() const;

    // --- building and loading ---
    // Code defaults, then the text, then "Default" with no blend. Also called to rebuild a table.
    virtual void LoadDefault();
    // Code defaults and "Default" without any text (the texts' generator, tests).
    void LoadCodeDefaults();
    // Overlays the text of the file at `path` (or the text resource when the file is missing or
    // empty) onto Params and Transitions.
    void Deserialize(const std::string& path);
    // Overlays a text; false (logged) when it is not a tagged map of config modes.
    bool DeserializeText(const std::string& text);
    // The text of Params and Transitions.
    std::string SerializeText() const;
    // Writes the text to the file at `path`; false (logged) when the write fails.
    bool Serialize(const std::string& path) const;
    void RefreshResourceAsset();
    // For each key of `source`: Set the destination's parameter, or add a clone.
    static void CopyParams(const ParamMap& source, ParamMap& destination);
    // The development save to SavePath(); only in development builds (elsewhere false, nothing
    // written). A failed write is logged.
    bool SaveTheFile() const;

    // --- config modes and blending ---
    // False, with nothing changed, for an unknown mode or the current one.
    bool SetCameraMode(const std::string& name);
    const std::string& GetCurrentMode() const { return currentMode_; }
    // min(1, time since the last switch / blend time of `name`); 1 for a blend time of 0.
    float GetTransitionTime(const std::string& name) const;
    // The per-frame blend step: advances the blend clock by the frame time.
    void UpdateBlend();
    // Adds a mode holding copies of "Default" with blend time 0.25 (false when the name exists).
    bool AddMode(const std::string& name);
    void DeleteMode(const std::string& name);
    float TransitionElapsed() const { return transitionTime_; }

    // --- reading values ---
    // Blended values; the key must exist and be of the kind (else std::out_of_range / bad_cast).
    float GetFloat(const std::string& key) const;
    engine::Vec3 GetVector3(const std::string& key) const;
    engine::Vec2 GetVector2(const std::string& key) const;
    // The current mode's target vector (not blended); the key must exist.
    engine::Vec3 GetVector3Direct(const std::string& key) const;
    // Of a given mode; -1 or the zero vector when the mode or key is missing.
    float GetFloat(const std::string& mode, const std::string& key) const;
    float GetFloatMin(const std::string& key) const;
    float GetFloatMax(const std::string& key) const;
    float GetFloatMin(const std::string& mode, const std::string& key) const;
    float GetFloatMax(const std::string& mode, const std::string& key) const;
    engine::Vec3 GetVector3(const std::string& mode, const std::string& key) const;
    engine::Vec2 GetVector2(const std::string& mode, const std::string& key) const;
    // Whether the blended values hold the key (any kind).
    bool IsFloat(const std::string& key) const;
    bool IsVector3(const std::string& key) const;
    // Whether the current mode holds the key (any kind).
    bool IsBool(const std::string& key) const;
    // Targets of the current mode, or of a given mode; false / none when missing.
    bool GetBool(const std::string& key) const;
    bool GetBool(const std::string& mode, const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& mode, const std::string& key) const;
    std::optional<std::string> GetSelection(const std::string& key) const;
    std::optional<std::string> GetSelection(const std::string& mode, const std::string& key) const;

    // --- writing values (nothing when the mode or key is missing) ---
    void SetFloat(const std::string& mode, const std::string& key, float v);
    void SetBool(const std::string& mode, const std::string& key, bool b);
    void SetString(const std::string& mode, const std::string& key, const std::string& s);
    void SetVector3(const std::string& mode, const std::string& key, const engine::Vec3& v);
    void SetVector2(const std::string& mode, const std::string& key, const engine::Vec2& v);
    void SetSelection(const std::string& mode, const std::string& key, int32_t index);
    void SetSelection(const std::string& mode, const std::string& key, const std::string& text);

    // --- tuning panel (development) ---
    // Draws the live tuning panel into the current window: every config mode's rows, a changed
    // value stored at once, and the blend times behind a toggle.
    void GUIWindow(int id);
    engine::Vec2 scrolling{0.f};
    int32_t modeIndex = 0;
    bool showTransitions = false;

    const ParamMap& CurrentParams() const { return currParams_; }
    const ParamMap& OldParams() const { return oldParams_; }

    // The type tags of the text, registered with the tag registry on first use.
    static const core::TypeInfo* ObjectMapType();
    static const core::TypeInfo* ObjectArrayType();
    static const core::TypeInfo* BlendTimesType();

    void Awake() override;

protected:
    // Builds a mode of `keys` from another mode with some keys changed (the tables' helpers).
    static ParamMap CloneMode(const ParamMap& mode);
    // In development builds: a panel that draws GUIWindow while `*view` is set.
    void StartTuningPanel(const bool* view, const int32_t* id);
    void StopTuningPanel();

private:
    const Param* Find(const std::string& mode, const std::string& key) const;
    Param* Find(const std::string& mode, const std::string& key);
    template <typename P>
    const P* FindAs(const std::string& mode, const std::string& key) const {
        const Param* p = Find(mode, key);
        return p ? &ParamAs<P>(*p) : nullptr;
    }
    template <typename P>
    const P& Blended(const std::string& key) const {
        auto it = currParams_.find(key);
        if (it == currParams_.end()) throw std::out_of_range("camera table has no key " + key);
        return ParamAs<P>(*it->second);
    }
    // Every mode holds every key of the first mode and has a blend time.
    void CompleteModes();
    void EnterDefault();

    uint64_t panel_ = 0;
    std::string currentMode_ = kDefaultMode;
    float transitionTime_ = 0;
    ParamMap currParams_;
    ParamMap oldParams_;
};

}  // namespace Game::Character::Configs
