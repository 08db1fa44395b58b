/*
 * Holds one description per type tag and answers questions about a type by walking its base chain.
 * Built-in and composed types are created on first request, registered through Add and kept until
 * the program ends, so callers may hold plain pointers. Because a tag maps to one description,
 * types can be compared by address, as IsA does.
 */
#include "core/TypeInfo.h"

#include <map>

namespace core {

bool TypeInfo::IsTextKeyMap() const {
    return kind == TypeKind::Map && key && key->kind == TypeKind::String;
}

// A type counts as its own descendant, and a null `other` gives false because the loop ends before
// comparing with null.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// The pointers refer into the ownFields vectors, so they hold only while those vectors stay
// unchanged.
std::vector<const TypeInfo::Field*> TypeInfo::AllFields() const {
    std::vector<const Field*> out;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const Field& f : t->ownFields) out.push_back(&f);
    return out;
}

// The search starts at the most derived type, so a member there hides a base member of the same
// name.
const TypeInfo::Field* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const Field& f : t->ownFields)
            if (f.name == name) return &f;
    return nullptr;
}

// When two names share a number, the first in the list is returned.
const std::string* TypeInfo::EnumName(int64_t number) const {
    for (const auto& [name, value] : enumValues)
        if (value == number) return &name;
    return nullptr;
}

std::optional<int64_t> TypeInfo::EnumNumber(std::string_view name) const {
    for (const auto& [n, value] : enumValues)
        if (n == name) return value;
    return std::nullopt;
}

namespace {

// A function-local static is built on first use, so types can be registered during the static
// initialisation of other files. The transparent comparator lets Find look up a string_view
// without building a string.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}

// This goes straight to Add, because Find would re-enter the initialisation of its own static,
// which may be what is calling here.
const TypeInfo* Builtin(const char* tag, TypeKind kind) {
    auto t = std::make_unique<TypeInfo>();
    t->tag = tag;
    t->kind = kind;
    return TypeRegistry::Add(std::move(t));
}

std::string GenericArgument(const TypeInfo* t) {
    return "[" + t->tag + ", " + std::string(TypeRegistry::kLibraryIdentity) + "]";
}

}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view tag) {
    // The built-in kinds exist before any text is read.
    static const bool builtins = Boolean() && Int32() && Int64() && Single() && Double() && String();
    (void)builtins;
    auto it = Types().find(tag);
    return it == Types().end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    auto& types = Types();
    auto it = types.find(type->tag);
    // The passed description is dropped, so callers must go on with the returned pointer.
    if (it != types.end()) return it->second.get();
    std::string tag = type->tag;
    return types.emplace(std::move(tag), std::move(type)).first->second.get();
}

const TypeInfo* TypeRegistry::Boolean() {
    static const TypeInfo* t = Builtin("System.Boolean", TypeKind::Boolean);
    return t;
}
const TypeInfo* TypeRegistry::Int32() {
    static const TypeInfo* t = Builtin("System.Int32", TypeKind::Int32);
    return t;
}
const TypeInfo* TypeRegistry::Int64() {
    static const TypeInfo* t = Builtin("System.Int64", TypeKind::Int64);
    return t;
}
const TypeInfo* TypeRegistry::Single() {
    static const TypeInfo* t = Builtin("System.Single", TypeKind::Single);
    return t;
}
const TypeInfo* TypeRegistry::Double() {
    static const TypeInfo* t = Builtin("System.Double", TypeKind::Double);
    return t;
}
const TypeInfo* TypeRegistry::String() {
    static const TypeInfo* t = Builtin("System.String", TypeKind::String);
    return t;
}

// `element` must not be null. With X as the library identity, a list of Int32 gets a tag ending in
// [[System.Int32, X]]: the outer brackets belong to the list, the inner ones to the argument.
const TypeInfo* TypeRegistry::ListOf(const TypeInfo* element) {
    std::string tag = "System.Collections.Generic.List`1[" + GenericArgument(element) + "]";
    if (const TypeInfo* t = Find(tag)) return t;
    auto t = std::make_unique<TypeInfo>();
    t->tag = std::move(tag);
    t->kind = TypeKind::List;
    t->element = element;
    return Add(std::move(t));
}

const TypeInfo* TypeRegistry::ArrayOf(const TypeInfo* element) {
    std::string tag = element->tag + "[]";
    if (const TypeInfo* t = Find(tag)) return t;
    auto t = std::make_unique<TypeInfo>();
    t->tag = std::move(tag);
    t->kind = TypeKind::Array;
    t->element = element;
    return Add(std::move(t));
}

const TypeInfo* TypeRegistry::MapOf(const TypeInfo* key, const TypeInfo* value) {
    std::string tag = "System.Collections.Generic.Dictionary`2[" + GenericArgument(key) + "," +
                      GenericArgument(value) + "]";
    if (const TypeInfo* t = Find(tag)) return t;
    auto t = std::make_unique<TypeInfo>();
    t->tag = std::move(tag);
    t->kind = TypeKind::Map;
    t->key = key;
    t->element = value;
    return Add(std::move(t));
}

}  // namespace core
