/*
 * Draws a planned frame with OpenGL and can read the result back as a bitmap. Execute uploads the
 * frame's instances and dynamic geometry, runs the cameras that draw into textures, then those
 * that draw to the screen, then the overlay. Meshes and textures reach the GPU the first time a
 * draw needs them and again when their version changes; each carries a one-based handle into the
 * slot tables in Impl plus the id of the backend that issued it. All calls need the GL context in
 * which Create ran to be current, and each pass relies on the GL state the previous one restored.
 */
#include "engine/render/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>
#include <vector>

namespace engine {

namespace {

// Both desktop GL 3.3 and GLES 3.0 accept these bodies after their own version line.
const char* kHeader = "#version 330 core\n";

const char* kMeshVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(model))) * a_normal;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color * a_tint;
    gl_Position = u_viewProj * world;
}
)";

// Texture mode 0 samples nothing, 1 multiplies all four channels, and 2 multiplies only alpha by
// the red channel. The light direction points the way the light travels, hence the negation. The
// fog factor is the share of the surface's own colour that stays: linear fog from 10 to 50 at
// distance 20 gives (50 - 20) / 40 = 0.75. The 1e-4 floor avoids dividing by zero when start and
// end coincide. Fog leaves alpha alone.
const char* kMeshFs = R"(
precision mediump float;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_lit;
uniform int u_texMode;
uniform sampler2D u_tex;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform int u_fogMode;
uniform vec3 u_fogParams;
uniform vec3 u_fogColor;
uniform vec3 u_eye;
uniform float u_progress;
void main() {
#ifdef REVEAL
    // Only the revealing variant discards: discarding turns off early depth rejection.
    if (v_uv.x > u_progress) discard;
#endif
    vec4 base = u_color * v_color;
    if (u_texMode == 1) base *= texture(u_tex, v_uv);
    else if (u_texMode == 2) base.a *= texture(u_tex, v_uv).r;
    vec3 rgb = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        float d = max(dot(n, -u_lightDir), 0.0);
        rgb = base.rgb * (u_ambient + u_lightColor * d);
    }
    rgb += u_emission;
    if (u_fogMode != 0) {
        float dist = length(v_world - u_eye);
        float f = 1.0;
        if (u_fogMode == 1) f = (u_fogParams.y - dist) / max(u_fogParams.y - u_fogParams.x, 1e-4);
        else if (u_fogMode == 2) f = exp(-u_fogParams.z * dist);
        else { float x = u_fogParams.z * dist; f = exp(-x * x); }
        rgb = mix(u_fogColor, rgb, clamp(f, 0.0, 1.0));
    }
    o_color = vec4(rgb, base.a);
}
)";

// Unprojects the same screen point at both ends of the depth range and subtracts, which cancels
// the eye position and leaves a pure direction. The divisions by w must come before the
// subtraction, because the two points have different w under a perspective projection.
const char* kSkyVs = R"(
layout(location = 0) in vec2 a_position;
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    // The view ray is linear across the screen, so it is found per vertex and interpolated.
    vec4 far = u_invViewProj * vec4(a_position, 1.0, 1.0);
    vec4 near = u_invViewProj * vec4(a_position, -1.0, 1.0);
    v_dir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(a_position, 1.0, 1.0);  // on the far plane, behind everything drawn
}
)";

// Height above or below the horizon selects the gradient, and -h keeps the base of pow from going
// negative, where its result is undefined. Cosine falls as the angle grows, so the wider angle
// comes first in smoothstep: with a sun size of 0.1 the disc is full within 0.1 radians of its
// centre and gone at 0.12.
const char* kSkyFs = R"(
precision mediump float;
in vec3 v_dir;
out vec4 o_color;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunSize;
void main() {
    vec3 dir = normalize(v_dir);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(u_horizon, u_top, pow(h, 0.6)) : mix(u_horizon, u_ground, pow(-h, 0.4));
    float s = dot(dir, -u_sunDir);
    c += u_sunColor * smoothstep(cos(u_sunSize * 1.2), cos(u_sunSize), s);
    o_color = vec4(c, 1.0);
}
)";

