#pragma once
// A list data object: entries set up with the content, read by index. Base of the relation,
// stat-icon, upgrade and car lists.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

template <typename T>
class BaseListScriptable {
public:
    virtual ~BaseListScriptable() = default;

    // An index outside the list is an error.
    const T& Item(int index) const {
        if (!m_Details || index < 0 || index >= static_cast<int>(m_Details->size()))
            throw std::out_of_range("List index " + std::to_string(index) + " out of range");
        return (*m_Details)[static_cast<size_t>(index)];
    }
    int Count() const { return m_Details ? static_cast<int>(m_Details->size()) : 0; }
    // Nothing when the asset has no list.
    void Add(const T& entry) {
        if (m_Details) m_Details->push_back(entry);
    }
    void Clear() {
        if (m_Details) m_Details->clear();
    }

    std::optional<std::vector<T>> m_Details = std::vector<T>{};
};
