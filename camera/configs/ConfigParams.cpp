/*
 * Converts camera parameters to and from loosely typed value arrays, and copies and blends them.
 * Serialize writes the kind's name as element 0, but Deserialize skips it, so the caller must
 * already have made the right kind, for instance with ConfigValueFromName and Param::Create. Each
 * Deserialize checks all it needs before storing, so a failed read changes nothing. Numbers and
 * vectors blend through LerpS2, while flags, texts and selections take the target's value at once,
 * whatever the blend factor.
 */
#include "camera/configs/ConfigParams.h"

#include "camera/utils/Interpolation.h"

#include <array>
#include <cmath>
#include <limits>

namespace Game::Character::Configs {

using Utils::Interpolation;

namespace {

// Indexed by the number of the ConfigValue, so "Vector3" must stay at 2. Both directions of the
// name lookup rely on this order.
constexpr std::array<const char*, 6> kNames = {"Bool", "Range", "Vector3", "Vector2", "String", "Selection"};

// Numbers are read loosely: a text written as a whole number still gives a float.
bool ToFloat(const Element& e, float& out) {
    if (auto* f = std::get_if<float>(&e)) {
        out = *f;
        return true;
    }
    if (auto* i = std::get_if<int32_t>(&e)) {
        // Whole numbers beyond 16777216 may be rounded, since a float holds 24 significant bits.
        out = static_cast<float>(*i);
        return true;
    }
    return false;
}

bool ToInt(const Element& e, int32_t& out) {
    if (auto* i = std::get_if<int32_t>(&e)) {
        out = *i;
        return true;
    }
    if (auto* f = std::get_if<float>(&e)) {
        // Accepts 3.0 as 3 and refuses 2.5, NaN and infinities. 2147483520 is the largest float
        // below 2^31; casting a value outside the int32_t range would be undefined behaviour.
        if (!std::isfinite(*f) || std::nearbyint(*f) != *f || std::fabs(*f) > 2147483520.f) return false;
        out = static_cast<int32_t>(*f);
        return true;
    }
    return false;
}

// Reads n numbers from element 1 on; further elements are ignored. n may be at most 4, the size of
// tmp.
bool ToFloats(const ValueArray& a, float* out, size_t n) {
    if (a.size() < n + 1) return false;
    // Collects the numbers first, so a bad third element does not leave the first two already
    // written to out.
    float tmp[4];
    for (size_t i = 0; i < n; ++i)
        if (!ToFloat(a[i + 1], tmp[i])) return false;
    for (size_t i = 0; i < n; ++i) out[i] = tmp[i];
    return true;
}

// Gives Element a real std::string: under early C++17 rules a bare const char* would convert to
// the variant's bool instead.
std::string Name(ConfigValue kind) {
    return ConfigValueName(kind);
}

}  // namespace

const char* ConfigValueName(ConfigValue kind) {
    // at() throws std::out_of_range for a number outside the table.
    return kNames.at(static_cast<size_t>(kind));
}

// The match is exact, so "range" gives none where "Range" gives ConfigValue::Range.
std::optional<ConfigValue> ConfigValueFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<ConfigValue>(i);
    return std::nullopt;
}

std::unique_ptr<Param> Param::Create(ConfigValue kind) {
    switch (kind) {
        case ConfigValue::Bool:
            return std::make_unique<BoolParam>();
        case ConfigValue::Range:
            return std::make_unique<RangeParam>();
        case ConfigValue::Vector3:
            return std::make_unique<Vector3Param>();
        case ConfigValue::Vector2:
            return std::make_unique<Vector2Param>();
        case ConfigValue::String:
            return std::make_unique<StringParam>();
        case ConfigValue::Selection:
            return std::make_unique<SelectionParam>();
    }
    // Reached only when kind holds a number outside the enum; callers then get null.
    return nullptr;
}

// --- Bool ---

ValueArray BoolParam::Serialize() const {
    return {Name(Type()), value};
}

bool BoolParam::Deserialize(const ValueArray& a) {
    // Flags are read strictly: a numeric 1 is refused, unlike the loose reading of numbers.
    if (a.size() < 2 || !std::holds_alternative<bool>(a[1])) return false;
    value = std::get<bool>(a[1]);
    return true;
}

// A flag has no halfway state, so it already equals the target at t = 0.
void BoolParam::Interpolate(const Param&, const Param& to, float) {
    value = ParamAs<BoolParam>(to).value;
}

void BoolParam::Set(const Param& other) {
    value = ParamAs<BoolParam>(other).value;
}

// --- Range ---

ValueArray RangeParam::Serialize() const {
    // The value comes before its bounds: 60 within 20 to 100 is written as "Range", 60, 20, 100.
    // Deserialize depends on the same order.
    return {Name(Type()), value, min, max};
}

