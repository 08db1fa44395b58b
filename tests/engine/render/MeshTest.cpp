#include "RenderFixture.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

using namespace engine;

TEST(MeshPrimitives, FrontFacesWindClockwiseOutwardsAndBoundsMatchTheirSizes) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    };
    const Case cases[] = {
        {"box", Mesh::Box(), {1, 1, 1}},           {"sphere", Mesh::Sphere(), {1, 1, 1}},
        {"capsule", Mesh::Capsule(), {1, 2, 1}},   {"cylinder", Mesh::Cylinder(), {1, 2, 1}},
        {"plane", Mesh::Plane(), {10, 0, 10}},     {"quad", Mesh::Quad(), {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_GT(m.IndexCount(), 0u);
        EXPECT_NEAR(glm::length(m.bounds().Size() - c.size), 0, 1e-4f);
        const auto& t = m.Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            Vec3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], d = m.vertices[t[i + 2]];
            Vec3 face = glm::cross(b - a, d - a);
            // The clockwise normal agrees with the stored normals.
            ASSERT_GT(glm::dot(face, m.normals[t[i]] + m.normals[t[i + 1]] + m.normals[t[i + 2]]), 0) << i;
        }
    }
    EXPECT_LT(Mesh::Quad()->normals[0].z, 0);  // faces a camera looking down +Z
}

TEST(MeshPrimitives, BrokenTriangleIndicesAreDropped) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(m.Triangles().size(), 3u);
}

TEST(BitmapCodec, PngRoundTripKeepsPixelsAndMalformedDataFails) {
    Bitmap img;
    img.width = 3;
    img.height = 2;
    img.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    auto png = Bitmap::EncodePng(img);
    auto back = Bitmap::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->pixels, img.pixels);
    png.resize(png.size() / 2);
    EXPECT_FALSE(Bitmap::Decode(png));
    EXPECT_FALSE(Bitmap::Decode({}));
}
