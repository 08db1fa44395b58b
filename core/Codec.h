/*
 * Turns C++ values into graph nodes and back, with the codec chosen at compile time from the
 * value's type. ToValue and FromValue enter a codec, which calls the codecs of its members or
 * elements in turn, and new nodes come from the caller's ObjectGraph. A record's or enumeration's
 * description runs once, on first use, and adds its type to TypeRegistry. A record also adds
 * type-erased read and write functions to RecordRegistry, where the pointer codec looks up derived
 * types at run time.
 */
#pragma once
// Typed values to and from the value graph. Scalars, texts, lists (std::vector) and maps
// (OrderedMap, which keeps insertion order) are built in; a record or an enumeration takes part by
// specialising core::Serial with a Describe function:
//
//   template <> struct core::Serial<LevelStars> {
//       static void Describe(core::RecordDescription<LevelStars>& d) {
//           d.Tag("Game.LevelStars").Field("Stars", &LevelStars::Stars);
//       }
//   };
//   template <> struct core::Serial<Mode> {
//       static void Describe(core::EnumDescription<Mode>& d) { d.Tag("Game.Mode").Value("On", Mode::On); }
//   };
//
// A record lists its own members; Base<B>() adds its base's members after them.
#include "core/RecordRegistry.h"
#include "core/TaggedValue.h"
#include "core/ValueConversion.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <typeindex>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace core {

// Stored as a vector of pairs, so a lookup by key is a linear scan.
template <typename K, typename V>
using OrderedMap = nlohmann::ordered_map<K, V>;

// Left without a body, so a type with no specialisation fails both concepts below instead of
// getting a default description.
template <typename T>
struct Serial;

// The second parameter exists for enable_if: the record, pointer and enumeration codecs use it to
// apply only where their concept holds. A type that no specialisation matches does not compile.
template <typename T, typename = void>
struct Codec;

template <typename T>
const TypeInfo* TypeOf() {
    return Codec<T>::Type();
}
template <typename T>
Value ToValue(const T& value, ObjectGraph& graph) {
    return Codec<T>::To(value, graph);
}
// False when the value does not read as a T: null, another kind, or a record or map of another type.
template <typename T>
bool FromValue(const Value& value, T& out) {
    return Codec<T>::From(value, out);
}

// --- records ---

template <typename T>
class RecordDescription {
public:
    // One member reached from outside: get turns it into a value, and set reads it back, returning
    // false when the value does not fit.
    struct Access {
        std::string name;
        const TypeInfo* type;
        std::function<Value(const T&, ObjectGraph&)> get;
        std::function<bool(T&, const Value&)> set;
    };

    RecordDescription& Tag(std::string tag) {
        tag_ = std::move(tag);
        return *this;
    }
    // C is deduced as the class that declares the member, which for an inherited one is a base of
    // T, so the check accepts bases too. TypeOf<M> builds the member's type here, while T itself
    // is still being described.
    template <typename M, typename C>
    RecordDescription& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        own_.push_back({std::move(name), TypeOf<M>(),
                        [member](const T& t, ObjectGraph& g) { return Codec<M>::To(t.*member, g); },
                        [member](T& t, const Value& v) { return Codec<M>::From(v, t.*member); }});
        return *this;
    }
    template <typename B>
    RecordDescription& Base();

    const std::string& TagText() const { return tag_; }
    const std::vector<Access>& Own() const { return own_; }
    const TypeInfo* BaseType() const { return baseType_; }
    const std::vector<Access>& BaseFields() const { return base_; }
    // Returns a plain function pointer, which is null for a record that named no base.
    void* (*ToBase() const)(void*) { return toBase_; }

private:
    std::string tag_;
    std::vector<Access> own_;
    std::vector<Access> base_;
    const TypeInfo* baseType_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
};

template <typename T>
struct RecordCodec {
    using Access = typename RecordDescription<T>::Access;
    struct Info {
        const TypeInfo* type = nullptr;
        std::vector<Access> fields;  // own, then the base's
    };

    // The first call builds and registers the type. No field of T may lead back to T's own codec,
    // since that would enter this initialisation again while it is running; a pointer to T's base
    // is fine.
    static const Info& Get() {
        static const Info info = Build();
        return info;
    }

