#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Atmosphere.h"
#include "engine/render/GlResources.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"

namespace Engine {

class Camera;
class Material;
class MeshRenderer;
class TextMesh;
class RenderTexture;
class Window;

// OpenGL 3.3 core drawing: per camera opaque meshes, then transparent meshes, particles and 3D
// text back to front, then world-space UI; after the cameras the camera and overlay UI over the
// letterboxed game view. Needs a current context (the window's).
class GlRenderBackend : public RenderBackend {
 public:
  explicit GlRenderBackend(Window* window);
  ~GlRenderBackend() override;

  bool DrawsPixels() const override { return true; }
  void DrawFrame(const std::vector<UiDrawList>* ui) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void Present() override;

  // Draw calls of the last frame (for benchmarks).
  int DrawCalls() const { return stats_.drawCalls; }
  RenderStats Stats() const override { return stats_; }

 private:
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::weak_ptr<RenderTexture> texture;
  };
  void DrawCamera(Camera& cam, const std::vector<UiDrawList>* ui);
  void BindTarget(Camera& cam, Viewport& vp);
  GLuint TextureForPath(const std::string& path);
  void GatherLights();
  void SetLights(const GlProgram& p, const glm::vec3& cameraPos);
  void DrawParticles(Camera& cam, const glm::mat4& viewProj);
  void DrawSky(const glm::mat4& viewProj, const glm::vec3& camPos);
  void DrawUiList(const UiDrawList& list, const glm::mat4& proj, const Viewport& vp, bool depth);
  void StreamDraw(const std::vector<float>& vertices, const std::vector<uint32_t>& indices);

  Window* window_;
  std::unique_ptr<GlResources> res_;
  std::unordered_map<const RenderTexture*, Target> targets_;
  GLuint streamVao_ = 0, streamVbo_ = 0, streamEbo_ = 0;
  std::vector<float> scratchVerts_;
  std::vector<uint32_t> scratchIdx_;
  RenderStats stats_;
  // Per camera, kept to reuse their storage.
  struct Opaque {
    const GlProgram* program = nullptr;
    float key = 0;  // distance: nearer first
    const GlMesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1};
  };
  // Something drawn back to front after the opaque pass: a mesh or a 3D text.
  struct Deferred {
    float key = 0;  // larger is farther
    MeshRenderer* renderer = nullptr;
    TextMesh* text = nullptr;
    const GlMesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1};
  };
  struct DrawRun {
    const UiDrawCommand* command = nullptr;
    size_t first = 0, count = 0;
  };
  std::vector<DrawRun> drawRuns_;
  std::vector<Opaque> opaque_;
  std::vector<Deferred> deferred_;
  float lightDirs_[12] = {0}, lightColors_[12] = {0};
  int lightCount_ = 0;
  bool air_ = false;  // the camera being drawn sees the atmosphere
  Atmosphere::Settings airSettings_{};
};

}  // namespace Engine
