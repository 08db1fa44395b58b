/*
 * Turns the navigation mesh's edges into one unlit, vertex-coloured mesh shown by a renderer that
 * Awake adds to the object. Update compares the mesh's version with the one last drawn and calls
 * Rebuild, which makes the whole drawing anew; refreshSeconds limits how often that happens while
 * tiles keep changing.
 */
#include "engine/nav/NavMeshView.h"

#include "engine/nav/NavMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

void NavMeshView::Awake() {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "NavMeshView";
    renderer_ = gameObject().AddComponent<MeshRenderer>(mesh_, Material::Create(Color::White(), ShaderKind::Unlit, "NavMeshView"));
}

void NavMeshView::Update() {
    // Unscaled time keeps the refresh limit in real seconds when the game's time is slowed or
    // paused.
    const double now = Time::UnscaledTime();
    if (NavMesh::Get().Version() == drawnVersion_ || now - lastBuild_ < refreshSeconds) return;
    Rebuild();
}

void NavMeshView::Rebuild() {
    NavMesh& nav = NavMesh::Get();
    drawnVersion_ = nav.Version();
    lastBuild_ = Time::UnscaledTime();
    std::vector<Vec3> verts;
    std::vector<Color> colors;
    std::vector<uint32_t> tris;
    edges_ = 0;
    const Color inner{0.10f, 0.85f, 0.95f}, border{1.0f, 0.95f, 0.25f}, water{0.25f, 0.45f, 1.0f};
    const float half = lineWidth * 0.5f;
    nav.ForEachEdge([&](const Vec3& a, const Vec3& b, int area, bool isBorder) {
        Vec3 d = b - a;
        d.y = 0.f;
        const float len = glm::length(d);
        // An edge without horizontal length would divide by zero below; it is neither drawn nor
        // counted.
        if (len < 1e-4f) return;
        // The edge's horizontal perpendicular, as long as half the ribbon is wide: with a
        // lineWidth of 0.12 inner ribbons are 0.12 wide and borders 0.192.
        const Vec3 side = Vec3{-d.z, 0.f, d.x} / len * (isBorder ? half * 1.6f : half);
        const Vec3 up{0.f, lift, 0.f};
        // Taken before the insert, so that the quad's indices start at its own first vertex.
        const auto base = static_cast<uint32_t>(verts.size());
        verts.insert(verts.end(), {a - side + up, a + side + up, b + side + up, b - side + up});
        const Color c = area == NavArea::Water ? water : isBorder ? border : inner;
        colors.insert(colors.end(), {c, c, c, c});
        // Both windings: seen from above and below alike.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2, base + 1, base,
                                 base + 3, base + 2});
        if (isBorder) {
            // A low fence along the mesh's edge, so the view reads from street level too.
            const Vec3 top{0.f, lift + fenceHeight, 0.f};
            const auto f = static_cast<uint32_t>(verts.size());
            verts.insert(verts.end(), {a + up, b + up, b + top, a + top});
            colors.insert(colors.end(), {c, c, c, c});
            tris.insert(tris.end(), {f, f + 1, f + 2, f, f + 2, f + 3, f, f + 2, f + 1, f, f + 3, f + 2});
        }
        ++edges_;
    });
    mesh_->vertices = std::move(verts);
    mesh_->colors = std::move(colors);
    mesh_->normals.assign(mesh_->vertices.size(), Vec3{0.f, 1.f, 0.f});
    mesh_->SetTriangles(std::move(tris));
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
    renderer_->SetMesh(mesh_);
}

}  // namespace engine
