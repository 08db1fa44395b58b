/*
 * Keeps camera modes as tables of typed parameters, loads and saves them as tagged JSON, and
 * blends between them. Loading builds the code defaults in Params, overlays the text key by key,
 * and copies the default mode into currParams_ and oldParams_. SetCameraMode saves currParams_ as
 * the blend's start and resets the clock; UpdateBlend then mixes that start with the target mode
 * into currParams_. GetFloat, GetVector2 and GetVector3 with only a key read that mix, while
 * bools, strings and selections come straight from the current mode. Setters change Params, so an
 * edit reaches the mix at the next UpdateBlend.
 */
#include "camera/configs/Config.h"

#include "camera/utils/IO.h"
#include "core/TorvaleSerializier.h"
#include "core/TypeInfo.h"
#include "core/ValueConversion.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <limits>

namespace Game::Character::Configs {

namespace {

std::string GenericArgument(std::string_view tag) {
    return "[" + std::string(tag) + ", " + std::string(core::TypeRegistry::kLibraryIdentity) + "]";
}

core::Value ToValue(const Element& e) {
    if (auto* b = std::get_if<bool>(&e)) return core::Value::Bool(*b);
    if (auto* i = std::get_if<int32_t>(&e)) return core::Value::Int32(*i);
    if (auto* f = std::get_if<float>(&e)) return core::Value::Single(*f);
    if (auto* s = std::get_if<std::string>(&e)) return core::Value::String(*s);
    return {};
}

Element ToElement(const core::Value& v) {
    if (v.IsNull()) return std::monostate{};
    switch (v.Kind()) {
        case core::TypeKind::Boolean:
            return v.AsBool();
        case core::TypeKind::Int32:
        case core::TypeKind::Int64:
            // An Element holds integers as int32_t, so a larger one becomes a float and may lose
            // its low digits: 2147483649 turns into 2147483648.
            if (v.AsInteger() >= std::numeric_limits<int32_t>::min() &&
                v.AsInteger() <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(v.AsInteger());
            return static_cast<float>(v.AsInteger());
        case core::TypeKind::Single:
        case core::TypeKind::Double: {
            float f = 0;
            core::ConvertToSingle(v, f);
            return f;
        }
        case core::TypeKind::String:
            return v.AsString();
        default:
            return std::monostate{};
    }
}

// Types are compared by pointer, so the value must carry the very TypeInfo that ObjectMapType or
// ObjectArrayType returned. The null test comes first because the type is read only from a value
// that has one.
bool IsNodeOf(const core::Value& v, const core::TypeInfo* type) {
    return !v.IsNull() && v.Type() == type && v.Type()->IsObject();
}

}  // namespace

// --- text types ---

const core::TypeInfo* Config::ObjectMapType() {
    // The static local registers the tag on the first call only; later calls return the same
    // pointer, which IsNodeOf relies on.
    static const core::TypeInfo* t = [] {
        auto type = std::make_unique<core::TypeInfo>();
        type->tag = "System.Collections.Generic.Dictionary`2[" + GenericArgument("System.String") + "," +
                    GenericArgument("System.Object") + "]";
        type->kind = core::TypeKind::Map;
        type->key = core::TypeRegistry::String();
        type->element = nullptr;  // any value, always tagged
        return core::TypeRegistry::Add(std::move(type));
    }();
    return t;
}

const core::TypeInfo* Config::ObjectArrayType() {
    static const core::TypeInfo* t = [] {
        auto type = std::make_unique<core::TypeInfo>();
        type->tag = "System.Object[]";
        type->kind = core::TypeKind::Array;
        type->element = nullptr;
        return core::TypeRegistry::Add(std::move(type));
    }();
    return t;
}

const core::TypeInfo* Config::BlendTimesType() {
    return core::TypeRegistry::MapOf(core::TypeRegistry::String(), core::TypeRegistry::Single());
}

// --- paths ---

std::string Config::ResourceDir() {
    return engine::Files::DataPath() + "/Prefabs/Managers/GameCamera/Resources/Config/";
}

std::string Config::DefaultConfigPath() const {
    return ResourceDir() + ClassName() + ".json";
}

std::string Config::SavePath() const {
    return engine::Files::DataPath() + "/" + ClassName() + ".txt";
}

// --- building and loading ---

void Config::Awake() {
    LoadDefault();
}

// The order matters: the text is laid over the code defaults and its kinds are checked against
// them, and EnterDefault comes last so that the blended values start from the overlaid ones.
void Config::LoadDefault() {
    Params = DefaultParams();
    // Drops the blend times of modes that a rebuild does not bring back, such as those added by
    // AddMode.
    Transitions.clear();
    for (const auto& [mode, params] : Params) Transitions[mode] = kDefaultBlendTime;
    Deserialize(DefaultConfigPath());
    EnterDefault();
}

void Config::LoadCodeDefaults() {
    Params = DefaultParams();
    Transitions.clear();
    for (const auto& [mode, params] : Params) Transitions[mode] = kDefaultBlendTime;
    EnterDefault();
}

void Config::EnterDefault() {
    currentMode_ = kDefaultMode;
    transitionTime_ = 0;
    // CopyParams only sets or adds keys, so without clearing, keys of an earlier table would
    // survive a rebuild.
    currParams_.clear();
    oldParams_.clear();
    auto it = Params.find(kDefaultMode);
    if (it == Params.end()) return;
    CopyParams(it->second, currParams_);
    CopyParams(it->second, oldParams_);
}

void Config::RefreshResourceAsset() {
    ResourceAsset = engine::Files::TextResource(kResourceDirRel + std::string(ClassName()));
}

void Config::Deserialize(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = Utils::IO::ReadTextFile(path);
    } catch (const Utils::IO::Error& e) {
        engine::Log::Error("{}: {}", ClassName(), e.what());
    }
    // A missing, unreadable or empty file all lead here. The resource text is kept once read, so a
    // rebuild reuses it until RefreshResourceAsset is called again.
    if (!text || text->empty()) {
        if (!ResourceAsset) RefreshResourceAsset();
        text = ResourceAsset;
    }
    if (!text || text->empty()) return;  // the code defaults stand
    DeserializeText(*text);
}

// Called on its own, this changes only the targets and blend times; the blended values follow at
// the next UpdateBlend.
bool Config::DeserializeText(const std::string& text) {
    const core::TypeInfo* mapType = ObjectMapType();
    const core::TypeInfo* arrayType = ObjectArrayType();
    // The result is not needed: the call registers the tag before the parser meets it in the
    // "Transitions" entry.
    BlendTimesType();
    std::optional<core::ObjectGraph> graph = core::TorvaleSerializier::JSONDeserialize(text);
    if (!graph) {
        engine::Log::Error("{}: the camera parameter text is not valid JSON; the defaults stay", ClassName());
        return false;
    }
    if (!IsNodeOf(graph->root, mapType)) {
        engine::Log::Error("{}: the camera parameter text is not a tagged map; the defaults stay",
                           ClassName());
        return false;
    }
    for (const auto& [name, entry] : graph->root.AsNode()->members) {
        // May stand anywhere in the map. A mode it does not list keeps the blend time it has, or
        // gets the default one from CompleteModes.
        if (name == kTransitionsKey) {
            if (entry.IsNull() || !entry.Type()->IsTextKeyMap()) {
                engine::Log::Error("{}: \"Transitions\" is not a map of blend times", ClassName());
                continue;
            }
            for (const auto& [mode, seconds] : entry.AsNode()->members) {
                float f = 0;
                if (core::ConvertToSingle(seconds, f))
                    Transitions[mode] = f;
                else
                    engine::Log::Error("{}: the blend time of \"{}\" is not a number", ClassName(), mode);
            }
            continue;
        }
        // Tested before Params[name], which would otherwise create an empty mode for an entry that
        // is no map.
        if (!IsNodeOf(entry, mapType)) continue;
        // Adds the mode if the code does not know it; keys its text leaves out are filled in by
        // CompleteModes.
        ParamMap& mode = Params[name];
        const ParamMap* first = Params.empty() ? nullptr : &Params.begin()->second;
        for (const auto& [key, arrayValue] : entry.AsNode()->members) {
            if (!IsNodeOf(arrayValue, arrayType)) {
                engine::Log::Error("{}: \"{}\".\"{}\" is not a value array", ClassName(), name, key);
                continue;
            }
            ValueArray array;
            for (const core::Value& item : arrayValue.AsNode()->items) array.push_back(ToElement(item));
            // The first element names the kind, so an empty array, or one that starts with a
            // number, gives no kind and the key is skipped.
            const auto* kindName = array.empty() ? nullptr : std::get_if<std::string>(&array[0]);
            std::optional<ConfigValue> kind = kindName ? ConfigValueFromName(*kindName) : std::nullopt;
            if (!kind) {
                engine::Log::Error("{}: \"{}\".\"{}\" names no parameter kind", ClassName(), name, key);
                continue;
            }
            // A key keeps the kind the code gives it: camera modes read each key as one kind.
            const Param* known = nullptr;
            if (auto it = mode.find(key); it != mode.end()) known = it->second.get();
            // A key the mode lacks is checked against the first mode: if "Default" holds
            // "MinDistance" as a range, a new mode cannot bring it in as a string. A key found in
            // neither place is accepted with any known kind.
            if (!known && first && first != &mode)
                if (auto it = first->find(key); it != first->end()) known = it->second.get();
            if (known && known->Type() != *kind) {
                engine::Log::Error("{}: \"{}\".\"{}\" is a {} where a {} is expected", ClassName(), name, key,
                                   ConfigValueName(*kind), ConfigValueName(known->Type()));
                continue;
            }
            // Read into a fresh parameter, so an array that fails to parse leaves the mode's
            // present value untouched.
            std::unique_ptr<Param> param = Param::Create(*kind);
            if (!param->Deserialize(array)) {
                engine::Log::Error("{}: \"{}\".\"{}\" is not a readable {}", ClassName(), name, key,
                                   ConfigValueName(*kind));
                continue;
            }
            mode[key] = std::move(param);
        }
    }
    // Waits until every entry is read, so that keys the text adds to the first mode reach the
    // other modes too.
    CompleteModes();
    // True even when single entries were skipped; false means that nothing of the text was
    // applied.
    return true;
}

void Config::CompleteModes() {
    // The std::next below needs at least one mode.
    if (Params.empty()) return;
    // The first mode is read by reference while the others are filled.
    const ParamMap& first = Params.begin()->second;
    // Keys travel only from the first mode to the others. One that only a later mode holds is not
    // copied back, and UpdateBlend, which walks the first mode's keys, does not blend it.
    for (auto it = std::next(Params.begin()); it != Params.end(); ++it)
        for (const auto& [key, param] : first)
            if (it->second.find(key) == it->second.end()) it->second[key] = param->Clone();
    for (const auto& [mode, params] : Params)
        if (Transitions.find(mode) == Transitions.end()) Transitions[mode] = kDefaultBlendTime;
}

// Only the targets and blend times are written; a blend in progress leaves no trace in the text.
std::string Config::SerializeText() const {
    core::ObjectGraph graph;
    core::Node* top = graph.NewNode(ObjectMapType());
    for (const auto& [modeName, params] : Params) {
        core::Node* mode = graph.NewNode(ObjectMapType());
        for (const auto& [key, param] : params) {
            core::Node* array = graph.NewNode(ObjectArrayType());
            for (const Element& e : param->Serialize()) array->items.push_back(ToValue(e));
            mode->members.emplace_back(key, core::Value::Object(array));
        }
        top->members.emplace_back(modeName, core::Value::Object(mode));
    }
    // A lone mode has no other to blend with, so its time is left out and loading gives it
    // kDefaultBlendTime.
    if (Params.size() > 1) {
        core::Node* times = graph.NewNode(BlendTimesType());
        for (const auto& [mode, seconds] : Transitions)
            times->members.emplace_back(mode, core::Value::Single(seconds));
        top->members.emplace_back(kTransitionsKey, core::Value::Object(times));
    }
    graph.root = core::Value::Object(top);
    return core::TorvaleSerializier::JSONSerialize(graph);
}

bool Config::Serialize(const std::string& path) const {
    std::string text = SerializeText();
    // Stops before the write, so an existing file is not replaced by an empty one.
    if (text.empty()) return false;
    try {
        Utils::IO::WriteTextFile(path, text);
    } catch (const Utils::IO::Error& e) {
        engine::Log::Error("{}: the camera table was not saved: {}", ClassName(), e.what());
        return false;
    }
    return true;
}

bool Config::SaveTheFile() const {
#ifdef HEROCITY_DEV_BUILD
    // This is the .txt path, not the .json one LoadDefault reads, so a save does not change what
    // the next load finds.
    const std::string path = SavePath();
    engine::Log::Info("path: {}", path);
    return Serialize(path);
#else
    return false;
#endif
}

void Config::CopyParams(const ParamMap& source, ParamMap& destination) {
    for (const auto& [key, param] : source) {
        auto it = destination.find(key);
        // Set is used only between equal kinds; a missing, null or differently typed parameter is
        // replaced by a clone. Source and destination thus never share a Param, and keys that only
        // the destination holds stay as they are.
        if (it != destination.end() && it->second && it->second->Type() == param->Type())
            it->second->Set(*param);
        else
            destination[key] = param->Clone();
    }
}

Config::ParamMap Config::CloneMode(const ParamMap& mode) {
    ParamMap out;
    for (const auto& [key, param] : mode) out[key] = param->Clone();
    return out;
}

// --- config modes and blending ---

bool Config::SetCameraMode(const std::string& name) {
    if (Params.find(name) == Params.end() || name == currentMode_) return false;
    // Runs before the switch, so GetCurrentMode still returns the old mode inside the callback.
    if (TransitionStartCallback) TransitionStartCallback(currentMode_, name);
    currentMode_ = name;
    transitionTime_ = 0;
    // The blend starts from where the values stand, also in the middle of another blend.
    CopyParams(currParams_, oldParams_);
    return true;
}

float Config::GetTransitionTime(const std::string& name) const {
    auto it = Transitions.find(name);
    // Keeps the division below away from zero; an unknown mode counts as fully blended.
    if (it == Transitions.end() || it->second <= 0) return 1;
    // With a blend time of 0.25 s, 0.1 s after the switch gives 0.4, and anything from 0.25 s on
    // gives 1. The clock is shared, so the result means progress only for the current mode.
    return std::min(1.f, transitionTime_ / it->second);
}

// Meant to run once per frame, as each call adds the whole frame time. The clock moves before the
// ratio is taken, so the first call after a switch already leaves the start values.
void Config::UpdateBlend() {
    transitionTime_ += static_cast<float>(engine::Time::DeltaTime());
    auto target = Params.find(currentMode_);
    // If the current mode has been deleted, the blended values stand still until SetCameraMode
    // picks an existing one.
    if (Params.empty() || target == Params.end()) return;
    float t = GetTransitionTime(currentMode_);
    // The end is not reported, and a blend time of 0 gives no call at all, so a listener cannot
    // wait for t = 1. `target` is used again below, so the callback must not delete the current
    // mode.
    if (t > 0 && t < 1 && TransitCallback) TransitCallback(currentMode_, t);
    // The key's position in the first mode, given to each lookup along with the key, since the
    // tables are normally built in the same order.
    size_t at = 0;
    for (const auto& [key, firstParam] : Params.begin()->second) {
        auto cur = currParams_.find(key, at);
        auto old = oldParams_.find(key, at);
        auto to = target->second.find(key, at);
        // Advanced before the `continue`, so that a skipped key does not shift the position for
        // those after it.
        ++at;
        if (cur == currParams_.end() || old == oldParams_.end() || to == target->second.end()) continue;
        // Mixes from the fixed start rather than from last frame's result, so the value depends on
        // t and not on how many frames have passed.
        cur->second->Interpolate(*old->second, *to->second, t);
    }
}

bool Config::AddMode(const std::string& name) {
    // The transitions key is refused because the loader would read a mode of that name as the map
    // of blend times.
    if (Params.find(name) != Params.end() || name == kTransitionsKey) return false;
    auto def = Params.find(kDefaultMode);
    // The right side is evaluated before Params[name] inserts the new mode, so `def` is still
    // valid while it is cloned.
    Params[name] = def == Params.end() ? ParamMap{} : CloneMode(def->second);
    Transitions[name] = kDefaultBlendTime;
    return true;
}

void Config::DeleteMode(const std::string& name) {
    Params.erase(name);
    Transitions.erase(name);
}

// --- reading values ---

const Param* Config::Find(const std::string& mode, const std::string& key) const {
    auto m = Params.find(mode);
    if (m == Params.end()) return nullptr;
    auto k = m->second.find(key);
    return k == m->second.end() ? nullptr : k->second.get();
}

Param* Config::Find(const std::string& mode, const std::string& key) {
    // Casting const away is sound here because this overload runs on a non-const table.
    return const_cast<Param*>(static_cast<const Config*>(this)->Find(mode, key));
}

float Config::GetFloat(const std::string& key) const {
    return Blended<RangeParam>(key).value;
}
engine::Vec3 Config::GetVector3(const std::string& key) const {
    return Blended<Vector3Param>(key).value;
}
engine::Vec2 Config::GetVector2(const std::string& key) const {
    return Blended<Vector2Param>(key).value;
}

engine::Vec3 Config::GetVector3Direct(const std::string& key) const {
    const auto* p = FindAs<Vector3Param>(currentMode_, key);
    if (!p) throw std::out_of_range("camera table has no key " + key);
    return p->value;
}

float Config::GetFloat(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<RangeParam>(mode, key);
    // A range may itself hold -1, so the result alone does not tell a missing key from a stored
    // value.
    return p ? p->value : -1.f;
}
float Config::GetFloatMin(const std::string& key) const {
    return GetFloatMin(currentMode_, key);
}
float Config::GetFloatMax(const std::string& key) const {
    return GetFloatMax(currentMode_, key);
}
float Config::GetFloatMin(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<RangeParam>(mode, key);
    return p ? p->min : -1.f;
}
float Config::GetFloatMax(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<RangeParam>(mode, key);
    return p ? p->max : -1.f;
}
engine::Vec3 Config::GetVector3(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<Vector3Param>(mode, key);
    return p ? p->value : engine::Vec3{0.f};
}
engine::Vec2 Config::GetVector2(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<Vector2Param>(mode, key);
    return p ? p->value : engine::Vec2{0.f};
}

bool Config::IsFloat(const std::string& key) const {
    return currParams_.find(key) != currParams_.end();
}
bool Config::IsVector3(const std::string& key) const {
    return IsFloat(key);
}
bool Config::IsBool(const std::string& key) const {
    return Find(currentMode_, key) != nullptr;
}

bool Config::GetBool(const std::string& key) const {
    return GetBool(currentMode_, key);
}
bool Config::GetBool(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<BoolParam>(mode, key);
    // A missing mode or key simply reads as false; a key of another kind goes through ParamAs like
    // the blended reads.
    return p && p->value;
}
std::optional<std::string> Config::GetString(const std::string& key) const {
    return GetString(currentMode_, key);
}
std::optional<std::string> Config::GetString(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<StringParam>(mode, key);
    // An empty optional keeps a missing key apart from a stored empty string.
    if (!p) return std::nullopt;
    return p->value;
}
std::optional<std::string> Config::GetSelection(const std::string& key) const {
    return GetSelection(currentMode_, key);
}
std::optional<std::string> Config::GetSelection(const std::string& mode, const std::string& key) const {
    const auto* p = FindAs<SelectionParam>(mode, key);
    if (!p) return std::nullopt;
    return p->Selected();
}

// --- writing values ---

void Config::SetFloat(const std::string& mode, const std::string& key, float v) {
    // A missing key is ignored, but one of another kind makes the reference cast throw
    // std::bad_cast; the other setters do the same. The number is stored as given, without being
    // held to the range's min and max.
    if (Param* p = Find(mode, key)) dynamic_cast<RangeParam&>(*p).value = v;
}
void Config::SetBool(const std::string& mode, const std::string& key, bool b) {
    if (Param* p = Find(mode, key)) dynamic_cast<BoolParam&>(*p).value = b;
}
void Config::SetString(const std::string& mode, const std::string& key, const std::string& s) {
    if (Param* p = Find(mode, key)) dynamic_cast<StringParam&>(*p).value = s;
}
void Config::SetVector3(const std::string& mode, const std::string& key, const engine::Vec3& v) {
    if (Param* p = Find(mode, key)) dynamic_cast<Vector3Param&>(*p).value = v;
}
void Config::SetVector2(const std::string& mode, const std::string& key, const engine::Vec2& v) {
    if (Param* p = Find(mode, key)) dynamic_cast<Vector2Param&>(*p).value = v;
}
void Config::SetSelection(const std::string& mode, const std::string& key, int32_t index) {
    // Stores the index unchecked, so the caller has to pass one that fits the options.
    if (Param* p = Find(mode, key)) dynamic_cast<SelectionParam&>(*p).index = index;
}
void Config::SetSelection(const std::string& mode, const std::string& key, const std::string& text) {
    if (Param* p = Find(mode, key)) {
        auto& s = dynamic_cast<SelectionParam&>(*p);
        int32_t i = s.Find(text);
        // A negative result means the text was not found; the earlier choice then stays and the
        // caller is not told.
        if (i >= 0) s.index = i;
    }
}

}  // namespace Game::Character::Configs
