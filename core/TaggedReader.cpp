/*
 * Builds a value graph from a JSON tree with a stack of tasks instead of recursion, so deep
 * nesting costs heap and not call stack. Each task pairs a JSON node with the type expected there
 * and the slot to fill; reading an object or list creates its graph node and pushes tasks for its
 * children. References are set aside and filled in after the last task, when all ids are known. A
 * slot whose input is refused is left null and the reading goes on.
 */
#include "core/TaggedReader.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace core {

namespace {

using engine::json::Json;

// Good for one run: Run moves the graph out, and the id table points into it.
class Reader {
public:
    ObjectGraph Run(const Json& tree, const TypeInfo* declared) {
        tasks_.push_back({&tree, declared, &graph_.root});
        while (!tasks_.empty()) {
            // Copied and popped before the call, because Read pushes new tasks onto the same
            // vector and may reallocate it.
            Task t = tasks_.back();
            tasks_.pop_back();
            Read(*t.json, t.declared, t.slot);
        }
        // Runs last because a reference may stand before its object or inside it. The slots are
        // still valid: nodes are allocated one by one and their child vectors do not grow after
        // tasks or fixups point into them.
        for (const Fixup& f : fixups_) {
            auto it = ids_.find(f.id);
            if (it == ids_.end()) {
                // Here and on a type mismatch the slot keeps its default null. A fixup without a
                // declared type accepts any object.
                engine::Log::Error("Tagged text: no object with \"$id\" {} for a \"$ref\"", f.id);
            } else if (f.declared && !it->second->type->IsA(f.declared)) {
                engine::Log::Error("Tagged text: \"$ref\" {} is a {} where a {} is expected", f.id,
                                   it->second->type->tag, f.declared->tag);
            } else {
                *f.slot = Value::Object(it->second);
            }
        }
        return std::move(graph_);
    }

private:
    struct Task {
        const Json* json;
        const TypeInfo* declared;
        Value* slot;
    };
    struct Fixup {
        Value* slot;
        std::string id;
        const TypeInfo* declared;
    };

    // Integers and texts share one id space: 5 and "5" both give the id 5.
    static bool IdText(const Json& j, std::string& out) {
        if (j.is_string()) {
            out = j.get_ref<const std::string&>();
            return true;
        }
        if (j.is_number_integer()) {
            out = j.dump();
            return true;
        }
        return false;
    }

    // "$ref" and "$content" need no entry here, since ReadObject returns on them before it looks
    // at members. In a map with text keys, entries with these two names are skipped as well.
    static bool IsMarker(const std::string& key) { return key == "$type" || key == "$id"; }

    // Slots start as null, so returning without a write is how both a JSON null and a refused
    // value are read.
    void Read(const Json& j, const TypeInfo* declared, Value* slot) {
        if (j.is_null()) return;
        if (j.is_object()) return ReadObject(j, declared, slot);
        if (j.is_array()) {
            if (!declared) {
                engine::Log::Error("Tagged text: an untagged list where any value may stand");
                return;
            }
            // A bare list has no place for an id; only one wrapped in "$content" can be the target
            // of a reference.
            return ReadList(j, declared, slot, {});
        }
        *slot = ReadScalar(j, declared);
    }