bool RangeParam::Deserialize(const ValueArray& a) {
    float f[3];
    if (!ToFloats(a, f, 3)) return false;
    value = f[0];
    min = f[1];
    max = f[2];
    return true;
}

// The bounds blend along with the value. Each field is read before it is overwritten and no later
// line needs it, so this object may itself be from or to.
void RangeParam::Interpolate(const Param& from, const Param& to, float t) {
    const auto& a = ParamAs<RangeParam>(from);
    const auto& b = ParamAs<RangeParam>(to);
    value = Interpolation::LerpS2(a.value, b.value, t);
    min = Interpolation::LerpS2(a.min, b.min, t);
    max = Interpolation::LerpS2(a.max, b.max, t);
}

void RangeParam::Set(const Param& other) {
    const auto& o = ParamAs<RangeParam>(other);
    value = o.value;
    min = o.min;
    max = o.max;
}

// --- Vector3 ---

ValueArray Vector3Param::Serialize() const {
    return {Name(Type()), value.x, value.y, value.z};
}

bool Vector3Param::Deserialize(const ValueArray& a) {
    float f[3];
    if (!ToFloats(a, f, 3)) return false;
    value = {f[0], f[1], f[2]};
    return true;
}

void Vector3Param::Interpolate(const Param& from, const Param& to, float t) {
    value = Interpolation::LerpS2(ParamAs<Vector3Param>(from).value,
                                  ParamAs<Vector3Param>(to).value, t);
}

void Vector3Param::Set(const Param& other) {
    value = ParamAs<Vector3Param>(other).value;
}

// --- Vector2 ---

ValueArray Vector2Param::Serialize() const {
    return {Name(Type()), value.x, value.y};
}

bool Vector2Param::Deserialize(const ValueArray& a) {
    float f[2];
    if (!ToFloats(a, f, 2)) return false;
    value = {f[0], f[1]};
    return true;
}

void Vector2Param::Interpolate(const Param& from, const Param& to, float t) {
    value = Interpolation::LerpS2(ParamAs<Vector2Param>(from).value,
                                  ParamAs<Vector2Param>(to).value, t);
}

void Vector2Param::Set(const Param& other) {
    value = ParamAs<Vector2Param>(other).value;
}

// --- String ---

ValueArray StringParam::Serialize() const {
    return {Name(Type()), value};
}

bool StringParam::Deserialize(const ValueArray& a) {
    // A missing text reads as the empty text.
    if (a.size() < 2 || std::holds_alternative<std::monostate>(a[1])) {
        value.clear();
        return true;
    }
    // Numbers and flags are not turned into text; they make the read fail.
    if (!std::holds_alternative<std::string>(a[1])) return false;
    value = std::get<std::string>(a[1]);
    return true;
}

void StringParam::Interpolate(const Param&, const Param& to, float) {
    value = ParamAs<StringParam>(to).value;
}

void StringParam::Set(const Param& other) {
    value = ParamAs<StringParam>(other).value;
}

// --- Selection ---

ValueArray SelectionParam::Serialize() const {
    // Option k lands at element k + 2, after the name and the index.
    ValueArray a{Name(Type()), index};
    for (const std::string& o : value) a.emplace_back(o);
    return a;
}

bool SelectionParam::Deserialize(const ValueArray& a) {
    int32_t i = 0;
    // Only the conversion is checked, not whether the index fits the options; Selected deals with
    // one that does not.
    if (a.size() < 2 || !ToInt(a[1], i)) return false;
    std::vector<std::string> options;
    // An array holding just the name and index is valid and leaves an empty option list.
    for (size_t k = 2; k < a.size(); ++k) {
        if (!std::holds_alternative<std::string>(a[k])) return false;
        options.push_back(std::get<std::string>(a[k]));
    }
    index = i;
    value = std::move(options);
    return true;
}

// Only the index is taken over, so it means the same choice only if both parameters list their
// options in the same order.
void SelectionParam::Interpolate(const Param&, const Param& to, float) {
    index = ParamAs<SelectionParam>(to).index;
}

void SelectionParam::Set(const Param& other) {
    index = ParamAs<SelectionParam>(other).index;
}

int32_t SelectionParam::Find(std::string_view text) const {
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i] == text) return static_cast<int32_t>(i);
    return -1;
}

std::optional<std::string> SelectionParam::Selected() const {
    // With three options, indices 0 to 2 give a text, while 3 or -1 gives none.
    if (index < 0 || static_cast<size_t>(index) >= value.size()) return std::nullopt;
    return value[static_cast<size_t>(index)];
}

}  // namespace Game::Character::Configs