    static Info Build() {
        RecordDescription<T> d;
        Serial<T>::Describe(d);
        auto type = std::make_unique<TypeInfo>();
        type->tag = d.TagText();
        type->kind = TypeKind::Record;
        type->base = d.BaseType();
        Info info;
        for (const Access& a : d.Own()) {
            type->ownFields.push_back({a.name, a.type});
            info.fields.push_back(a);
        }
        // Inherited fields go only into the codec's list; the TypeInfo holds the own fields and a
        // link to its base type.
        for (const Access& a : d.BaseFields()) info.fields.push_back(a);
        info.type = TypeRegistry::Add(std::move(type));
        RecordEntry entry;
        entry.type = info.type;
        // The cast from void* shifts no address, so self must point to the start of a complete T.
        entry.write = [](const void* self, ObjectGraph& g) { return To(*static_cast<const T*>(self), g); };
        // The result of From is not passed on: a value of an unrelated type would give a
        // default-built record, so the caller picks the entry by the value's own type. The
        // shared_ptr<void> still destroys the record as a T.
        entry.read = [](const Value& v) {
            auto record = std::make_shared<T>();
            From(v, *record);
            return std::shared_ptr<void>(record);
        };
        entry.toBase = d.ToBase();
        RecordRegistry::Add(typeid(T), std::move(entry));
        return info;
    }

    static Value To(const T& value, ObjectGraph& graph);
    static bool From(const Value& value, T& out);
};

// Takes over B's finished field list, which already includes B's own bases. For C over B over A,
// B's list is B then A, so C ends up with C, B, A. Name one base at most: a second call would
// replace the type and the cast but keep the first base's fields.
template <typename T>
template <typename B>
RecordDescription<T>& RecordDescription<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    baseType_ = TypeOf<B>();
    // The step through T* lets the compiler shift the address when B does not sit at the start of
    // T.
    toBase_ = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
    for (const auto& a : RecordCodec<B>::Get().fields) {
        base_.push_back(
            {a.name, a.type,
             [get = a.get](const T& t, ObjectGraph& g) { return get(static_cast<const B&>(t), g); },
             [set = a.set](T& t, const Value& v) { return set(static_cast<B&>(t), v); }});
    }
    return *this;
}

// The parameter type of Describe is what tells a record from an enumeration.
template <typename T>
concept SerialRecord = requires(RecordDescription<T>& d) {
    Serial<T>::Describe(d);
};

// Writes one named member per field into a fresh node, own fields before inherited ones.
template <typename T>
Value RecordCodec<T>::To(const T& value, ObjectGraph& graph) {
    const auto& info = Get();
    Node* node = graph.NewNode(info.type);
    node->members.reserve(info.fields.size());
    for (const auto& f : info.fields) node->members.emplace_back(f.name, f.get(value, graph));
    return Value::Object(node);
}

// A value of a type derived from T is accepted as well; its extra members match no field and are
// skipped. On false, out has not been touched.
template <typename T>
bool RecordCodec<T>::From(const Value& value, T& out) {
    const auto& info = Get();
    if (value.IsNull() || !value.Type()->IsA(info.type)) return false;
    // Members the text lacks keep the values the type was built with; unreadable ones too.
    for (const auto& [name, member] : value.AsNode()->members) {
        // The first field of that name wins, so an own field hides an inherited one with the same
        // name.
        for (const auto& f : info.fields) {
            if (f.name != name) continue;
            f.set(out, member);
            break;
        }
    }
    return true;
}

template <typename T>
struct Codec<T, std::enable_if_t<SerialRecord<T>>> {
    static const TypeInfo* Type() { return RecordCodec<T>::Get().type; }
    static Value To(const T& value, ObjectGraph& graph) { return RecordCodec<T>::To(value, graph); }
    static bool From(const Value& value, T& out) { return RecordCodec<T>::From(value, out); }
};

// Records held by pointer are read one nesting level per call; a deep text, or a cycle of
// references, stops at the limit instead of exhausting the stack.
class PointerReadDepth {
public:
    // The constructor counts the current level before TooDeep is asked, so level 200 is still read
    // and level 201 is refused.
    static constexpr int kMax = 200;
    PointerReadDepth() { ++depth_; }
    ~PointerReadDepth() { --depth_; }
    // A copy would lower the count on destruction without ever having raised it.
    PointerReadDepth(const PointerReadDepth&) = delete;
    PointerReadDepth& operator=(const PointerReadDepth&) = delete;
    bool TooDeep() const { return depth_ > kMax; }

private:
    // Shared by the pointer codecs of all record types on a thread, so nesting through different
    // types adds up.
    static inline thread_local int depth_ = 0;
};

