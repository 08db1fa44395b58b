#pragma once
// The quest keys of the profile store; the value names are the keys.
#include "core/EnumNames.h"

#include <array>

namespace Game::GlobalComponent::Qwest {

enum class QwestProfileList {
    QwestStatus = 0,
    QwestArrow = 1,
};

}  // namespace Game::GlobalComponent::Qwest

template <>
struct EnumTable<Game::GlobalComponent::Qwest::QwestProfileList> {
    using Q = Game::GlobalComponent::Qwest::QwestProfileList;
    static constexpr std::array<EnumEntry<Q>, 2> kEntries = {
        {{Q::QwestStatus, "QwestStatus"}, {Q::QwestArrow, "QwestArrow"}}};
};
