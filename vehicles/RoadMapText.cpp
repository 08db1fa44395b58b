/*
 * Turns a graph of road points into tagged JSON text and back, so that a point reached by several
 * links comes back as one record. Writer first counts how often each point is reached, then walks
 * the links depth first and uses the counts to decide which points need an id. Reader walks the
 * parsed tree in the same order, creating points in the map it will return and looking up
 * references among the ids met so far. The first problem ends the reading, and its reason goes to
 * the log and the caller.
 */
#include "vehicles/RoadMapText.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Game::Traffic {

using engine::json::Json;

// JSON has no spelling for NaN or infinity, so NaN becomes 0 and an infinity the largest finite
// float of its sign. The shortest float text has about fifteen characters at most, so the buffer
// cannot run out and the result's error code needs no check.
std::string RoadMapText::Number(float value) {
    if (std::isnan(value)) value = 0.f;
    if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

namespace {

void AppendNumber(std::string& out, float v) { out += RoadMapText::Number(v); }

class Writer {
public:
    std::string Run(const std::vector<RoadPoint*>& roots) {
        // The counts must be complete before any point is closed: a reference to a point may come
        // long after its closing brace, where its "$id" would have had to stand.
        CountUses(roots);
        out_ += "{\"$content\":[";
        for (size_t i = 0; i < roots.size(); ++i) {
            if (i) out_ += ',';
            const RoadPoint* p = roots[i];
            if (!p) {
                out_ += "null";
                continue;
            }
            if (Reference(p)) continue;
            Open(p);
            Drain();
        }
        out_ += "],\"$type\":\"";
        out_ += RoadMapText::kTypeName;
        out_ += "\"}";
        // The move empties out_, so a Writer serves for one Run.
        return std::move(out_);
    }

private:
    // One point whose text is still open. The field link is the index of the next link to look at,
    // while emitted counts the links really written, so the commas stay right when links to
    // nothing are skipped. awaitingSpacer means that the target of link - 1 was written in place
    // and that link object still lacks its last key and brace.
    struct Frame {
        const RoadPoint* point;
        size_t link = 0;
        int emitted = 0;
        bool awaitingSpacer = false;
    };

    void CountUses(const std::vector<RoadPoint*>& roots) {
        std::vector<const RoadPoint*> todo;
        auto visit = [&](const RoadPoint* p) {
            // Each arrival is counted but a point is queued on its first one only, which is what
            // ends the walk on a graph with cycles.
            if (p && uses_[p]++ == 0) todo.push_back(p);
        };
        for (const RoadPoint* p : roots) visit(p);
        while (!todo.empty()) {
            const RoadPoint* p = todo.back();
            todo.pop_back();
            for (const RoadLink& l : p->RoadLinks) visit(l.Link);
        }
    }

    // A reference when the point has been started already.
    bool Reference(const RoadPoint* p) {
        // Open enters a point here before its links are walked, so a link back to a point that is
        // still open also becomes a reference and a cycle cannot nest forever.
        auto it = ids_.find(p);
        if (it == ids_.end()) return false;
        out_ += "{\"$ref\":\"";
        out_ += std::to_string(it->second);
        out_ += "\"}";
        return true;
    }

    // Writes the start of a point and leaves its link array open. Drain has to run afterwards to
    // write the links and the closing keys.
    void Open(const RoadPoint* p) {
        ids_[p] = next_++;
        out_ += "{\"Point\":{\"x\":";
        AppendNumber(out_, p->Point.x);
        out_ += ",\"y\":";
        AppendNumber(out_, p->Point.y);
        out_ += ",\"z\":";
        AppendNumber(out_, p->Point.z);
        out_ += "},\"RoadLinks\":[";
        stack_.push_back({p});
    }

    void CloseLink(const RoadLink& l) {
        out_ += ",\"SpacerLineWidth\":";
        AppendNumber(out_, l.SpacerLineWidth);
        out_ += '}';
    }

    void Drain() {
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            const auto& links = f.point->RoadLinks;
            // Reached when the nested point has been popped. The index was already moved on, hence
            // link - 1.
            if (f.awaitingSpacer) {
                f.awaitingSpacer = false;
                CloseLink(links[f.link - 1]);
                continue;
            }
            // Links to nothing cannot be written; they are left out.
            while (f.link < links.size() && !links[f.link].Link) ++f.link;
            if (f.link < links.size()) {
                const RoadLink& l = links[f.link];
                if (f.emitted++) out_ += ',';
                ++f.link;
                out_ += "{\"Link\":";
                // Example: root A links to B and B links back to A. A is 0, its link object 1, B 2
                // and B's link object 3, so the link in B holds "$ref":"0". A was reached twice
                // and carries "$id":"0"; B was reached once and carries none.
                ++next_;  // the link object takes a number too
                if (Reference(l.Link)) {
                    CloseLink(l);
                } else {
                    f.awaitingSpacer = true;
                    Open(l.Link);  // invalidates f
                }
                continue;
            }
            const RoadPoint* p = f.point;
            out_ += "],\"LineCount\":";
            out_ += std::to_string(p->LineCount);
            out_ += ",\"SpeedLimit\":";
            AppendNumber(out_, p->SpeedLimit);
            if (uses_[p] > 1) {
                out_ += ",\"$id\":\"";
                out_ += std::to_string(ids_[p]);
                out_ += '"';
            }
            out_ += '}';
            stack_.pop_back();
        }
    }

    std::string out_;
    std::vector<Frame> stack_;
    std::unordered_map<const RoadPoint*, int> uses_;
    std::unordered_map<const RoadPoint*, int> ids_;
    int next_ = 0;
};

class Reader {
public:
    std::optional<RoadMap> Run(const Json& root) {
        if (!root.is_object()) return Fail("the root is not an object");
        auto type = root.find("$type");
        if (type == root.end() || !type->is_string() || type->get<std::string>() != RoadMapText::kTypeName)
            return Fail(std::string("the root is not a ") + RoadMapText::kTypeName);
        auto content = root.find("$content");
        if (content == root.end() || !content->is_array()) return Fail("no \"$content\" array");
        for (const Json& entry : *content) {
            RoadPoint* p = Entry(entry);
            if (!p) return std::nullopt;
            map_.points.push_back(p);
        }
        return std::move(map_);
    }

    std::string error;

private:
    // The links of one point that are still to be read. The pointer leads into the parsed tree,
    // which has to outlive the run.
    struct Frame {
        const Json* links;
        RoadPoint* point;
        size_t index = 0;
    };

    std::nullopt_t Fail(std::string why) {
        // The first reason is kept, as it is the one nearest to the fault.
        if (error.empty()) error = std::move(why);
        return std::nullopt;
    }
    RoadPoint* Bad(std::string why) {
        Fail(std::move(why));
        return nullptr;
    }

    // Leaves the output untouched on failure. Values beyond the float range are clamped before the
    // cast, which would be undefined for them: a speed limit of 1e39 becomes FLT_MAX, that is no
    // limit.
    static bool ReadFloat(const Json& j, float& out) {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        if (std::isnan(d)) return false;
        out = d >= FLT_MAX ? FLT_MAX : d <= -FLT_MAX ? -FLT_MAX : static_cast<float>(d);
        return true;
    }

    // A reference resolves to a point started earlier in the text; a point object is read whole.
    RoadPoint* Entry(const Json& j) {
        RoadPoint* p = Target(j);
        // Target pushes a frame only for a point with links, so an empty stack means that the
        // entry was a reference or is already complete.
        if (!p || stack_.empty()) return p;
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            if (f.index >= f.links->size()) {
                stack_.pop_back();
                continue;
            }
            const Json& link = (*f.links)[f.index];
            RoadPoint* owner = f.point;
            // The index moves on before Target runs, because a push there may reallocate the stack
            // and leave f dangling.
            const size_t at = f.index++;
            if (!link.is_object()) return Bad("a link is not an object");
            // Target gave RoadLinks its full length, one slot for each link in the text, so the
            // position in the array is also the slot and authoring order is kept.
            RoadLink& rl = owner->RoadLinks[at];
            if (auto s = link.find("SpacerLineWidth"); s != link.end() && !ReadFloat(*s, rl.SpacerLineWidth))
                return Bad("\"SpacerLineWidth\" is not a number");
            auto target = link.find("Link");
            if (target == link.end() || !target->is_object()) return Bad("a link without a point");
            RoadPoint* t = Target(*target);  // may push a frame; f is not used after it
            if (!t) return nullptr;
            rl.Link = t;
        }
        return p;
    }

    // Gives the earlier point for a reference; otherwise makes a point, reads its own fields and
    // leaves its links to the loop in Entry. Keys that are absent keep the defaults of RoadPoint.
    RoadPoint* Target(const Json& j) {
        if (!j.is_object()) return Bad("an entry is not an object");
        if (auto ref = j.find("$ref"); ref != j.end()) {
            if (!ref->is_string()) return Bad("a \"$ref\" that is not a string");
            auto it = ids_.find(ref->get<std::string>());
            if (it == ids_.end()) return Bad("\"$ref\" " + ref->get<std::string>() + " names no earlier point");
            return it->second;
        }
        RoadPoint* p = map_.NewPoint();
        // The id is registered before the links are read, so that links nested inside this point
        // can refer back to it. That "$id" comes last in the text does not matter, as the lookup
        // is in the parsed tree.
        if (auto id = j.find("$id"); id != j.end()) {
            if (!id->is_string()) return Bad("a \"$id\" that is not a string");
            if (!ids_.emplace(id->get<std::string>(), p).second)
                return Bad("\"$id\" " + id->get<std::string>() + " given twice");
        }
        if (auto pt = j.find("Point"); pt != j.end()) {
            if (!pt->is_object()) return Bad("\"Point\" is not an object");
            const char* axes[] = {"x", "y", "z"};
            for (int k = 0; k < 3; ++k)
                if (auto a = pt->find(axes[k]); a != pt->end() && !ReadFloat(*a, p->Point[k]))
                    return Bad("a coordinate is not a number");
        }
        if (auto lc = j.find("LineCount"); lc != j.end()) {
            if (!lc->is_number_integer()) return Bad("\"LineCount\" is not an integer");
            const int64_t n = lc->get<int64_t>();
            // Checked while still 64 bits wide, so a huge count cannot wrap into the allowed range
            // when narrowed.
            if (n < 0 || n > RoadMapText::kMaxLineCount) return Bad("\"LineCount\" out of range");
            p->LineCount = static_cast<int>(n);
        }
        if (auto sl = j.find("SpeedLimit"); sl != j.end() && !ReadFloat(*sl, p->SpeedLimit))
            return Bad("\"SpeedLimit\" is not a number");
        if (auto links = j.find("RoadLinks"); links != j.end()) {
            if (!links->is_array()) return Bad("\"RoadLinks\" is not an array");
            p->RoadLinks.resize(links->size());
            if (!links->empty()) stack_.push_back({&*links, p});
        }
        return p;
    }

    RoadMap map_;
    std::unordered_map<std::string, RoadPoint*> ids_;
    std::vector<Frame> stack_;
};

}  // namespace

std::string RoadMapText::Write(const std::vector<RoadPoint*>& points) { return Writer().Run(points); }

std::optional<RoadMap> RoadMapText::Read(std::string_view text, std::string* error, std::string_view what) {
    Reader r;
    std::optional<RoadMap> map;
    if (auto tree = engine::json::Parse(text, what)) {
        map = r.Run(*tree);
    } else {
        r.error = "not JSON";
    }
    // Both kinds of failure meet here with a reason in r.error. On success the caller's string is
    // left as it was.
    if (!map) {
        engine::Log::Error("{}: {}", what, r.error);
        if (error) *error = r.error;
    }
    return map;
}

}  // namespace Game::Traffic