    void ReadObject(const Json& j, const TypeInfo* declared, Value* slot) {
        // A reference wins over whatever else the object holds; its other members are not looked
        // at.
        if (auto ref = j.find("$ref"); ref != j.end()) {
            std::string id;
            if (IdText(*ref, id)) {
                fixups_.push_back({slot, std::move(id), declared});
            } else {
                engine::Log::Error("Tagged text: a \"$ref\" that is not an id");
            }
            return;
        }
        const TypeInfo* type = declared;
        if (auto tag = j.find("$type"); tag != j.end()) {
            if (!tag->is_string()) {
                engine::Log::Error("Tagged text: a \"$type\" that is not a text");
                return;
            }
            const TypeInfo* named = TypeRegistry::Find(tag->get_ref<const std::string&>());
            if (!named) {
                engine::Log::Error("Tagged text: unknown type tag \"{}\"",
                                   tag->get_ref<const std::string&>());
                return;
            }
            // The tag may only narrow the declared type. It is checked before a node is made, so a
            // refused object registers no id and its children are not read.
            if (declared && !named->IsA(declared)) {
                engine::Log::Error("Tagged text: a {} where a {} is expected", named->tag, declared->tag);
                return;
            }
            type = named;
        }
        if (!type) {
            engine::Log::Error("Tagged text: an untagged object where any value may stand");
            return;
        }
        // A malformed id is logged but the object is still read; only references to it will fail.
        std::string id;
        if (auto idJson = j.find("$id"); idJson != j.end() && !IdText(*idJson, id))
            engine::Log::Error("Tagged text: a \"$id\" that is not an id");

        if (auto content = j.find("$content"); content != j.end()) {
            // A wrapped scalar makes no node, so its id is not registered and cannot be referred
            // to.
            if (type->IsScalar()) {
                *slot = ReadScalar(*content, type);
            } else if (content->is_array()) {
                ReadList(*content, type, slot, id);
            } else {
                engine::Log::Error("Tagged text: the content of a {} is not a list", type->tag);
            }
            return;
        }
        // Past this point the JSON members are the data themselves, which fits only records and
        // maps with text keys.
        if (type->kind != TypeKind::Record && !type->IsTextKeyMap()) {
            engine::Log::Error("Tagged text: a {} without content", type->tag);
            return;
        }
        Node* node = NewObject(type, slot, id);
        bool record = type->kind == TypeKind::Record;
        // Sized first: the tasks keep pointers into the member list.
        size_t count = 0;
        // Must count by the same test as the loop below. With a single field "a", the members
        // "$id", "a" and "b" give 1; counting too few would let the list reallocate and leave
        // earlier tasks with dangling slots. Unknown record members are dropped without a log
        // line.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!IsMarker(it.key()) && (!record || type->FindField(it.key()))) ++count;
        node->members.reserve(count);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsMarker(it.key())) continue;
            const TypeInfo* memberType = type->element;
            if (record) {
                const TypeInfo::Field* field = type->FindField(it.key());
                if (!field) continue;
                memberType = field->type;
            }
            node->members.emplace_back(it.key(), Value());
            // The task points into the JSON tree, which therefore has to stay unchanged until Run
            // returns.
            tasks_.push_back({&it.value(), memberType, &node->members.back().second});
        }
    }

    void ReadList(const Json& j, const TypeInfo* type, Value* slot, const std::string& id) {
        if (type->kind == TypeKind::List || type->kind == TypeKind::Array) {
            Node* node = NewObject(type, slot, id);
            // Sized to the end first, because the tasks keep the addresses of the items.
            node->items.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i) tasks_.push_back({&j[i], type->element, &node->items[i]});
            return;
        }
        // A map with text keys is read from an object's members, so a list is refused for it, as
        // it is for records and scalars.
        if (type->kind != TypeKind::Map || type->IsTextKeyMap()) {
            engine::Log::Error("Tagged text: a list where a {} is expected", type->tag);
            return;
        }
        Node* node = NewObject(type, slot, id);
        // Only well-formed entries get a place. Of three entries with a broken middle one, count
        // is 2 and the third lands at index 1, since the index moves only on good entries.
        size_t count = 0;
        for (const Json& e : j)
            if (e.is_object() && e.contains("Key") && e.contains("Value")) ++count;
        node->entries.resize(count);
        size_t i = 0;
        for (const Json& e : j) {
            if (!(e.is_object() && e.contains("Key") && e.contains("Value"))) {
                engine::Log::Error("Tagged text: a map entry without \"Key\" and \"Value\"");
                continue;
            }
            tasks_.push_back({&e["Key"], type->key, &node->entries[i].first});
            tasks_.push_back({&e["Value"], type->element, &node->entries[i].second});
            ++i;
        }
    }

    // Fills the slot and registers the id before any child is read, so a child may refer back to
    // its own parent.
    Node* NewObject(const TypeInfo* type, Value* slot, const std::string& id) {
        Node* node = graph_.NewNode(type);
        *slot = Value::Object(node);
        // The object read first keeps the id. Tasks are taken from the back, so of two list items
        // with the same id the later one in the text wins.
        if (!id.empty() && !ids_.emplace(id, node).second)
            engine::Log::Error("Tagged text: \"$id\" {} given twice", id);
        return node;
    }

    static bool Integer(const Json& j, int64_t& out) {
        // Tested first, because an unsigned number also counts as an integer. 9223372036854775808,
        // one above the signed maximum, is refused here instead of turning negative.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            out = static_cast<int64_t>(u);
            return true;
        }
        if (j.is_number_integer()) {
            out = j.get<int64_t>();
            return true;
        }
        return false;
    }

    static bool Number(const Json& j, double& out) {
        if (j.is_number()) {
            out = j.get<double>();
            return true;
        }
        // JSON has no number form for these three values, so they are accepted as texts with
        // exactly this spelling.
        if (!j.is_string()) return false;
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN")
            out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<double>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<double>::infinity();
        else
            return false;
        return true;
    }

    // Out-of-range doubles become infinities rather than an undefined conversion.
    static float ToSingle(double d) {
        // 1e39 becomes infinity. NaN fails both comparisons and passes through the cast as NaN.
        if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
        if (d < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(d);
    }

    static Value ReadScalar(const Json& j, const TypeInfo* type) {
        int64_t i = 0;
        double d = 0;
        // With no type to follow, the JSON form decides: 7 becomes an Int64 and 7.5 a Double. An
        // integer too large for Int64 falls through to Double.
        if (!type) {
            if (j.is_boolean()) return Value::Bool(j.get<bool>());
            if (Integer(j, i)) return Value::Int64(i);
            if (j.is_number()) return Value::Double(j.get<double>());
            if (j.is_string()) return Value::String(j.get<std::string>());
        } else {
            switch (type->kind) {
                case TypeKind::Boolean:
                    if (j.is_boolean()) return Value::Bool(j.get<bool>());
                    break;
                case TypeKind::Int32:
                    // 2147483648 is refused and read as null, not wrapped to a negative number.
                    if (Integer(j, i) && i >= std::numeric_limits<int32_t>::min() &&
                        i <= std::numeric_limits<int32_t>::max())
                        return Value::Int32(static_cast<int32_t>(i));
                    break;
                case TypeKind::Int64:
                    if (Integer(j, i)) return Value::Int64(i);
                    break;
                case TypeKind::Single:
                    if (Number(j, d)) return Value::Single(ToSingle(d));
                    break;
                case TypeKind::Double:
                    if (Number(j, d)) return Value::Double(d);
                    break;
                case TypeKind::String:
                    if (j.is_string()) return Value::String(j.get<std::string>());
                    break;
                case TypeKind::Enum:
                    // A number is taken even if no name belongs to it; a text must be a known
                    // name.
                    if (Integer(j, i)) return Value::Enum(type, i);
                    if (j.is_string()) {
                        if (auto n = type->EnumNumber(j.get_ref<const std::string&>()))
                            return Value::Enum(type, *n);
                    }
                    break;
                // Reached when a plain value stands where a record, list or map is declared.
                default:
                    break;
            }
        }
        engine::Log::Error("Tagged text: unreadable {} value", type ? type->tag : "untyped");
        return Value();
    }

    ObjectGraph graph_;
    std::vector<Task> tasks_;
    std::vector<Fixup> fixups_;
    // Filled as nodes are made and read only by the fixups. The nodes belong to the graph.
    std::unordered_map<std::string, Node*> ids_;
};

}  // namespace

ObjectGraph ReadTagged(const Json& tree, const TypeInfo* declared) {
    return Reader().Run(tree, declared);
}

}  // namespace core
