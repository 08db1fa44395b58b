#pragma once
// Descriptions of the types that tagged texts may name. The registry is closed: a tag read from a
// text only ever selects a type that the game itself described here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

enum class TypeKind { Boolean, Int32, Int64, Single, Double, String, Enum, Record, List, Array, Map };

struct TypeInfo {
    struct Field {
        std::string name;
        const TypeInfo* type = nullptr;  // none: the member holds any value and is always tagged
    };

    std::string tag;
    TypeKind kind = TypeKind::Record;
    std::vector<std::pair<std::string, int64_t>> enumValues;
    std::vector<Field> ownFields;
    const TypeInfo* base = nullptr;     // records
    const TypeInfo* element = nullptr;  // lists and arrays; the value type of maps
    const TypeInfo* key = nullptr;      // maps

    bool IsScalar() const { return kind <= TypeKind::Enum; }
    // Records, lists, arrays and maps: objects with an identity that may be shared.
    bool IsObject() const { return !IsScalar(); }
    bool IsTextKeyMap() const;
    // Whether this type is `other` or derives from it.
    bool IsA(const TypeInfo* other) const;
    // Own members first, then the base's.
    std::vector<const Field*> AllFields() const;
    const Field* FindField(std::string_view name) const;
    const std::string* EnumName(int64_t number) const;
    std::optional<int64_t> EnumNumber(std::string_view name) const;
};

class TypeRegistry {
public:
    // The library identity written inside generic tags, the same for writer and reader.
    static constexpr std::string_view kLibraryIdentity = "HeroCity";

    // The type with this tag, or none.
    static const TypeInfo* Find(std::string_view tag);
    // Adds a description; a tag described before keeps its first description.
    static const TypeInfo* Add(std::unique_ptr<TypeInfo> type);

    static const TypeInfo* Boolean();
    static const TypeInfo* Int32();
    static const TypeInfo* Int64();
    static const TypeInfo* Single();
    static const TypeInfo* Double();
    static const TypeInfo* String();
    static const TypeInfo* ListOf(const TypeInfo* element);
    static const TypeInfo* ArrayOf(const TypeInfo* element);
    static const TypeInfo* MapOf(const TypeInfo* key, const TypeInfo* value);
};

}  // namespace core