// Maps pixel positions with the origin at the bottom left to clip space: on a screen 800 wide, x =
// 0 gives -1, x = 400 gives 0 and x = 800 gives 1.
const char* kOverlayVs = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Uses the same texture modes as the mesh shader, so BindTexture can serve both programs. Mode 2
// lets a single-channel texture act as a coverage mask for the vertex colour.
const char* kOverlayFs = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform int u_texMode;
uniform sampler2D u_tex;
void main() {
    vec4 c = v_color;
    if (u_texMode == 1) c *= texture(u_tex, v_uv);
    else if (u_texMode == 2) c.a *= texture(u_tex, v_uv).r;
    o_color = c;
}
)";

// Returns 0 after logging when compilation fails, so callers can test the name itself.
GLuint Compile(GLenum type, const char* body, const char* defines = "") {
    GLuint s = glCreateShader(type);
    // GL joins the three strings in order. The version line has to come first, and the defines
    // must precede the body for its #ifdef to see them.
    const char* src[3] = {kHeader, defines, body};
    glShaderSource(s, 3, src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader does not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two shader bodies, giving the same defines to both stages, and returns 0
// on failure.
GLuint Link(const char* vs, const char* fs, const char* defines = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines), f = Compile(GL_FRAGMENT_SHADER, fs, defines);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: it lives as long as the program does, so deleting
    // the program later frees the shaders too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader does not link: {}", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Source of backend ids. It is incremented before use, so the first backend gets 1 and no backend
// has id 0.
uint64_t g_backends = 0;

// One variant of the mesh program with its uniform locations, looked up once because they are
// needed for every draw. The locations hold no value until Build has succeeded.
struct MeshShader {
    GLuint program = 0;
    GLint uViewProj, uUvTransform, uColor, uEmission, uLit, uTexMode, uTex, uLightDir, uLightColor, uAmbient,
        uFogMode, uFogParams, uFogColor, uEye, uProgress;
    bool Build(const char* defines) {
        program = Link(kMeshVs, kMeshFs, defines);
        if (!program) return false;
        GLuint p = program;
        uViewProj = glGetUniformLocation(p, "u_viewProj");
        uUvTransform = glGetUniformLocation(p, "u_uvTransform");
        uColor = glGetUniformLocation(p, "u_color");
        uEmission = glGetUniformLocation(p, "u_emission");
        uLit = glGetUniformLocation(p, "u_lit");
        uTexMode = glGetUniformLocation(p, "u_texMode");
        uTex = glGetUniformLocation(p, "u_tex");
        uLightDir = glGetUniformLocation(p, "u_lightDir");
        uLightColor = glGetUniformLocation(p, "u_lightColor");
        uAmbient = glGetUniformLocation(p, "u_ambient");
        uFogMode = glGetUniformLocation(p, "u_fogMode");
        uFogParams = glGetUniformLocation(p, "u_fogParams");
        uFogColor = glGetUniformLocation(p, "u_fogColor");
        uEye = glGetUniformLocation(p, "u_eye");
        // The plain variant never uses this uniform, so its location there is -1. GL ignores
        // writes to -1, which lets DrawCommandList set progress without asking which variant is
        // current.
        uProgress = glGetUniformLocation(p, "u_progress");
        return true;
    }
};

// One slot of the mesh table. The submesh ranges count indices, not bytes, within the single index
// buffer that all submeshes share.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<size_t, size_t>> submeshes;  // first index, count
    // False while the slot waits in freeMeshes; its GL names are then 0.
    bool live = false;
};

// The interleaved vertex shared by uploaded meshes and dynamic geometry: twelve floats, 48 bytes,
// with the normal at byte 12, the UV at 24 and the colour at 32. SetVertexLayout must change along
// with it.
struct PackedVertex {
    float p[3], n[3], uv[2], c[4];
};

// Records attributes 0 to 3 in the bound vertex array, reading from whatever buffer is bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound beforehand. Attributes 4 to 8 are per
// instance and are set by DrawCommandList.
void SetVertexLayout() {
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, c)));
}

}  // namespace

