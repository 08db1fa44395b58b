#pragma once
// A loaded scene: owns its objects. The persistent scene holds objects kept across loads; the
// template store holds the prototypes of templates, which never run hooks.
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
public:
    enum class Kind { Regular, Persistent, TemplateStore };

    Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Kind GetKind() const { return kind_; }
    bool RunsHooks() const { return kind_ != Kind::TemplateStore; }
    int BuildIndex() const { return buildIndex_; }

    // Root objects in hierarchy order.
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class World;
    friend class Transform;
    friend class Templates;
    GameObject* NewObject(const std::string& name);
    // Moves `go` and its subtree into this scene.
    void Adopt(GameObject* go);
    std::unique_ptr<GameObject> Remove(GameObject* go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);

    std::string name_;
    Kind kind_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
