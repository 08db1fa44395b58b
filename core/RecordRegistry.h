#pragma once
// Every described record, by its C++ type and by its tag, so that a record held by pointer to its
// base is written and read as the type it really is.
#include "core/TaggedValue.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace core {

struct RecordEntry {
    const TypeInfo* type = nullptr;
    std::function<Value(const void* self, ObjectGraph&)> write;  // self points at the record's own type
    std::function<std::shared_ptr<void>(const Value&)> read;     // a new record, filled from the value
    void* (*toBase)(void*) = nullptr;                            // own type to its base
};

class RecordRegistry {
public:
    static void Add(std::type_index cpp, RecordEntry entry);
    static const RecordEntry* Find(std::type_index cpp);
    static const RecordEntry* Find(const TypeInfo* type);
};

}  // namespace core
