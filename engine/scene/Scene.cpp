/*
 * Owns a scene's objects in one flat list and keeps a separate, ordered list of the parentless
 * ones. An object's sceneIndex_ is its slot in the flat list, which lets Remove take it out
 * without a search. Adopt uses Remove to carry a whole subtree from one scene to another.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

// Objects go in list order, parents and children in any order: no node may lead to a freed one.
Scene::~Scene() {
    for (auto& go : objects_) go->transform().ForgetLinks();
}

std::vector<GameObject*> Scene::RootObjects() const { return roots_; }

GameObject* Scene::NewObject(const std::string& name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name, this));
    GameObject* raw = go.get();
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    roots_.push_back(raw);
    return raw;
}

void Scene::AddRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) { roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end()); }

std::unique_ptr<GameObject> Scene::Remove(GameObject* go) {
    size_t i = go->sceneIndex_;
    if (i >= objects_.size() || objects_[i].get() != go) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // The last object fills the gap: removing B from [A, B, C, D] leaves [A, D, C], and D gets
    // index 1. When go is itself last, its slot is already empty and must not be dereferenced.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    RemoveRoot(go);
    go->scene_ = nullptr;
    return out;
}

void Scene::Adopt(GameObject* go) {
    Scene* from = go->scene_;
    if (from == this) return;
    bool isRoot = go->transform().Parent() == nullptr;
    std::unique_ptr<GameObject> owned = from ? from->Remove(go) : nullptr;
    if (owned) {
        go->sceneIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    go->scene_ = this;
    // Descendants keep their parent, so only a parentless object is listed as a root.
    if (isRoot) AddRoot(go);
    for (Transform* c : go->transform().Children()) Adopt(&c->gameObject());
}

}  // namespace engine
