#pragma once
// The usual conversions between the scalar kinds of read values: whole numbers to floats, floats
// to whole numbers rounded to nearest (ties to even), flags as 1 or 0, texts parsed. False when
// the value does not convert (null, an object, a number out of range, a text that is no number).
#include "core/TaggedValue.h"

#include <cstdint>
#include <string>

namespace core {

bool ConvertToBool(const Value& v, bool& out);
bool ConvertToInteger(const Value& v, int64_t min, int64_t max, int64_t& out);
bool ConvertToDouble(const Value& v, double& out);
bool ConvertToSingle(const Value& v, float& out);
bool ConvertToText(const Value& v, std::string& out);
// Enumerations: an enumeration or a whole number reads as its number, a text as a name of
// `type` or as a number.
bool ConvertToEnum(const Value& v, const TypeInfo* type, int64_t& out);

}  // namespace core
