/*
 * Writes a value graph as JSON text in two passes. The first counts how often each object occurs,
 * so that the second knows which ones need an id. The second keeps a stack of open objects: Emit
 * writes a scalar or reference whole but only opens an object, Run then adds one child at a time,
 * and Close appends the markers and the bracket. An object is written out where it is first met;
 * later occurrences become references, so cycles end.
 */
#include "core/TaggedWriter.h"

#include "core/NumberText.h"

#include <unordered_map>
#include <unordered_set>

namespace core {

void AppendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        // As a signed char, a byte from 0x80 up would be negative, pass the test for control
        // characters and index the hex digits out of range.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

namespace {

class Writer {
public:
    std::string Run(const Value& root, const TypeInfo* declared) {
        // Has to come first: whether a list needs a wrapper is decided at its opening bracket,
        // before its later occurrences are met.
        CountUses(root);
        Emit(root, declared);
        while (!stack_.empty()) {
            // Emit may push a frame, so the reference is not used after it.
            Frame& f = stack_.back();
            const Node* n = f.node;
            const TypeInfo* t = n->type;
            if (f.kind == Frame::Kind::Members && f.index < n->members.size()) {
                const auto& [name, v] = n->members[f.index];
                // The index moves on before Emit, because afterwards the frame may have been
                // relocated by a push.
                if (f.index++) out_ += ',';
                AppendQuoted(out_, name);
                out_ += ':';
                // Passes on the type a reader will expect here, so that Emit tags only what
                // differs from it.
                Emit(v, t->kind == TypeKind::Map ? t->element : FieldType(t, name));
                continue;
            }
            if (f.kind == Frame::Kind::Items && f.index < n->items.size()) {
                if (f.index) out_ += ',';
                Emit(n->items[f.index++], t->element);
                continue;
            }
            if (f.kind == Frame::Kind::Entries && f.index < n->entries.size()) {
                const auto& [key, v] = n->entries[f.index];
                // An entry takes three turns, since its key or value may be an object whose frame
                // must finish first: phase 0 writes the key, 1 the value, 2 the closing brace and
                // the step to the next entry.
                if (f.phase == 0) {
                    if (f.index) out_ += ',';
                    out_ += "{\"Key\":";
                    f.phase = 1;
                    Emit(key, t->key);
                } else if (f.phase == 1) {
                    out_ += ",\"Value\":";
                    f.phase = 2;
                    Emit(v, t->element);
                } else {
                    out_ += '}';
                    f.phase = 0;
                    ++f.index;
                }
                continue;
            }
            // Copied because the pop destroys the frame that f refers to.
            Frame done = f;
            stack_.pop_back();
            Close(done);
        }
        return std::move(out_);
    }

private:
    // The frame remembers what Emit decided at the opening: whether a type tag is due and whether
    // the list sits in a "$content" wrapper.
    struct Frame {
        enum class Kind { Members, Items, Entries };
        Kind kind;
        const Node* node;
        bool tagged;
        bool wrapped;
        size_t index = 0;
        int phase = 0;
    };

    static const TypeInfo* FieldType(const TypeInfo* record, const std::string& name) {
        const TypeInfo::Field* f = record->FindField(name);
        // A member the record type does not know has no declared type, so its value is written
        // with a tag.
        return f ? f->type : nullptr;
    }

    void CountUses(const Value& root) {
        std::vector<const Node*> todo;
        auto visit = [&](const Value& v) {
            if (v.IsNull() || !v.Type()->IsObject()) return;
            // Counts every occurrence but follows an object's children only at the first, which
            // ends cycles. The root counts as one occurrence, so a member pointing back to it
            // makes 2 and earns the root an id.
            if (uses_[v.AsNode()]++ == 0) todo.push_back(v.AsNode());
        };
        visit(root);
        while (!todo.empty()) {
            const Node* n = todo.back();
            todo.pop_back();
            for (const auto& m : n->members) visit(m.second);
            for (const auto& v : n->items) visit(v);
            for (const auto& [k, v] : n->entries) {
                visit(k);
                visit(v);
            }
        }
    }

