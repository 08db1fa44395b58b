/*
 * Checks the built-in meshes, the filtering of triangle indices and the image codec. The
 * primitives are tested triangle by triangle against their stored normals. The codec must return
 * the same pixels after a round trip, and must answer damaged, empty or oversized input with an
 * empty result instead of an image.
 */
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <cstring>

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
            // A triangle without area would give a zero cross product and fail the strict
            // comparison below, so degenerate faces are ruled out as well.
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
    // Only 0, 1, 2 survives: the second triangle names vertex 7 of a mesh with three, and the last
    // two indices form no triangle.
    m.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(m.Triangles().size(), 3u);
}

TEST(BitmapCodec, PngRoundTripKeepsPixelsAndMalformedDataFails) {
    Bitmap img;
    img.width = 3;
    img.height = 2;
    // Six RGBA pixels; the second row's low, differing alphas would expose a codec that drops or
    // premultiplies alpha.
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

TEST(BitmapCodec, EmptyAndHugeImagesAreRefusedBeforeDecoding) {
    // Portable pixmaps the fuzzer found: zero pixels wide, and a 16-bit one the decoder overreads.
    const std::string pnm = "P6\n\x89PJG\x80\xff\xff\xff:\0\0\0IHDR";
    const std::string pnm16 = "P65\t55\t5555\n\x00" "5\n\x1a]";
    // A valid PNG header of 30000 x 30000 pixels in front of almost no data.
    Bitmap small;
    small.width = small.height = 1;
    small.pixels = {1, 2, 3, 4};
    std::vector<uint8_t> huge = Bitmap::EncodePng(small);
    auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // The 8-byte signature and the header chunk's length and type come first, so width sits at
    // byte 16 and height at 20, both big-endian.
    be32(16, 30000);
    be32(20, 30000);
    // A data chunk that claims a gigabyte.
    std::vector<uint8_t> claim = Bitmap::EncodePng(small);
    // A chunk's 4-byte length precedes its type, so i is the length's high byte once the type
    // matches at i + 4; 0x40 there means 0x40000000 bytes. The loop bound keeps the comparison
    // inside the buffer.
    for (size_t i = 8; i + 8 <= claim.size(); i += 1)
        if (std::memcmp(&claim[i + 4], "IDAT", 4) == 0) {
            claim[i] = 0x40;
            break;
        }
    for (const auto& bytes :
         {std::vector<uint8_t>(pnm.begin(), pnm.end()), std::vector<uint8_t>(pnm16.begin(), pnm16.end()), huge, claim}) {
        // Made anew for each input, so that each must log exactly one error.
        LogCapture log;
        EXPECT_FALSE(Bitmap::Decode(bytes));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}
