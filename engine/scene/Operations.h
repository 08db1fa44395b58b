#pragma once
// Operations callable by name on components (animation events, sent messages), registered per
// class. A registration for a base class serves its derived classes.
#include "engine/scene/Component.h"

#include <any>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Operations {
public:
    using Fn = std::function<void(Component&, const std::any&)>;
    using Matcher = bool (*)(Component&);

    template <typename T>
    static void Register(const std::string& name, void (T::*method)()) {
        Add(name, &Matches<T>, [method](Component& c, const std::any&) { (static_cast<T&>(c).*method)(); });
    }
    // Argument types: int, float, double, bool, std::string; a missing or mismatched argument
    // passes the type's default.
    template <typename T, typename A>
    static void Register(const std::string& name, void (T::*method)(A)) {
        using Arg = std::decay_t<A>;
        Add(name, &Matches<T>, [method](Component& c, const std::any& a) {
            Arg v{};
            if (const Arg* p = std::any_cast<Arg>(&a)) v = *p;
            (static_cast<T&>(c).*method)(v);
        });
    }
    template <typename T>
    static void Register(const std::string& name, std::function<void(T&, const std::any&)> fn) {
        Add(name, &Matches<T>, [fn](Component& c, const std::any& a) { fn(static_cast<T&>(c), a); });
    }

    // Calls `name` on `c` when its class has it; returns whether it did.
    static bool Call(Component& c, const std::string& name, const std::any& arg = {});
    static bool Has(Component& c, const std::string& name);

private:
    template <typename T>
    static bool Matches(Component& c) {
        return dynamic_cast<T*>(&c) != nullptr;
    }
    static void Add(const std::string& name, Matcher m, Fn fn);
};

}  // namespace engine
