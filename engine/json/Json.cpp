/*
 * Parses JSON text by feeding nlohmann's parse events to a builder that keeps its own stack of
 * open containers. Each finished value is moved into the container on top of the stack, and the
 * outermost one becomes the root. Parse logs a failure, while Validate hands back the message.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::json {

namespace {

// Builds the tree from parse events without copying subtrees, so texts nested thousands deep
// parse within a small stack. (nlohmann's own builder relocates the earlier members of an ordered
// object by copy as it grows, and a copy recurses through everything they hold.)
class TreeBuilder {
public:
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        frames_.push_back({true, {}, {}, {}});
        return true;
    }
    // Held in the object's own frame until its value is complete. In {"a":{"b":1}} the inner
    // object has a frame of its own, so "b" does not overwrite "a".
    bool key(std::string& k) {
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        Frame f = std::move(frames_.back());
        // Popped before Add, which attaches to the top frame: that must now be the parent.
        frames_.pop_back();
        Json obj = Json::object();
        auto& members = obj.get_ref<Json::object_t&>();
        // Reserved, so adding never relocates (and copies) the members already there.
        members.reserve(f.members.size());
        // For a duplicate key emplace keeps the member already there, so {"a":1,"a":2} gives 1.
        for (auto& [k, v] : f.members) members.emplace(std::move(k), std::move(v));
        return Add(std::move(obj));
    }
    bool start_array(std::size_t) {
        frames_.push_back({false, {}, {}, {}});
        return true;
    }
    bool end_array() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        Json arr = Json::array();
        arr.get_ref<Json::array_t&>() = std::move(f.items);
        return Add(std::move(arr));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

    // Moves the root out, so call it once, after a successful parse.
    std::optional<Json> Take() { return std::move(root_); }
    const std::string& Error() const { return error_; }

private:
    // An open container: objects use key and members, arrays use items.
    struct Frame {
        bool object;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    bool Add(Json v) {
        if (frames_.empty()) {
            root_ = std::move(v);
        } else if (frames_.back().object) {
            frames_.back().members.emplace_back(std::move(frames_.back().key), std::move(v));
        } else {
            frames_.back().items.push_back(std::move(v));
        }
        return true;
    }

    std::vector<Frame> frames_;
    std::optional<Json> root_;
    std::string error_;
};

}  // namespace

namespace {
std::optional<Json> ParseTree(std::string_view text, std::string& error) {
    TreeBuilder builder;
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/true);
    if (!ok) {
        // The message must not be empty, because Validate's callers take an empty string as
        // success. The fallback covers a stop without a parse error, as binary() makes.
        error = builder.Error().empty() ? "not JSON" : builder.Error();
        return std::nullopt;
    }
    return builder.Take();
}
}  // namespace

std::optional<Json> Parse(std::string_view text, std::string_view what) {
    std::string error;
    std::optional<Json> tree = ParseTree(text, error);
    if (!tree) Log::Error("Malformed {}: {}", what, error);
    return tree;
}

// ParseTree writes the error only on failure, so it stays empty for good text.
std::string Validate(std::string_view text) {
    std::string error;
    ParseTree(text, error);
    return error;
}

}  // namespace engine::json