struct GlBackend::Impl {
    MeshShader plain, reveal;  // reveal: lines whose "_Progress" hides their far part
    GLuint skyProgram = 0, overlayProgram = 0;
    GLuint skyVao = 0, skyVbo = 0;
    // Holds the instances of the whole frame; each draw command points into it by its first
    // instance.
    GLuint instanceVbo = 0;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    // Indexed by mesh gpuHandle - 1. Slots are reused but never erased, so the handles of other
    // meshes stay valid when one is released.
    std::vector<GpuMesh> meshes;
    std::vector<uint32_t> freeMeshes;
    std::vector<GLuint> textures;  // by texture gpuHandle - 1
    std::vector<uint32_t> freeTextures;
    // Staging space shared by Upload and Execute to save allocations. Its contents last only until
    // the next use.
    std::vector<PackedVertex> scratch;
    // Screen size of the last executed plan; ReadPixels refuses to run while it is still zero.
    int width = 0, height = 0;
    // Handles made by an earlier backend (an earlier window) are not ours.
    uint64_t id = ++g_backends;

    GpuMesh& Upload(const Mesh& mesh);
    GLuint TextureFor(const Texture& t);
    void BindTexture(GLint texModeLoc, const Texture* t);
    void DrawCamera(const FramePlan& plan, const CameraPlan& cam);
    void DrawCommandList(const FramePlan& plan, const CameraPlan& cam, const std::vector<DrawCommand>& list,
                         bool transparent);
    void DrawOverlay(const Overlay::List& list, int w, int h);
};

