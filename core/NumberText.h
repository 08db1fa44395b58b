#pragma once
// Number spelling of tagged texts: doubles with up to 15 significant digits (".0" added to whole
// numbers, exponents as "1E-05"), singles first rounded to 7 significant digits.
#include <string>

namespace core {

std::string DoubleText(double value);
std::string SingleText(float value);

}  // namespace core
