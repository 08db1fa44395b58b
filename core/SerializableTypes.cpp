#include "core/SerializableTypes.h"

#include "core/Codec.h"

#include <string>

namespace core {

void RegisterSerializableTypes() {
    // Maps stored whole: quest status (text to flag) and discounts (item id to percent).
    TypeOf<OrderedMap<std::string, bool>>();
    TypeOf<OrderedMap<int32_t, int32_t>>();
    TypeOf<std::vector<int32_t>>();
}

}  // namespace core