// A record held by pointer to its base: written as its own (derived) type, read as the type that
// the tag names, which must be described and derive from B. Each pointer is written in full.
template <typename B>
struct Codec<std::shared_ptr<B>, std::enable_if_t<SerialRecord<B>>> {
    // A pointer has no type of its own, so a list of pointers to B has the same element type as a
    // list of B.
    static const TypeInfo* Type() { return TypeOf<B>(); }
    static Value To(const std::shared_ptr<B>& p, ObjectGraph& graph) {
        if (!p) return Value();
        // typeid sees the derived type only when B is polymorphic. The cast to void* then gives
        // the start of the complete object, as the entry's write needs. A derived type without an
        // entry falls through to B's codec, which writes B's fields alone.
        if constexpr (std::is_polymorphic_v<B>) {
            if (const RecordEntry* e = RecordRegistry::Find(typeid(*p)))
                return e->write(dynamic_cast<const void*>(p.get()), graph);
        }
        return Codec<B>::To(*p, graph);
    }
    // Null is a valid reading here and gives an empty pointer with true, whereas the record codec
    // refuses it. Since out is reset first, each failure leaves it empty.
    static bool From(const Value& v, std::shared_ptr<B>& out) {
        out.reset();
        if (v.IsNull()) return true;
        PointerReadDepth depth;
        if (depth.TooDeep()) {
            engine::Log::Error("Tagged text: records nested deeper than {} (or in a cycle) are not read",
                               PointerReadDepth::kMax);
            return false;
        }
        const TypeInfo* base = Type();
        const RecordEntry* e = RecordRegistry::Find(v.Type());
        if (!e || !v.Type()->IsA(base)) return false;
        std::shared_ptr<void> made = e->read(v);
        void* self = made.get();
        // Climbs from the type that was read to B, applying one address shift per level: a C over
        // B over A read as A takes C's toBase, then B's. The IsA check above is what lets the loop
        // end at base.
        for (const TypeInfo* t = v.Type(); t != base; t = t->base)
            self = RecordRegistry::Find(t)->toBase(self);
        // This shares ownership with made while pointing at its B part, so the derived object is
        // destroyed correctly even if B has no virtual destructor.
        out = std::shared_ptr<B>(made, static_cast<B*>(self));
        return true;
    }
};

// --- enumerations ---

template <typename E>
class EnumDescription {
public:
    EnumDescription& Tag(std::string tag) {
        type_->tag = std::move(tag);
        return *this;
    }
    EnumDescription& Value(std::string name, E value) {
        type_->enumValues.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }
    // Gives the type away, so it must be the last call: Tag and Value write through the pointer
    // this empties.
    std::unique_ptr<TypeInfo> Take() { return std::move(type_); }

private:
    std::unique_ptr<TypeInfo> type_ = [] {
        auto t = std::make_unique<TypeInfo>();
        t->kind = TypeKind::Enum;
        return t;
    }();
};

template <typename E>
concept SerialEnum = std::is_enum_v<E> && requires(EnumDescription<E>& d) {
    Serial<E>::Describe(d);
};

template <typename E>
struct Codec<E, std::enable_if_t<SerialEnum<E>>> {
    // Registers the type on the first call and returns the same pointer afterwards.
    static const TypeInfo* Type() {
        static const TypeInfo* type = [] {
            EnumDescription<E> d;
            Serial<E>::Describe(d);
            return TypeRegistry::Add(d.Take());
        }();
        return type;
    }
    static core::Value To(E value, ObjectGraph&) {
        return core::Value::Enum(Type(), static_cast<int64_t>(value));
    }
    // Goes through a 64-bit temporary, so out changes only when the conversion succeeds.
    static bool From(const core::Value& value, E& out) {
        int64_t n = 0;
        if (!ConvertToEnum(value, Type(), n)) return false;
        out = static_cast<E>(n);
        return true;
    }
};

// --- scalars and texts ---

template <>
struct Codec<bool> {
    static const TypeInfo* Type() { return TypeRegistry::Boolean(); }
    static Value To(bool v, ObjectGraph&) { return Value::Bool(v); }
    static bool From(const Value& v, bool& out) { return ConvertToBool(v, out); }
};

