#include "core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

std::string Printed(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return buf;
}

}  // namespace

std::string DoubleText(double value) {
    // JSON has no spelling for these; they are written as texts and read back as numbers.
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    std::string text = Printed(value, 15);
    bool plain = true;
    for (char& c : text) {
        if (c == 'e') c = 'E';
        if (c == '.' || c == 'E') plain = false;
    }
    if (plain) text += ".0";
    return text;
}

std::string SingleText(float value) {
    if (!std::isfinite(value)) return DoubleText(value);
    return DoubleText(std::strtod(Printed(value, 7).c_str(), nullptr));
}

}  // namespace core
