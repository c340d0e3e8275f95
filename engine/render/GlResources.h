#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/assets/Image.h"
#include "engine/assets/Mesh.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

// A linked shader program and the uniform locations the passes set.
struct GlProgram {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1, mainTex = -1, ambient = -1,
        lightDir = -1, lightColor = -1, lightCount = -1, emission = -1, glossiness = -1,
        cameraPos = -1, hemiSky = -1, hemiGround = -1, fogColor = -1, fog = -1, skyTop = -1,
        skyHorizon = -1, invViewProj = -1;
};

struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  glm::vec3 boundsMin{0}, boundsMax{0};  // of the vertices uploaded, for view culling
  std::weak_ptr<Mesh> source;
};

// GPU copies of what the CPU side holds, made on first use and dropped when the CPU object goes.
// Shader programs come from assets/Shaders/NAME.vert and NAME.frag.
class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // A program by shader name; an unknown name falls back to "Standard" (logged once).
  const GlProgram& Program(const std::string& name);
  const GlMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureFor(const std::shared_ptr<Image>& image);
  GLuint TextureFor(const std::shared_ptr<const UiTexture>& texture);
  GLuint WhiteTexture() const { return white_; }
  GLuint SoftDotTexture() const { return softDot_; }
  // Frees copies whose CPU object is gone (call once per frame).
  void Collect();

 private:
  bool Build(const std::string& name, GlProgram& out);
  static GLuint Upload(int w, int h, const uint8_t* rgba, GLuint reuse);

  std::map<std::string, GlProgram> programs_;
  std::unordered_map<const Mesh*, GlMesh> meshes_;
  struct Tex {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<const void> owner;
  };
  std::unordered_map<const Image*, Tex> images_;
  std::unordered_map<uint64_t, Tex> uiTextures_;
  GLuint white_ = 0;
  GLuint softDot_ = 0;
  int frame_ = 0;
};

}  // namespace Engine
