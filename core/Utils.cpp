/*
 * Copies poses between two transform trees by recursion, and empties a transform of its children.
 */
#include "core/Utils.h"

#include "engine/scene/World.h"

#include <vector>

void Utils::CopyTransforms(engine::Transform& reference, engine::Transform& subject) {
    subject.SetLocalPosition(reference.LocalPosition());
    subject.SetLocalRotation(reference.LocalRotation());
    subject.SetLocalScale(reference.LocalScale());
    for (int i = 0; i < reference.ChildCount(); ++i) {
        engine::Transform* from = reference.GetChild(i);
        engine::Transform* to = subject.GetChild(i);
        // Children in a different order still match: for a reference with A, B and a subject with
        // B, A, index 0 fails on the name and the search finds A. Among duplicate names the first
        // wins.
        if (!to || to->gameObject().Name() != from->gameObject().Name()) {
            to = nullptr;
            for (engine::Transform* c : subject.Children())
                if (c->gameObject().Name() == from->gameObject().Name()) {
                    to = c;
                    break;
                }
        }
        if (to) CopyTransforms(*from, *to);
    }
}

void ExtensionMethods::DestroyChildrens(engine::Transform& parent) {
    // Detaching changes the parent's child list, so the loop runs over a copy.
    std::vector<engine::Transform*> children = parent.Children();
    for (engine::Transform* c : children) {
        c->SetParent(nullptr, true);
        engine::World::Get().Destroy(&c->gameObject());
    }
}