// Returns null when a shader fails to build. Otherwise every vertex array and buffer that does not
// belong to a mesh is created here, and later frames only refill the buffers.
std::unique_ptr<GlBackend> GlBackend::Create() {
    std::unique_ptr<GlBackend> b(new GlBackend());
    Impl& im = *b->impl_;
    bool ok = im.plain.Build("") && im.reveal.Build("#define REVEAL 1\n");
    im.skyProgram = Link(kSkyVs, kSkyFs);
    im.overlayProgram = Link(kOverlayVs, kOverlayFs);
    // Returning here destroys b, whose destructor deletes the programs that did link. GL ignores
    // names that are still 0, so a partly built backend can be torn down the same way.
    if (!ok || !im.skyProgram || !im.overlayProgram) return nullptr;

    // A single oversized triangle covers the screen: its long edge runs along x + y = 2 and so
    // just touches the corner (1, 1). GL clips away the rest.
    const float tri[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &im.skyVao);
    glBindVertexArray(im.skyVao);
    glGenBuffers(1, &im.skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, im.skyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // No attributes are set up for this buffer here, because their offsets depend on each
    // command's first instance.
    glGenBuffers(1, &im.instanceVbo);

    glGenVertexArrays(1, &im.dynVao);
    glBindVertexArray(im.dynVao);
    glGenBuffers(1, &im.dynVbo);
    glGenBuffers(1, &im.dynIbo);
    glBindBuffer(GL_ARRAY_BUFFER, im.dynVbo);
    // The index buffer binding is stored in the vertex array, so dynVao must be bound at this
    // point. Drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.dynIbo);
    SetVertexLayout();

    glGenVertexArrays(1, &im.overlayVao);
    glBindVertexArray(im.overlayVao);
    glGenBuffers(1, &im.overlayVbo);
    glGenBuffers(1, &im.overlayIbo);
    glBindBuffer(GL_ARRAY_BUFFER, im.overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.overlayIbo);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    // Unbinds so that a later index buffer binding cannot alter the overlay's vertex array.
    glBindVertexArray(0);
    return b;
}

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

// The Mesh and Texture objects keep their old handles, but no later backend shares this id, so a
// later one treats them as not yet uploaded.
GlBackend::~GlBackend() {
    Impl& im = *impl_;
    for (GpuMesh& m : im.meshes)
        if (m.live) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    for (GLuint t : im.textures)
        if (t) glDeleteTextures(1, &t);
    GLuint vaos[] = {im.skyVao, im.dynVao, im.overlayVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {im.skyVbo, im.instanceVbo, im.dynVbo, im.dynIbo, im.overlayVbo, im.overlayIbo};
    glDeleteBuffers(6, bufs);
    glDeleteProgram(im.plain.program);
    glDeleteProgram(im.reveal.program);
    glDeleteProgram(im.skyProgram);
    glDeleteProgram(im.overlayProgram);
}

// Does nothing for a mesh that another backend uploaded or that was never uploaded. Handle 3 frees
// slot 2 for reuse; clearing the handle makes a second call return early, so a slot cannot enter
// the free list twice.
void GlBackend::Release(Mesh& mesh) {
    Impl& im = *impl_;
    if (mesh.gpuOwner != im.id || mesh.gpuHandle == 0 || mesh.gpuHandle > im.meshes.size()) return;
    GpuMesh& m = im.meshes[mesh.gpuHandle - 1];
    if (m.live) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
        im.freeMeshes.push_back(mesh.gpuHandle - 1);
    }
    mesh.gpuHandle = 0;
}

// Works like the mesh version, with a GL name of 0 marking a free slot.
void GlBackend::Release(Texture& texture) {
    Impl& im = *impl_;
    if (texture.gpuOwner != im.id || texture.gpuHandle == 0 || texture.gpuHandle > im.textures.size()) return;
    GLuint& t = im.textures[texture.gpuHandle - 1];
    if (t) {
        glDeleteTextures(1, &t);
        t = 0;
        im.freeTextures.push_back(texture.gpuHandle - 1);
    }
    // The framebuffer and depth buffer are stored in the render texture itself rather than in the
    // slot table, so they have to be deleted through it.
    if (auto* rt = dynamic_cast<RenderTexture*>(&texture)) {
        if (rt->gpuFramebuffer) glDeleteFramebuffers(1, &rt->gpuFramebuffer);
        if (rt->gpuDepth) glDeleteRenderbuffers(1, &rt->gpuDepth);
        rt->gpuFramebuffer = rt->gpuDepth = 0;
    }
    texture.gpuHandle = 0;
}

// Makes sure the mesh is on the GPU and current, and returns its slot. The reference holds only
// until the next call that adds a slot, since the table may then move. The bound vertex array may
// change, so callers bind their own afterwards.
GpuMesh& GlBackend::Impl::Upload(const Mesh& cmesh) {
    Mesh& mesh = const_cast<Mesh&>(cmesh);  // only the backend handle fields change
    // The owner is tested first because a handle from another backend could be in range here and
    // name an unrelated mesh.
    if (mesh.gpuOwner != id || mesh.gpuHandle == 0 || mesh.gpuHandle > meshes.size() ||
        !meshes[mesh.gpuHandle - 1].live) {
        uint32_t slot;
        if (!freeMeshes.empty()) {
            slot = freeMeshes.back();
            freeMeshes.pop_back();
        } else {
            slot = static_cast<uint32_t>(meshes.size());
            meshes.emplace_back();
        }
        GpuMesh& g = meshes[slot];
        g.live = true;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex array goes first: the index buffer binding and the vertex layout that follow
        // are recorded in it.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetVertexLayout();
        mesh.gpuHandle = slot + 1;
        // Drops the version noted by a previous owner, which could otherwise match and leave the
        // new buffers empty.
        mesh.gpuVersion = 0;
        mesh.gpuOwner = id;
    }
    GpuMesh& g = meshes[mesh.gpuHandle - 1];
    if (mesh.gpuVersion != mesh.Version()) {
        scratch.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            PackedVertex& v = scratch[i];
            const Vec3& p = mesh.vertices[i];
            // Attribute arrays may be shorter than the positions or empty. Vertices beyond their
            // end get an upward normal, zero UV and white, so the shader needs no special case.
            Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
            Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
            Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
            v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
        }
        // Submeshes are joined into one index list: two with 36 and 12 indices become the ranges
        // (0, 36) and (36, 12).
        std::vector<uint32_t> indices;
        g.submeshes.clear();
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            g.submeshes.emplace_back(indices.size(), mesh.Triangles(s).size());
            indices.insert(indices.end(), mesh.Triangles(s).begin(), mesh.Triangles(s).end());
        }
        // Needed even for a mesh that already has buffers: the index upload below goes to the
        // index buffer of the bound vertex array, which could belong to another mesh.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(PackedVertex)), scratch.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        mesh.gpuVersion = mesh.Version();
    }
    return g;
}

