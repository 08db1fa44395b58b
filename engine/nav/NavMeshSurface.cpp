/*
 * Registers the listed objects' colliders with the mesh on start, asks on every update for the
 * mesh around the viewer, and withdraws the objects that still exist when destroyed.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

void NavMeshSurface::Start() {
    NavMesh& mesh = NavMesh::Get();
    for (const auto& s : sources)
        if (GameObject* go = s.Get()) mesh.AddStaticGeometry(*go, layerMask);
    for (const auto& v : volumes)
        if (GameObject* go = v.root.Get()) mesh.AddAreaVolume(*go, v.area);
    added_ = true;
    mesh.UpdateAround(Viewer(), radius);
}

Vec3 NavMeshSurface::Viewer() const {
    if (Camera* cam = Camera::main()) return cam->transform().Position();
    return transform().Position();
}

void NavMeshSurface::Update() { NavMesh::Get().UpdateAround(Viewer(), radius); }

void NavMeshSurface::OnDestroy() {
    if (!added_) return;
    // Find instead of Get, so that tearing down does not create a navigation system merely to take
    // geometry out of it.
    NavSystem* system = NavSystem::Find();
    if (!system) return;
    for (const auto& s : sources)
        if (GameObject* go = s.Get()) system->Mesh().RemoveGeometry(*go);
    for (const auto& v : volumes)
        if (GameObject* go = v.root.Get()) system->Mesh().RemoveGeometry(*go);
}

}  // namespace engine
