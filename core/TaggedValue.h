#pragma once
// The value graph that tagged texts are written from and read into. Objects (records, lists,
// arrays, maps) live in their graph and are referred to by pointer, so shared objects and cycles
// need no ownership between them, and a graph of any depth is freed without recursion.
#include "core/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace core {

struct Node;

class Value {
public:
    Value() = default;  // null
    static Value Bool(bool v) { return Value(TypeRegistry::Boolean(), v); }
    static Value Int32(int32_t v) { return Value(TypeRegistry::Int32(), int64_t{v}); }
    static Value Int64(int64_t v) { return Value(TypeRegistry::Int64(), v); }
    static Value Single(float v) { return Value(TypeRegistry::Single(), double{v}); }
    static Value Double(double v) { return Value(TypeRegistry::Double(), v); }
    static Value String(std::string v) { return Value(TypeRegistry::String(), std::move(v)); }
    static Value Enum(const TypeInfo* type, int64_t number) { return Value(type, number); }
    static Value Object(Node* node);

    bool IsNull() const { return type_ == nullptr; }
    // The value's own type; none for null.
    const TypeInfo* Type() const { return type_; }
    TypeKind Kind() const { return type_->kind; }

    bool AsBool() const { return std::get<bool>(data_); }
    // Int32, Int64 and enumeration numbers.
    int64_t AsInteger() const { return std::get<int64_t>(data_); }
    // Single and Double; a Single holds its float value exactly.
    double AsNumber() const { return std::get<double>(data_); }
    const std::string& AsString() const { return std::get<std::string>(data_); }
    Node* AsNode() const { return std::get<Node*>(data_); }

private:
    template <typename D>
    Value(const TypeInfo* type, D data) : type_(type), data_(std::move(data)) {}

    const TypeInfo* type_ = nullptr;
    std::variant<std::monostate, bool, int64_t, double, std::string, Node*> data_;
};

struct Node {
    const TypeInfo* type = nullptr;
    // Records (member name) and maps with text keys (entry key), in their order.
    std::vector<std::pair<std::string, Value>> members;
    // Lists and arrays.
    std::vector<Value> items;
    // Maps with other keys.
    std::vector<std::pair<Value, Value>> entries;
};

inline Value Value::Object(Node* node) {
    return Value(node->type, node);
}

class ObjectGraph {
public:
    ObjectGraph() = default;
    ObjectGraph(ObjectGraph&&) = default;
    ObjectGraph& operator=(ObjectGraph&&) = default;

    Node* NewNode(const TypeInfo* type) {
        nodes_.push_back(std::make_unique<Node>());
        nodes_.back()->type = type;
        return nodes_.back().get();
    }
    size_t NodeCount() const { return nodes_.size(); }

    Value root;

private:
    std::vector<std::unique_ptr<Node>> nodes_;
};

}  // namespace core
