/*
 * Builds GL objects from CPU-side data on demand and keeps them in maps, so a draw pass asks by
 * shader name, mesh, image or UI texture and gets a program, buffers or a texture id back. Each
 * cached mesh or texture stores the version it was uploaded from and a weak reference to its
 * source: a version change or a new object behind the same key uploads again into the same GL
 * names, and Collect deletes entries whose source has died. A GL context must be current from
 * construction to destruction.
 */
#include "engine/render/GlResources.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// Returns false and leaves out untouched when the file cannot be opened. Binary mode passes the
// bytes through without newline translation.
bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Returns 0 on failure, after logging the driver's message under the name in what. The caller owns
// the returned shader and has to delete it.
GLuint Compile(GLenum type, const std::string& src, const std::string& what) {
  GLuint s = glCreateShader(type);
  const char* c = src.c_str();
  glShaderSource(s, 1, &c, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled and passed one byte short, so the message is terminated even if the driver
    // writes nothing.
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    Log::Error("Shader " + what + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlResources::GlResources() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = Upload(1, 1, white, 0);
  // A soft round dot for particles without a texture.
  const int n = 32;
  std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at pixel centres mapped to -1..1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.96875, x = 31
      // gives +0.96875, so the dot is symmetric.
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      // Falls from 1 in the middle to 0 at radius 1; the clamp keeps the corners, at a distance of
      // about 1.37, from going negative.
      const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &dot[static_cast<size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // Squaring makes the edge fade gently. The four middle pixels get a = 0.956 and so alpha
      // 233. Only alpha varies; the colour stays white up to the rim, so filtering brings in no
      // dark fringe.
      p[3] = static_cast<uint8_t>(std::lround(a * a * 255));
    }
  softDot_ = Upload(n, n, dot.data(), 0);
}

GlResources::~GlResources() {
  // Names that fell back to Standard hold id 0 rather than a copy of its id, so no program is
  // deleted twice.
  for (auto& [n, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, t] : images_) glDeleteTextures(1, &t.id);
  for (auto& [k, t] : uiTextures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &softDot_);
}

// Fills out only after a successful link. On any failure its id stays 0, which Program reads as
// "use the fallback".
bool GlResources::Build(const std::string& name, GlProgram& out) {
  const auto dir = AssetStore::Root() / "Shaders";
  std::string vs, fs;
  std::string file = name;
  // Particles, 3D text and the UI are textured, tinted and unlit.
  if (file == "Particle" || file == "Text" || file == "UI") file = "Unlit";
  // "Transparent" variants share their opaque shader's files; only the pass differs.
  if (!std::filesystem::exists(dir / (file + ".vert")) && file.size() >= 11 &&
      file.compare(file.size() - 11, 11, "Transparent") == 0) {
    // The suffix is 11 characters long: "UnlitTransparent" becomes "Unlit", and a bare
    // "Transparent" becomes empty and then "Standard". A variant with its own .vert file never
    // gets here.
    file = file.substr(0, file.size() - 11);
    if (file.empty()) file = "Standard";
  }
  if (!ReadFile(dir / (file + ".vert"), vs) || !ReadFile(dir / (file + ".frag"), fs)) return false;
  // Both stages are compiled before either is checked, so errors in both reach the log in one run.
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name + ".vert");
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name + ".frag");
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Attribute locations take effect at link time, so they are bound before glLinkProgram. They
  // must match the attribute indices that MeshFor sets up.
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aUv");
  glBindAttribLocation(p, 3, "aColor");
  glLinkProgram(p);
  // The program keeps attached shaders alive; deleting them here only means that they go when the
  // program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
    Log::Error("Shader " + name + " does not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  out.id = p;
  // A uniform the shader lacks, or that the linker dropped, gives -1, and GL silently ignores
  // writes to location -1. One struct can therefore serve all shaders.
  out.model = glGetUniformLocation(p, "uModel");
  out.viewProj = glGetUniformLocation(p, "uViewProj");
  out.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
  out.color = glGetUniformLocation(p, "uColor");
  out.mainTex = glGetUniformLocation(p, "uMainTex");
  out.ambient = glGetUniformLocation(p, "uAmbient");
  out.lightDir = glGetUniformLocation(p, "uLightDir");
  out.lightColor = glGetUniformLocation(p, "uLightColor");
  out.lightCount = glGetUniformLocation(p, "uLightCount");
  out.emission = glGetUniformLocation(p, "uEmission");
  out.glossiness = glGetUniformLocation(p, "uGlossiness");
  out.cameraPos = glGetUniformLocation(p, "uCameraPos");
  out.hemiSky = glGetUniformLocation(p, "uHemiSky");
  out.hemiGround = glGetUniformLocation(p, "uHemiGround");
  out.fogColor = glGetUniformLocation(p, "uFogColor");
  out.fog = glGetUniformLocation(p, "uFog");
  out.skyTop = glGetUniformLocation(p, "uSkyTop");
  out.skyHorizon = glGetUniformLocation(p, "uSkyHorizon");
  out.invViewProj = glGetUniformLocation(p, "uInvViewProj");
  return true;
}

// The reference stays valid while this object lives, since std::map nodes do not move and programs
// are never erased. If Standard itself fails to build, the result has id 0.
const GlProgram& GlResources::Program(const std::string& name) {
  auto it = programs_.find(name);
  if (it != programs_.end()) {
    if (it->second.id || name == "Standard") return it->second;
    return Program("Standard");
  }
  GlProgram p;
  if (!Build(name, p)) Log::Error("No shader " + name + ": drawing with Standard");
  // Failures are stored too, so a missing shader costs one file lookup and one log line instead of
  // one per draw.
  auto& stored = programs_[name] = p;
  if (!stored.id && name != "Standard") return Program("Standard");
  return stored;
}

// Returns null when there is nothing to draw. Otherwise the pointer stays valid until Collect
// erases the entry, as unordered_map does not move its elements when it grows.
const GlMesh* GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
  GlMesh& g = meshes_[mesh.get()];
  // The key is a raw address, which a new mesh may get after the old one is freed. The version
  // alone could match by chance, so the owner is compared as well.
  const bool fresh = g.vao == 0 || g.source.expired() || g.source.lock() != mesh;
  if (!fresh && g.version == mesh->Version()) return &g;
  // A reused entry keeps its GL names and only has their contents replaced.
  if (g.vao == 0) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  g.source = mesh;
  g.version = mesh->Version();
  const size_t n = mesh->positions.size();
  std::vector<float> data;
  // Twelve floats per vertex: position 3, normal 3, uv 2, colour 4.
  data.reserve(n * 12);
  g.boundsMin = g.boundsMax = mesh->positions[0];
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3& p = mesh->positions[i];
    g.boundsMin = glm::min(g.boundsMin, p);
    g.boundsMax = glm::max(g.boundsMax, p);
    // Optional arrays may be shorter than positions; missing entries become an up normal, uv 0 and
    // opaque white.
    const glm::vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
    const glm::vec4 c = i < mesh->colours.size() ? mesh->colours[i] : glm::vec4(1);
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  // The vertex array is bound first because it records the element buffer binding and the
  // attribute pointers set below.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // 48 bytes per vertex, with the attributes at byte offsets 0, 12, 24 and 32.
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(8 * sizeof(float)));
  // Unbound so that later element buffer binds cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  return &g;
}