    // Numbers go to objects when they are complete, or earlier when a later occurrence needs one.
    const std::string& IdOf(const Node* n) {
        // References and "$id" markers both take the number from here, so they agree whichever is
        // written first. A root that contains itself writes "$ref" "0" inside and gets "$id" "0"
        // when it closes.
        std::string& id = ids_[n];
        if (id.empty()) id = std::to_string(next_++);
        return id;
    }

    void Scalar(const Value& v) {
        switch (v.Kind()) {
            case TypeKind::Boolean:
                out_ += v.AsBool() ? "true" : "false";
                break;
            case TypeKind::Int32:
            case TypeKind::Int64:
                out_ += std::to_string(v.AsInteger());
                break;
            case TypeKind::Single:
                out_ += SingleText(static_cast<float>(v.AsNumber()));
                break;
            case TypeKind::Double:
                out_ += DoubleText(v.AsNumber());
                break;
            case TypeKind::String:
                AppendQuoted(out_, v.AsString());
                break;
            case TypeKind::Enum:
                // A number without a name is written as digits, which the reader accepts for an
                // enumeration too.
                if (const std::string* name = v.Type()->EnumName(v.AsInteger())) {
                    AppendQuoted(out_, *name);
                } else {
                    out_ += std::to_string(v.AsInteger());
                }
                break;
            default:
                break;
        }
    }

    void Emit(const Value& v, const TypeInfo* declared) {
        if (v.IsNull()) {
            out_ += "null";
            return;
        }
        const TypeInfo* t = v.Type();
        // Only the exact declared type goes untagged; a derived type, or any value where none is
        // declared, carries its tag.
        bool tagged = t != declared;
        if (t->IsScalar()) {
            if (tagged) out_ += "{\"$content\":";
            Scalar(v);
            if (tagged) {
                out_ += ",\"$type\":";
                AppendQuoted(out_, t->tag);
                out_ += '}';
            }
            return;
        }
        const Node* n = v.AsNode();
        // Marked as started at its opening, not its end, so an object met again inside itself
        // becomes a reference. References carry no type tag.
        if (!started_.insert(n).second) {
            out_ += "{\"$ref\":";
            AppendQuoted(out_, IdOf(n));
            out_ += '}';
            return;
        }
        Frame f{Frame::Kind::Members, n, tagged, false};
        if (t->kind == TypeKind::Record || t->IsTextKeyMap()) {
            out_ += '{';
        } else {
            // A JSON array carries no members, so a tagged or shared one is wrapped.
            f.wrapped = tagged || uses_[n] > 1;
            if (f.wrapped) out_ += "{\"$content\":";
            out_ += '[';
            // Maps whose keys are not text become a list of key and value pairs, as a JSON member
            // name can only be text.
            f.kind = t->kind == TypeKind::Map ? Frame::Kind::Entries : Frame::Kind::Items;
        }
        stack_.push_back(f);
    }

    void Close(const Frame& f) {
        // Tells whether something already stands inside the braces, so a comma is due. An empty
        // tagged record gives {"$type":"..."} with no leading comma; a wrapper has its "$content"
        // before the markers.
        bool any = true;
        if (f.kind == Frame::Kind::Members) {
            any = !f.node->members.empty();
        } else {
            out_ += ']';
            // An unwrapped list is neither tagged nor shared, so the bracket completes it.
            if (!f.wrapped) return;
        }
        if (f.tagged) {
            if (any) out_ += ',';
            out_ += "\"$type\":";
            AppendQuoted(out_, f.node->type->tag);
            any = true;
        }
        // A shared list of 1 and 2 ends up as {"$content":[1,2],"$id":"0"} if it is the first to
        // need a number.
        if (uses_[f.node] > 1) {
            if (any) out_ += ',';
            out_ += "\"$id\":";
            AppendQuoted(out_, IdOf(f.node));
        }
        out_ += '}';
    }

    std::string out_;
    std::vector<Frame> stack_;
    std::unordered_map<const Node*, int> uses_;
    std::unordered_map<const Node*, std::string> ids_;
    std::unordered_set<const Node*> started_;
    int next_ = 0;
};

}  // namespace

// Each call uses a new writer, so ids start at 0 in every text and mean nothing outside it.
std::string WriteTagged(const Value& value, const TypeInfo* declared) {
    return Writer().Run(value, declared);
}

}  // namespace core
