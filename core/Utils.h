#pragma once
// Transform utilities shared by vehicles, ragdolls and panels.
#include "engine/scene/GameObject.h"

class Utils {
public:
    // Copies the local pose of `reference` onto `subject`, then of each child: child i of the
    // reference goes with child i of the subject when that has the same name, else with the
    // subject's direct child of that name; children without a match are skipped.
    static void CopyTransforms(engine::Transform& reference, engine::Transform& subject);
};

class ExtensionMethods {
public:
    // Detaches every child at once (the object counts no children afterwards), then destroys it.
    static void DestroyChildrens(engine::Transform& parent);
};