// Creates a texture when reuse is 0, otherwise replaces the contents and size of the given one.
// Leaves it bound on the active texture unit.
GLuint GlResources::Upload(int w, int h, const uint8_t* rgba, GLuint reuse) {
  GLuint t = reuse;
  if (!t) glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Falls back to white when there is no image or its pixels are unavailable, so callers always have
// a texture to bind.
GLuint GlResources::TextureFor(const std::shared_ptr<Image>& image) {
  if (!image || !image->EnsurePixels()) return white_;
  Tex& t = images_[image.get()];
  // As with meshes, guards against a new image at a freed image's address.
  const bool stale = t.owner.expired() || t.owner.lock() != image;
  if (t.id && !stale && t.version == image->version) return t.id;
  t.id = Upload(image->width, image->height, image->pixels.data(), t.id);
  t.version = image->version;
  t.owner = image;
  return t.id;
}

GLuint GlResources::TextureFor(const std::shared_ptr<const UiTexture>& tex) {
  if (!tex) return white_;
  // Already a GL texture: it is passed through and never enters the cache, so Collect does not
  // delete it.
  if (tex->rendererTexture) return static_cast<GLuint>(tex->rendererTexture);
  if (!tex->rgba || tex->width <= 0 || tex->height <= 0) return white_;
  Tex& t = uiTextures_[tex->id];
  if (t.id && t.version == tex->version && !t.owner.expired()) return t.id;
  t.id = Upload(tex->width, tex->height, tex->rgba, t.id);
  t.version = tex->version;
  // Without a separate owner, the entry's lifetime follows the UiTexture itself. The map holds it
  // weakly either way, so caching keeps nothing alive.
  t.owner = tex->owner ? tex->owner : std::shared_ptr<const void>(tex, tex.get());
  return t.id;
}

void GlResources::Collect() {
  // Sweeps on every 120th call only, about every two seconds at 60 frames per second.
  if (++frame_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // One generic lambda serves both texture maps, whose key types differ. erase returns the next
  // iterator, so the loop advances by hand only when it keeps an entry.
  auto sweep = [](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(images_);
  sweep(uiTextures_);
}

}  // namespace Engine