// Returns the GL name of the texture, creating it or sending its contents first when needed. An
// upload leaves the texture bound to the active unit; otherwise bindings are untouched, so callers
// that sample must bind it themselves.
GLuint GlBackend::Impl::TextureFor(const Texture& ct) {
    Texture& t = const_cast<Texture&>(ct);  // only the backend handle fields change
    if (t.gpuOwner != id || t.gpuHandle == 0 || t.gpuHandle > textures.size() || textures[t.gpuHandle - 1] == 0) {
        uint32_t slot;
        if (!freeTextures.empty()) {
            slot = freeTextures.back();
            freeTextures.pop_back();
        } else {
            slot = static_cast<uint32_t>(textures.size());
            textures.push_back(0);
        }
        glGenTextures(1, &textures[slot]);
        t.gpuHandle = slot + 1;
        t.gpuVersion = 0;
        t.gpuOwner = id;
        // The old framebuffer refers to the previous texture, so zeroing the names makes
        // DrawCamera build a new one around this texture.
        if (auto* rt = dynamic_cast<RenderTexture*>(&t)) rt->gpuFramebuffer = rt->gpuDepth = 0;
    }
    // From here on id is the GL texture name and hides the backend id used above.
    GLuint id = textures[t.gpuHandle - 1];
    if (t.gpuVersion != t.Version()) {
        glBindTexture(GL_TEXTURE_2D, id);
        bool r8 = t.Format() == TextureFormat::R8;
        // Rows are tightly packed. A one-channel image 5 pixels wide has 5-byte rows, which GL's
        // default alignment of 4 would read as 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A render texture only gets storage, since its pixels come from drawing.
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t.Width(), t.Height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.IsRenderTexture() ? nullptr : t.Pixels().data());
        // Only level 0 exists, so the minifying filter must be one without mipmaps; GL's default
        // expects them and would leave the texture incomplete.
        GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.gpuVersion = t.Version();
    }
    return id;
}

// Sets the shader's texture mode to match the texture: 0 for none, 2 for single channel, 1
// otherwise. The program that owns texModeLoc must already be in use, because glUniform writes to
// the current program.
void GlBackend::Impl::BindTexture(GLint texModeLoc, const Texture* t) {
    glActiveTexture(GL_TEXTURE0);
    if (!t) {
        glUniform1i(texModeLoc, 0);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, TextureFor(*t));
    glUniform1i(texModeLoc, t->Format() == TextureFormat::R8 ? 2 : 1);
}

