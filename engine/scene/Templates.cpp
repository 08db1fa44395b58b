/*
 * Runs registered recipes to build object hierarchies, either as fresh copies or as a cached
 * prototype. The Instantiate overloads all end in Build, which creates the root, runs the recipe
 * and places the result between the world's BeginBuild and EndBuild. Get builds into the template
 * store instead and remembers the root in the registry entry. The two meet in g_prototypeDepth,
 * which sends copies made by a recipe to the store while a prototype is being built.
 */
#include "engine/scene/Templates.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <map>

namespace engine {

namespace {
struct Entry {
    Templates::Recipe recipe;
    // Doesn't own the object, which belongs to the template store; when empty, the next Get builds
    // it.
    Weak<GameObject> prototype;
};
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;
    return r;
}
// Above zero while Get runs a recipe. It is a counter because a recipe can itself call Get for
// another template.
int g_prototypeDepth = 0;
}  // namespace

void Templates::Register(const std::string& name, Recipe recipe) { Registry()[name] = Entry{std::move(recipe), {}}; }

bool Templates::Has(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

GameObject* Templates::Get(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No template named {}", name);
        return nullptr;
    }
    if (GameObject* p = it->second.prototype.Get()) return p;
    // Prototypes live in the template store and never run hooks.
    Scene& store = World::Get().TemplateStore();
    GameObject* root = store.NewObject(name);
    root->templateName_ = name;
    ++g_prototypeDepth;
    try {
        it->second.recipe(*root);
    } catch (const std::exception& e) {
        Log::Error("Template {} failed to build: {}", name, e.what());
    }
    --g_prototypeDepth;
    // Set even when the recipe threw a std::exception, so a failing template keeps its partly
    // built root and isn't rebuilt on the next Get.
    it->second.prototype = root;
    return root;
}

GameObject* Templates::Build(const std::string& name, const std::string& cloneName, const Vec3* pos, const Quat* rot,
                  Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No template named {}", name);
        return nullptr;
    }
    World& w = World::Get();
    w.BeginBuild();
    Scene& target = g_prototypeDepth > 0 ? w.TemplateStore() : w.TargetScene();
    GameObject* root = nullptr;
    try {
        root = target.NewObject(cloneName);
        root->templateName_ = name;
        it->second.recipe(*root);
        // With a position given, the world pose is overwritten below, so SetParent needn't
        // preserve it. Without one, the root keeps the world pose its recipe gave it.
        if (parent) root->transform().SetParent(parent, pos == nullptr);
        if (pos && rot) root->transform().SetPositionAndRotation(*pos, *rot);
    } catch (const std::exception& e) {
        Log::Error("Template {} failed to build: {}", name, e.what());
    }
    w.EndBuild();
    return root;
}

GameObject* Templates::Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
    return Build(name, name + "(Clone)", &position, &rotation, parent);
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    return Build(name, name + "(Clone)", nullptr, nullptr, parent);
}

GameObject* Templates::Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
    if (!original || original->TemplateName().empty()) {
        Log::Error("Only objects made from a template can be copied: {}", original ? original->Name() : "null");
        return nullptr;
    }
    // The copy comes from the recipe, not from the original's present state. Copying an object
    // named "Crate(Clone)" names the result "Crate(Clone)(Clone)".
    return Build(original->TemplateName(), original->Name() + "(Clone)", &position, &rotation, parent);
}

GameObject* Templates::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || original->TemplateName().empty()) {
        Log::Error("Only objects made from a template can be copied: {}", original ? original->Name() : "null");
        return nullptr;
    }
    return Build(original->TemplateName(), original->Name() + "(Clone)", nullptr, nullptr, parent);
}

void Templates::ClearPrototypes() {
    for (auto& [k, v] : Registry()) v.prototype.Reset();
}

}  // namespace engine
