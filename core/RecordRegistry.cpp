/*
 * Keeps two lookups over one set of records: the map by C++ type owns the entries, and the map by
 * tag points into it. Add fills both, and either Find returns null for an unknown key.
 */
#include "core/RecordRegistry.h"

#include <unordered_map>

namespace core {

namespace {

std::unordered_map<std::type_index, RecordEntry>& RecordsByType() {
    static std::unordered_map<std::type_index, RecordEntry> records;
    return records;
}

std::unordered_map<const TypeInfo*, const RecordEntry*>& RecordsByTag() {
    static std::unordered_map<const TypeInfo*, const RecordEntry*> records;
    return records;
}

}  // namespace

void RecordRegistry::Add(std::type_index cpp, RecordEntry entry) {
    // The first registration of a type wins; a repeat changes neither map.
    auto [it, added] = RecordsByType().emplace(cpp, std::move(entry));
    // Pointers to unordered_map elements survive rehashing, so this one stays valid as records are
    // added.
    if (added) RecordsByTag().emplace(it->second.type, &it->second);
}

const RecordEntry* RecordRegistry::Find(std::type_index cpp) {
    auto it = RecordsByType().find(cpp);
    return it == RecordsByType().end() ? nullptr : &it->second;
}

const RecordEntry* RecordRegistry::Find(const TypeInfo* type) {
    auto it = RecordsByTag().find(type);
    return it == RecordsByTag().end() ? nullptr : it->second;
}

}  // namespace core