void GlBackend::Execute(const FramePlan& plan) {
    Impl& im = *impl_;
    im.width = plan.width;
    im.height = plan.height;
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the sky is drawn at depth 1, the same value the depth buffer
    // is cleared to, and would otherwise fail everywhere.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Instances of every pass in one upload; dynamic geometry likewise.
    glBindBuffer(GL_ARRAY_BUFFER, im.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instances.size() * sizeof(DrawInstance)),
                 plan.instances.empty() ? nullptr : plan.instances.data(), GL_STREAM_DRAW);
    // Commands without a mesh index into this geometry. It is converted to the mesh vertex layout
    // so that the same shaders can draw it.
    if (!plan.geometry.indices.empty()) {
        im.scratch.resize(plan.geometry.vertices.size());
        for (size_t i = 0; i < plan.geometry.vertices.size(); ++i) {
            const Vertex& v = plan.geometry.vertices[i];
            im.scratch[i] = {{v.position.x, v.position.y, v.position.z},
                             {v.normal.x, v.normal.y, v.normal.z},
                             {v.uv.x, v.uv.y},
                             {v.color.r, v.color.g, v.color.b, v.color.a}};
        }
        glBindVertexArray(im.dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, im.dynVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im.scratch.size() * sizeof(PackedVertex)),
                     im.scratch.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.geometry.indices.size() * sizeof(uint32_t)),
                     plan.geometry.indices.data(), GL_STREAM_DRAW);
    }

    // Cameras drawing into textures first, so that screen cameras and the overlay can show them.
    bool anyScreen = false;
    // Pass 0 takes the cameras with a target and pass 1 those without; within a pass the plan's
    // order is kept.
    for (int pass = 0; pass < 2; ++pass)
        for (const CameraPlan& cam : plan.cameras)
            if ((cam.target != nullptr) == (pass == 0)) {
                im.DrawCamera(plan, cam);
                anyScreen |= cam.target == nullptr;
            }
    // The last camera may have drawn into a texture, which would otherwise still be bound for the
    // clear and the overlay.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!anyScreen) {
        // Nothing draws the screen: clear it rather than show stale pixels.
        glViewport(0, 0, plan.width, plan.height);
        // Scissoring also limits glClear, so it has to be off for the whole screen to be cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (plan.overlay) im.DrawOverlay(*plan.overlay, plan.width, plan.height);
    glBindVertexArray(0);
}