template <>
struct Codec<int32_t> {
    static const TypeInfo* Type() { return TypeRegistry::Int32(); }
    static Value To(int32_t v, ObjectGraph&) { return Value::Int32(v); }
    // The narrowing cast relies on the int32 limits passed to the converter; on failure out keeps
    // its value.
    static bool From(const Value& v, int32_t& out) {
        int64_t n = 0;
        if (!ConvertToInteger(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n))
            return false;
        out = static_cast<int32_t>(n);
        return true;
    }
};

template <>
struct Codec<int64_t> {
    static const TypeInfo* Type() { return TypeRegistry::Int64(); }
    static Value To(int64_t v, ObjectGraph&) { return Value::Int64(v); }
    // The full 64-bit range needs no narrowing, so the converter writes straight into out.
    static bool From(const Value& v, int64_t& out) {
        return ConvertToInteger(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                                out);
    }
};

template <>
struct Codec<float> {
    static const TypeInfo* Type() { return TypeRegistry::Single(); }
    static Value To(float v, ObjectGraph&) { return Value::Single(v); }
    static bool From(const Value& v, float& out) { return ConvertToSingle(v, out); }
};

template <>
struct Codec<double> {
    static const TypeInfo* Type() { return TypeRegistry::Double(); }
    static Value To(double v, ObjectGraph&) { return Value::Double(v); }
    static bool From(const Value& v, double& out) { return ConvertToDouble(v, out); }
};

template <>
struct Codec<std::string> {
    static const TypeInfo* Type() { return TypeRegistry::String(); }
    static Value To(const std::string& v, ObjectGraph&) { return Value::String(v); }
    static bool From(const Value& v, std::string& out) { return ConvertToText(v, out); }
};

// --- lists and maps ---

template <typename E>
struct Codec<std::vector<E>> {
    static const TypeInfo* Type() { return TypeRegistry::ListOf(TypeOf<E>()); }
    static Value To(const std::vector<E>& v, ObjectGraph& graph) {
        Node* node = graph.NewNode(Type());
        node->items.reserve(v.size());
        for (const E& e : v) node->items.push_back(Codec<E>::To(e, graph));
        return Value::Object(node);
    }
    // An element that does not read is kept as a default, so size and positions match the text: an
    // int32 list of 1, an unreadable item and 3 gives 1, 0, 3.
    static bool From(const Value& v, std::vector<E>& out) {
        if (v.IsNull()) return false;
        const TypeInfo* t = v.Type();
        // Types are compared by address, which relies on the registry returning one pointer per
        // element type. Arrays are read too, though To writes a list. A mismatch returns before
        // out is cleared.
        if (t != Type() && t != TypeRegistry::ArrayOf(TypeOf<E>())) return false;
        out.clear();
        for (const Value& item : v.AsNode()->items) {
            E e{};
            Codec<E>::From(item, e);
            out.push_back(std::move(e));
        }
        return true;
    }
};

template <typename K, typename V>
struct Codec<OrderedMap<K, V>> {
    static const TypeInfo* Type() { return TypeRegistry::MapOf(TypeOf<K>(), TypeOf<V>()); }
    // Text keys become member names; keys of other types need a value of their own and go into
    // entries as pairs.
    static Value To(const OrderedMap<K, V>& map, ObjectGraph& graph) {
        Node* node = graph.NewNode(Type());
        for (const auto& [k, v] : map) {
            if constexpr (std::is_same_v<K, std::string>) {
                node->members.emplace_back(k, Codec<V>::To(v, graph));
            } else {
                node->entries.emplace_back(Codec<K>::To(k, graph), Codec<V>::To(v, graph));
            }
        }
        return Value::Object(node);
    }
    static bool From(const Value& v, OrderedMap<K, V>& out) {
        if (v.IsNull() || v.Type() != Type()) return false;
        out.clear();
        // An entry whose key does not read is dropped, while one with an unreadable value keeps
        // its key. A repeated key keeps its first place and takes the last value: a=1, b=2, a=3
        // gives a=3, b=2.
        auto put = [&](const Value& key, const Value& value) {
            K k{};
            V val{};
            if (!Codec<K>::From(key, k)) return;
            Codec<V>::From(value, val);
            out[k] = std::move(val);
        };
        // Both containers are read whatever K is, members first; a member name passes through K's
        // codec as a text.
        for (const auto& [name, value] : v.AsNode()->members) put(Value::String(name), value);
        for (const auto& [key, value] : v.AsNode()->entries) put(key, value);
        return true;
    }
};

}  // namespace core
