#pragma once
// Value <-> name tables for enumerations whose value names are storage keys. An enumeration
// opts in by specialising EnumTable with its entries in declaration order.
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialise with `static constexpr std::array<EnumEntry<E>, N> kEntries`.
template <typename E>
struct EnumTable;

template <typename E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return EnumTable<E>::kEntries;
}

// The value's name; empty for a value outside the enumeration.
template <typename E>
constexpr std::string_view EnumName(E value) {
    for (const auto& e : EnumEntries<E>())
        if (e.value == value) return e.name;
    return {};
}

// The value of that name (exact spelling); none for an unknown name.
template <typename E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& e : EnumEntries<E>())
        if (e.name == name) return e.value;
    return std::nullopt;
}