// Draws one camera: target, viewport, clear, shared uniforms, opaque commands, sky, then
// transparent commands. It leaves depth writes on and blending and scissoring off for whatever
// comes next.
void GlBackend::Impl::DrawCamera(const FramePlan& plan, const CameraPlan& cam) {
    int tw = width, th = height;
    if (cam.target) {
        RenderTexture& rt = *cam.target;
        // Must run before the framebuffer test below, since creating the texture anew resets
        // gpuFramebuffer to 0.
        GLuint color = TextureFor(rt);
        if (!rt.gpuFramebuffer) {
            glGenFramebuffers(1, &rt.gpuFramebuffer);
            glGenRenderbuffers(1, &rt.gpuDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, rt.gpuDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.Width(), rt.Height());
            glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.gpuDepth);
            // An incomplete framebuffer is only logged, once when it is built; drawing goes on.
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("Render texture {}x{} is not usable", rt.Width(), rt.Height());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
        tw = rt.Width();
        th = rt.Height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    (void)tw;
    (void)th;
    const Rect& r = cam.pixelRect;
    GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    // The origin is cut down to a whole pixel while the size is rounded: x = 10.7 becomes 10 and a
    // width of 639.6 becomes 640.
    GLsizei w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor is what keeps this camera's clear inside
    // its own rectangle.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so they must be on before it.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto flags = static_cast<CameraClearFlags>(cam.clearFlags);
    if (flags == CameraClearFlags::SolidColor) {
        glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 viewProj = cam.projection * cam.view;
    // Uniform values belong to a program, so both variants are filled before the command list
    // switches between them.
    for (MeshShader* sh : {&plain, &reveal}) {
        glUseProgram(sh->program);
        glUniformMatrix4fv(sh->uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(sh->uTex, 0);
        // Normalizing a zero vector would give NaN and spoil all lit colours; light pointing
        // straight down stands in for it.
        Vec3 lightDir = glm::length(plan.lightDirection) > 0 ? glm::normalize(plan.lightDirection) : Vec3(0, -1, 0);
        glUniform3fv(sh->uLightDir, 1, glm::value_ptr(lightDir));
        glUniform3f(sh->uLightColor, plan.lightColor.r, plan.lightColor.g, plan.lightColor.b);
        const RenderSettingsState& s = plan.settings;
        glUniform3f(sh->uAmbient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
        // Shifted by one because the shader uses 0 for no fog: a mode with value 0 becomes 1, the
        // linear branch.
        glUniform1i(sh->uFogMode, s.fog ? static_cast<int>(s.fogMode) + 1 : 0);
        glUniform3f(sh->uFogParams, s.fogStartDistance, s.fogEndDistance, s.fogDensity);
        glUniform3f(sh->uFogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
        glUniform3fv(sh->uEye, 1, glm::value_ptr(cam.position));
    }
    DrawCommandList(plan, cam, cam.opaque, false);
    if (flags == CameraClearFlags::Skybox) {
        // After opaque geometry, at the far plane: only uncovered pixels shade the sky.
        const RenderSettingsState& s = plan.settings;
        // The depth test stays on to reject covered pixels, while writes are off.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        // The sky triangle winds counter-clockwise, which counts as a back face under GL_CW, so
        // culling would remove it.
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram);
        Mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(glGetUniformLocation(skyProgram, "u_invViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        // Passes the address of r for three floats, which relies on r, g and b lying next to each
        // other in Color.
        glUniform3fv(glGetUniformLocation(skyProgram, "u_top"), 1, &s.skyTopColor.r);
        glUniform3fv(glGetUniformLocation(skyProgram, "u_horizon"), 1, &s.skyHorizonColor.r);
        glUniform3fv(glGetUniformLocation(skyProgram, "u_ground"), 1, &s.skyGroundColor.r);
        glUniform3fv(glGetUniformLocation(skyProgram, "u_sunDir"), 1, glm::value_ptr(plan.lightDirection));
        glUniform3fv(glGetUniformLocation(skyProgram, "u_sunColor"), 1, &plan.lightColor.r);
        glUniform1f(glGetUniformLocation(skyProgram, "u_sunSize"), s.sunSize);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }
    // Comes after the sky so that transparent surfaces blend over it instead of being painted out:
    // they write no depth, so the sky could not tell they were there.
    DrawCommandList(plan, cam, cam.transparent, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Draws the commands in list order, so any sorting has to be done in the plan. Each command must
// have a material; its mesh may be null, which selects the frame's dynamic geometry.
void GlBackend::Impl::DrawCommandList(const FramePlan& plan, const CameraPlan&, const std::vector<DrawCommand>& list,
                                      bool transparent) {
    if (transparent) {
        // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not
        // hide each other.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const MeshShader* current = nullptr;
    for (const DrawCommand& cmd : list) {
        // Only values below 1 need the discarding variant: 0.25 hides everything whose u lies
        // beyond 0.25.
        const MeshShader& sh = cmd.progress < 1 ? reveal : plain;
        if (&sh != current) {
            glUseProgram(sh.program);
            current = &sh;
        }
        const Material& m = *cmd.material;
        // Both modes scale the source by its alpha. Additive keeps the whole background, while the
        // other keeps 1 - alpha of it, 0.75 for an alpha of 0.25.
        if (transparent)
            glBlendFunc(GL_SRC_ALPHA, m.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Dynamic geometry is drawn from both sides whatever its material says.
        if (m.doubleSided || !cmd.mesh) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        glUniform4f(sh.uColor, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(sh.uEmission, m.emission.r, m.emission.g, m.emission.b);
        glUniform1i(sh.uLit, m.shader == ShaderKind::Lit ? 1 : 0);
        glUniform4f(sh.uUvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        glUniform1f(sh.uProgress, cmd.progress);
        BindTexture(sh.uTexMode, m.mainTexture.get());

        GLsizei count;
        const void* offset;
        if (cmd.mesh) {
            GpuMesh& g = Upload(*cmd.mesh);
            // Checked after the upload, because that is what fills the submesh list.
            if (cmd.submesh < 0 || cmd.submesh >= static_cast<int>(g.submeshes.size())) continue;
            glBindVertexArray(g.vao);
            count = static_cast<GLsizei>(g.submeshes[cmd.submesh].second);
            // GL takes the start as a byte offset: a submesh beginning at index 36 starts at byte
            // 144.
            offset = reinterpret_cast<void*>(g.submeshes[cmd.submesh].first * sizeof(uint32_t));
        } else {
            glBindVertexArray(dynVao);
            count = static_cast<GLsizei>(cmd.indexCount);
            offset = reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t));
        }
        if (count <= 0) continue;
        if (cmd.instanceCount > 0) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // GL 3.3 has no base instance for draws, so the attribute pointers themselves are
            // moved to the command's first instance. That is why they are set again for every
            // command.
            const size_t base = static_cast<size_t>(cmd.firstInstance) * sizeof(DrawInstance);
            // A matrix attribute takes four consecutive locations, one per column, here 4 to 7.
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                                      reinterpret_cast<void*>(base + offsetof(DrawInstance, model) + c * sizeof(Vec4)));
                // A divisor of 1 advances the attribute once per instance instead of once per
                // vertex.
                glVertexAttribDivisor(4 + c, 1);
            }
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                                  reinterpret_cast<void*>(base + offsetof(DrawInstance, tint)));
            glVertexAttribDivisor(8, 1);
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset,
                                    static_cast<GLsizei>(cmd.instanceCount));
        } else {
            // Geometry already in world space: identity model, white tint.
            for (int c = 0; c < 5; ++c) glDisableVertexAttribArray(4 + c);
            // These constants apply only while the matching arrays are off, which is why the
            // arrays are disabled first: an instanced draw may have left them on in this vertex
            // array.
            glVertexAttrib4f(4, 1, 0, 0, 0);
            glVertexAttrib4f(5, 0, 1, 0, 0);
            glVertexAttrib4f(6, 0, 0, 1, 0);
            glVertexAttrib4f(7, 0, 0, 0, 1);
            glVertexAttrib4f(8, 1, 1, 1, 1);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
        }
    }
    (void)plan;
}

// Draws the batches in order over the bound framebuffer, so later ones cover earlier ones. Depth
// plays no part, and all batches share one vertex and one index upload.
void GlBackend::Impl::DrawOverlay(const Overlay::List& list, int w, int h) {
    if (list.Empty()) return;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram);
    glUniform2f(glGetUniformLocation(overlayProgram, "u_screen"), static_cast<float>(w), static_cast<float>(h));
    glUniform1i(glGetUniformLocation(overlayProgram, "u_tex"), 0);
    GLint texMode = glGetUniformLocation(overlayProgram, "u_texMode");
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(OverlayVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const OverlayBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        // A scissor of zero width means the batch is not clipped. The test has to be switched off
        // explicitly, since the batch before may have turned it on.
        if (b.scissor.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(b.scissor.x), static_cast<GLint>(b.scissor.y),
                      static_cast<GLsizei>(b.scissor.width), static_cast<GLsizei>(b.scissor.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(texMode, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    // Puts back what the passes expect; in particular, a clear of the depth buffer would have no
    // effect with depth writes off.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Copies the back buffer at the size of the last executed plan, and returns false if nothing has
// been executed. Call it before the buffers are swapped, because the back buffer's contents are
// undefined afterwards.
bool GlBackend::ReadPixels(Bitmap& out) {
    Impl& im = *impl_;
    if (im.width <= 0 || im.height <= 0) return false;
    out.width = im.width;
    out.height = im.height;
    // Widening the first factor makes the whole product size_t, so large images do not overflow
    // int.
    out.pixels.assign(static_cast<size_t>(im.width) * im.height * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, im.width, im.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL rows start at the bottom; files start at the top.
    out.FlipVertically();
    // Blending also changes the stored alpha: a half-transparent surface over an opaque pixel
    // leaves 0.5 * 0.5 + 1 * 0.5 = 0.75. Forcing 255 keeps the image opaque.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    // GL errors stay pending until they are read, so one raised before this call also makes the
    // result false.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
