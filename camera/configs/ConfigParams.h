#pragma once
// The six kinds of camera table parameter. A parameter is only ever combined with one of its own
// kind; Interpolate and Set with another kind throw std::bad_cast (an error of the caller).
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

namespace Game::Character::Configs {

// The kind of a parameter; its name is written first in the parameter's value array.
enum class ConfigValue { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

const char* ConfigValueName(ConfigValue kind);
std::optional<ConfigValue> ConfigValueFromName(std::string_view name);

// One loosely typed element of a value array: none, flag, selection index, number or text.
using Element = std::variant<std::monostate, bool, int32_t, float, std::string>;
using ValueArray = std::vector<Element>;

class Param {
public:
    virtual ~Param() = default;
    virtual ConfigValue Type() const = 0;
    // The value array of the text: the kind's name, then the fields.
    virtual ValueArray Serialize() const = 0;
    // Reads the fields from a value array (element 0 is the kind's name). False when the array is
    // too short or an element does not convert; the parameter then keeps what it held.
    virtual bool Deserialize(const ValueArray& array) = 0;
    // This parameter from two of its kind and a blend factor t in 0..1.
    virtual void Interpolate(const Param& from, const Param& to, float t) = 0;
    virtual void Set(const Param& other) = 0;
    virtual std::unique_ptr<Param> Clone() const = 0;

    static std::unique_ptr<Param> Create(ConfigValue kind);
};

// `p` as its kind: the kinds are final, so the type's identity is all dynamic_cast would check
// (and cheaper to read each frame); std::bad_cast for another kind.
template <typename P>
const P& ParamAs(const Param& p) {
    if (typeid(p) != typeid(P)) throw std::bad_cast();
    return static_cast<const P&>(p);
}
template <typename P>
P& ParamAs(Param& p) {
    return const_cast<P&>(ParamAs<P>(static_cast<const Param&>(p)));
}

struct BoolParam final : Param {
    bool value = false;

    BoolParam() = default;
    explicit BoolParam(bool v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Bool; }
    ValueArray Serialize() const override;
    bool Deserialize(const ValueArray& array) override;
    void Interpolate(const Param& from, const Param& to, float t) override;
    void Set(const Param& other) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<BoolParam>(*this); }
};

// A number with the bounds of its tuning slider; nothing clamps value to them.
struct RangeParam final : Param {
    float value = 0, min = 0, max = 0;

    RangeParam() = default;
    RangeParam(float v, float lo, float hi) : value(v), min(lo), max(hi) {}
    ConfigValue Type() const override { return ConfigValue::Range; }
    ValueArray Serialize() const override;
    bool Deserialize(const ValueArray& array) override;
    void Interpolate(const Param& from, const Param& to, float t) override;
    void Set(const Param& other) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<RangeParam>(*this); }
};

struct Vector3Param final : Param {
    engine::Vec3 value{0.f};

    Vector3Param() = default;
    explicit Vector3Param(const engine::Vec3& v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Vector3; }
    ValueArray Serialize() const override;
    bool Deserialize(const ValueArray& array) override;
    void Interpolate(const Param& from, const Param& to, float t) override;
    void Set(const Param& other) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector3Param>(*this); }
};

struct Vector2Param final : Param {
    engine::Vec2 value{0.f};

    Vector2Param() = default;
    explicit Vector2Param(const engine::Vec2& v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Vector2; }
    ValueArray Serialize() const override;
    bool Deserialize(const ValueArray& array) override;
    void Interpolate(const Param& from, const Param& to, float t) override;
    void Set(const Param& other) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector2Param>(*this); }
};

struct StringParam final : Param {
    std::string value;

    StringParam() = default;
    explicit StringParam(std::string v) : value(std::move(v)) {}
    ConfigValue Type() const override { return ConfigValue::String; }
    ValueArray Serialize() const override;
    bool Deserialize(const ValueArray& array) override;
    void Interpolate(const Param& from, const Param& to, float t) override;
    void Set(const Param& other) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<StringParam>(*this); }
};

// One of a list of option texts; Set copies the index only, the options stay.
struct SelectionParam final : Param {
    int32_t index = 0;
    std::vector<std::string> value;

    SelectionParam() = default;
    SelectionParam(int32_t i, std::vector<std::string> options) : index(i), value(std::move(options)) {}
    ConfigValue Type() const override { return ConfigValue::Selection; }
    ValueArray Serialize() const override;
    bool Deserialize(const ValueArray& array) override;
    void Interpolate(const Param& from, const Param& to, float t) override;
    void Set(const Param& other) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<SelectionParam>(*this); }

    // Position of the first option equal to the text, or -1.
    int32_t Find(std::string_view text) const;
    // The option at index; none when index is outside the list.
    std::optional<std::string> Selected() const;
};

}  // namespace Game::Character::Configs
