/*
 * Converts a read value to a requested scalar type by switching on its kind, after turning null
 * away. Integers are checked against the caller's bounds, and text meant for them is parsed as a
 * whole number first and as a floating-point number second. ConvertToSingle narrows the result of
 * ConvertToDouble, and ConvertToEnum falls back on ConvertToInteger for whatever is not a known
 * name.
 */
#include "core/ValueConversion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace core {

namespace {

// from_chars takes a minus sign but no plus, so a leading plus is skipped. The whole text must be
// consumed: "12a" and " 12" fail. `out` may be written even on failure, as with the 12 of "12a".
bool ParseWhole(const std::string& s, int64_t& out) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

// Same rules as ParseWhole, but exponents such as "1e3" are accepted, and so are "inf" and "nan".
bool ParseNumber(const std::string& s, double& out) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

// `b` must be lower case, since only the characters of `a` are lowered. Texts of different length
// are unequal.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

}  // namespace

bool ConvertToBool(const Value& v, bool& out) {
    if (v.IsNull()) return false;
    switch (v.Kind()) {
        case TypeKind::Boolean:
            out = v.AsBool();
            return true;
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Enum:
            out = v.AsInteger() != 0;
            return true;
        case TypeKind::Single:
        case TypeKind::Double:
            out = v.AsNumber() != 0;
            return true;
        case TypeKind::String:
            if (EqualsIgnoringCase(v.AsString(), "true"))
                out = true;
            else if (EqualsIgnoringCase(v.AsString(), "false"))
                out = false;
            else
                return false;
            return true;
        default:
            return false;
    }
}

bool ConvertToInteger(const Value& v, int64_t min, int64_t max, int64_t& out) {
    if (v.IsNull()) return false;
    int64_t whole = 0;
    double d = 0;
    switch (v.Kind()) {
        case TypeKind::Boolean:
            whole = v.AsBool() ? 1 : 0;
            break;
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Enum:
            whole = v.AsInteger();
            break;
        case TypeKind::Single:
        case TypeKind::Double:
            d = std::nearbyint(v.AsNumber());  // the default rounding mode: nearest, ties to even
            // The test is negated so that NaN, for which both comparisons are false, is rejected
            // too.
            if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max))) return false;
            // The bounds of 64-bit values are not exact doubles.
            if (d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return false;
            // The int64 maximum becomes 2^63 as a double, so a value of 2^63 passes the first
            // test, and the second is what keeps this cast defined.
            whole = static_cast<int64_t>(d);
            break;
        case TypeKind::String:
            // Trying the whole number first keeps digits that a double would lose, as in
            // 9007199254740993. A text such as "2.5" goes on as a double and rounds to 2.
            if (ParseWhole(v.AsString(), whole)) break;
            if (!ParseNumber(v.AsString(), d)) return false;
            return ConvertToInteger(Value::Double(d), min, max, out);
        default:
            return false;
    }
    if (whole < min || whole > max) return false;
    out = whole;
    return true;
}

bool ConvertToDouble(const Value& v, double& out) {
    if (v.IsNull()) return false;
    switch (v.Kind()) {
        case TypeKind::Boolean:
            out = v.AsBool() ? 1 : 0;
            return true;
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Enum:
            out = static_cast<double>(v.AsInteger());
            return true;
        case TypeKind::Single:
        case TypeKind::Double:
            out = v.AsNumber();
            return true;
        case TypeKind::String:
            return ParseNumber(v.AsString(), out);
        default:
            return false;
    }
}

bool ConvertToSingle(const Value& v, float& out) {
    double d = 0;
    if (!ConvertToDouble(v, d)) return false;
    // A finite value such as 1e39 is refused, while infinity and NaN pass through.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Floating-point values are not turned into text and give false.
bool ConvertToText(const Value& v, std::string& out) {
    if (v.IsNull()) return false;
    switch (v.Kind()) {
        case TypeKind::String:
            out = v.AsString();
            return true;
        case TypeKind::Boolean:
            out = v.AsBool() ? "True" : "False";
            return true;
        case TypeKind::Int32:
        case TypeKind::Int64:
            out = std::to_string(v.AsInteger());
            return true;
        case TypeKind::Enum:
            if (const std::string* name = v.Type()->EnumName(v.AsInteger()))
                out = *name;
            else
                out = std::to_string(v.AsInteger());
            return true;
        default:
            return false;
    }
}

bool ConvertToEnum(const Value& v, const TypeInfo* type, int64_t& out) {
    if (v.IsNull()) return false;
    // Names are matched exactly and before numbers. A text like "3" that is no name converts as a
    // number, whether or not `type` has a name for 3.
    if (v.Kind() == TypeKind::String) {
        if (auto n = type->EnumNumber(v.AsString())) {
            out = *n;
            return true;
        }
    }
    return ConvertToInteger(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), out);
}

}  // namespace core
