// Feeds arbitrary text to the tagged reader, untyped and as records with maps, lists and links,
// and writes whatever was read back out.
#include "FuzzCommon.h"
#include "core/Codec.h"
#include "core/TorvaleSerializier.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using core::OrderedMap;

namespace {

// Each field has a different shape: maps keyed by string and by integer, lists of strings and of
// doubles, a 64-bit integer and a flag.
struct Stored {
    OrderedMap<std::string, int32_t> Weapons;
    OrderedMap<int32_t, float> Sales;
    std::vector<std::string> Names;
    std::vector<double> Values;
    int64_t Count = 0;
    bool Done = false;
};

// The values have a gap and a negative number, so a value cannot be mistaken for a position in the
// list.
enum class Kind { A = 0, B = 1, C = -3 };

// Adds an enum and a list of shared records to the inherited fields, so one input can reach nested
// records and base fields together.
struct Derived : Stored {
    Kind Mode = Kind::A;
    std::vector<std::shared_ptr<Stored>> Children;
};

// A record that links to its own kind, as the road graphs do.
const core::TypeInfo* PointType() {
    static const core::TypeInfo* type = [] {
        auto t = std::make_unique<core::TypeInfo>();
        t->tag = "Fuzz.Point";
        // The address is taken before the move so that "next" can point to the type being built.
        // Moving the unique_ptr leaves the object where it is.
        const core::TypeInfo* self = t.get();
        t->ownFields = {{"name", core::TypeRegistry::String()}, {"next", self}, {"any", nullptr}};
        return core::TypeRegistry::Add(std::move(t));
    }();
    return type;
}

}  // namespace

template <>
struct core::Serial<Stored> {
    static void Describe(RecordDescription<Stored>& d) {
        d.Tag("Fuzz.Stored")
            .Field("Weapons", &Stored::Weapons)
            .Field("Sales", &Stored::Sales)
            .Field("Names", &Stored::Names)
            .Field("Values", &Stored::Values)
            .Field("Count", &Stored::Count)
            .Field("Done", &Stored::Done);
    }
};

template <>
struct core::Serial<Kind> {
    static void Describe(EnumDescription<Kind>& d) {
        d.Tag("Fuzz+Kind").Value("A", Kind::A).Value("B", Kind::B).Value("C", Kind::C);
    }
};

template <>
struct core::Serial<Derived> {
    static void Describe(RecordDescription<Derived>& d) {
        d.Tag("Fuzz.Derived")
            .Field("Mode", &Derived::Mode)
            .Field("Children", &Derived::Children)
            .Base<Stored>();
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, before the first text is read, so that the record, list and array
    // types are set up for every input.
    static const bool ready = [] {
        fuzz::QuietLog();
        core::TypeOf<Derived>();
        core::TypeRegistry::ListOf(PointType());
        core::TypeRegistry::ArrayOf(PointType());
        return true;
    }();
    (void)ready;
    // The fuzzer's bytes have no terminating zero, so the length travels with the view.
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // Text that does not parse is an ordinary outcome. Once it parses, what is written from it
    // must parse too, though the two graphs are not compared.
    if (auto graph = core::TorvaleSerializier::JSONDeserialize(text)) {
        std::string again = core::TorvaleSerializier::JSONSerialize(*graph);
        if (!core::TorvaleSerializier::JSONDeserialize(again)) __builtin_trap();  // our own output must parse
    }
    // The same text is read again against declared types, where its values may not match the
    // fields. Nothing is checked here beyond getting through the read and the write.
    if (auto stored = core::TorvaleSerializier::JSONDeserialize<Derived>(text))
        (void)core::TorvaleSerializier::JSONSerialize(*stored);
    (void)core::TorvaleSerializier::JSONDeserialize<OrderedMap<int32_t, int32_t>>(text);
    (void)core::TorvaleSerializier::JSONDeserialize<float>(text);
    return 0;
}
