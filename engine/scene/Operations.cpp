/*
 * Keeps a table from operation name to matcher and function pairs in registration order, which Add
 * fills and which Call and Has search by asking the matchers in turn whether the component fits.
 */
#include "engine/scene/Operations.h"

#include "engine/core/Log.h"

#include <map>
#include <vector>

namespace engine {

namespace {
struct Op {
    Operations::Matcher matches;
    Operations::Fn fn;
};
std::map<std::string, std::vector<Op>>& Registry() {
    static std::map<std::string, std::vector<Op>> r;
    return r;
}
}  // namespace

void Operations::Add(const std::string& name, Matcher m, Fn fn) { Registry()[name].push_back({m, std::move(fn)}); }

bool Operations::Call(Component& c, const std::string& name, const std::any& arg) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return false;
    // The first match ends the search, so a base class registered before its derived class takes
    // the derived objects too.
    for (auto& op : it->second)
        if (op.matches(c)) {
            try {
                op.fn(c, arg);
            } catch (const std::exception& e) {
                Log::Error("Exception in operation {}: {}", name, e.what());
            }
            return true;
        }
    return false;
}

bool Operations::Has(Component& c, const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return false;
    for (auto& op : it->second)
        if (op.matches(c)) return true;
    return false;
}

}  // namespace engine
