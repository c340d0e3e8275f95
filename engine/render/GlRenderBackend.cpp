/*
 * Draws a frame with OpenGL: each camera in depth order, then the screen canvases on top.
 * DrawCamera sorts what its camera sees into opaque and deferred lists, then draws opaque meshes,
 * sky, deferred meshes and text, particles and world-space canvases, in that order. GatherLights
 * and the resolved atmosphere fill members that SetLights and DrawSky read, so they must run first
 * for each camera. Text, sky, particles and canvases share one streamed vertex array and the
 * scratch buffers, which are refilled for each draw. Programs, meshes and textures come from res_.
 */
#include "engine/render/GlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Screen.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"

namespace Engine {

namespace {
// Below this on-screen radius a mesh's coarse version looks the same.
constexpr float kCoarseBelowPixels = 20.0f;

// Mask 5 draws layers 0 and 2. Layers outside 0..31 have no bit and pass every mask; testing the
// range first also keeps the shift valid.
bool InMask(int mask, int layer) {
  return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}

}  // namespace

// Needs a current GL context, as does the destructor.
GlRenderBackend::GlRenderBackend(Window* window)
    : window_(window), res_(std::make_unique<GlResources>()) {
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamEbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // The vertex array remembers this binding, so it must be made while streamVao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo_);
  // Streamed geometry: position 3, uv 2, colour 4 (normals fixed toward the viewer).
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  // With its array off, attribute 1 gives every streamed vertex the same constant normal. The
  // remaining data is 9 floats or 36 bytes per vertex, with uv at byte 12 and colour at byte 20.
  glDisableVertexAttribArray(1);
  glVertexAttrib3f(1, 0, 0, -1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

GlRenderBackend::~GlRenderBackend() {
  for (auto& [k, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteBuffers(1, &streamEbo_);
  res_.reset();
}

// Draws with whatever program, texture and blend state the caller has set. `v` holds 9 floats per
// vertex in the layout set up in the constructor. Each glBufferData call replaces the whole
// storage, so earlier draws keep the data they were issued with.
void GlRenderBackend::StreamDraw(const std::vector<float>& v, const std::vector<uint32_t>& idx) {
  if (idx.empty()) return;
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
               idx.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int64_t>(idx.size() / 3);
}

void GlRenderBackend::BindTarget(Camera& cam, Viewport& vp) {
  const auto& rt = cam.TargetTexture();
  if (!rt) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    vp = window_ ? window_->GameView() : Viewport{0, 0, Screen::Width(), Screen::Height()};
    return;
  }
  Target& t = targets_[rt.get()];
  // Targets are keyed by address, and a new texture may be allocated where a dead one was. The
  // weak pointer no longer locks to the same object then, so the storage is rebuilt even if the
  // size matches.
  if (!t.fbo || t.width != rt->Width() || t.height != rt->Height() || t.texture.lock() != rt) {
    // Names are generated once; a change of size only reallocates the storage behind them.
    if (!t.fbo) {
      glGenFramebuffers(1, &t.fbo);
      glGenTextures(1, &t.color);
      glGenRenderbuffers(1, &t.depth);
    }
    t.width = rt->Width();
    t.height = rt->Height();
    t.texture = rt;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Hands the GL name to the render texture, so that what the camera draws can be sampled
    // elsewhere.
    rt->rendererTexture = t.color;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  vp = {0, 0, t.width, t.height};
}

GLuint GlRenderBackend::TextureForPath(const std::string& path) {
  const std::string prefix = RenderTexture::kMaterialPrefix;
  if (path.compare(0, prefix.size(), prefix) == 0) {
    // After the prefix comes the name of a render texture, looked up on each call. If none has
    // that name, the white texture is used instead of trying to load a file.
    if (auto rt = RenderTexture::Find(path.substr(prefix.size())))
      return res_->TextureFor(rt->AsUiTexture());
    return res_->WhiteTexture();
  }
  return res_->TextureFor(AssetStore::Load<Image>(path));
}

void GlRenderBackend::GatherLights() {
  // SetLights uploads all four slots whatever the count, so unused ones are zeroed rather than
  // left from the camera before.
  std::fill(std::begin(lightDirs_), std::end(lightDirs_), 0.0f);
  std::fill(std::begin(lightColors_), std::end(lightColors_), 0.0f);
  lightCount_ = 0;
  for (Light* l : Light::All()) {
    // The arrays hold four lights; directional lights after the fourth are passed over, as is
    // every other type.
    if (l->type != Light::Type::Directional || lightCount_ >= 4) continue;
    // Stored as the direction toward the light: one shining straight down, (0, -1, 0), is kept as
    // (0, 1, 0).
    const glm::vec3 toLight = -l->GetTransform().Forward();
    const glm::vec3 c = glm::vec3(l->color) * l->intensity;
    for (int i = 0; i < 3; ++i) {
      lightDirs_[lightCount_ * 3 + i] = toLight[i];
      lightColors_[lightCount_ * 3 + i] = c[i];
    }
    ++lightCount_;
  }
}

// Sets the uniforms that stay the same for all of a camera's draws with a program. A negative
// location means the program has no such uniform, so one routine serves every shader.
void GlRenderBackend::SetLights(const GlProgram& p, const glm::vec3& cameraPos) {
  const float* dirs = lightDirs_;
  const float* cols = lightColors_;
  const int n = lightCount_;
  const glm::vec3 amb = Light::AmbientColor();
  if (p.ambient >= 0) glUniform3fv(p.ambient, 1, glm::value_ptr(amb));
  // Without an atmosphere the hemisphere is one colour (the flat ambient) and there is no fog.
  const Atmosphere::Settings* a = air_ ? &airSettings_ : nullptr;
  // With one, its sky and ground colours take the ambient lights' place.
  if (p.hemiSky >= 0) glUniform3fv(p.hemiSky, 1, glm::value_ptr(a ? a->hemisphereSky : amb));
  if (p.hemiGround >= 0)
    glUniform3fv(p.hemiGround, 1, glm::value_ptr(a ? a->hemisphereGround : amb));
  if (p.fogColor >= 0) glUniform3fv(p.fogColor, 1, glm::value_ptr(a ? a->fogColour : glm::vec3(0)));
  if (p.fog >= 0) {
    // Sent as a start and a reciprocal: with fog from 60 to 320 the span is 260, and at 190 metres
    // (190 - 60) / 260 is halfway. The lower limit prevents a division by zero when both distances
    // are equal.
    const float span = a ? std::max(a->fogEnd - a->fogStart, 1e-3f) : 1.0f;
    glUniform3f(p.fog, a ? a->fogStart : 0.0f, 1.0f / span, a ? a->fogMax : 0.0f);
  }
  if (p.lightDir >= 0) glUniform3fv(p.lightDir, 4, dirs);
  if (p.lightColor >= 0) glUniform3fv(p.lightColor, 4, cols);
  if (p.lightCount >= 0) glUniform1i(p.lightCount, n);
  if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
}

void GlRenderBackend::DrawFrame(const std::vector<UiDrawList>* ui) {
  // Counters cover the whole frame, summed over all cameras and canvases.
  stats_ = {};
  res_->Collect();
  const std::vector<Camera*> cameras = Camera::AllCameras();
  // Letterbox bars: the whole drawable black, then each camera clears its view. When the view
  // fills the window and the first camera on screen clears it anyway, one clear is enough (a
  // full-screen pass costs on a software rasteriser).
  const Camera* firstOnScreen = nullptr;
  for (Camera* c : cameras)
    if (!c->TargetTexture()) {
      firstOnScreen = c;
      break;
    }
  const bool fills = !window_ || (window_->GameView().width == window_->DrawableSize().x &&
                                  window_->GameView().height == window_->DrawableSize().y);
  if (!fills || !firstOnScreen || !firstOnScreen->clearColor) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor rectangle, which would keep the clear from reaching the bars.
    glDisable(GL_SCISSOR_TEST);
    if (window_) glViewport(0, 0, window_->DrawableSize().x, window_->DrawableSize().y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  for (Camera* cam : cameras) DrawCamera(*cam, ui);

  if (ui) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Viewport vp =
        window_ ? window_->GameView() : Viewport{0, 0, Screen::Width(), Screen::Height()};
    // One canvas unit is one pixel of the view, with the origin at the bottom left.
    const glm::mat4 proj = glm::ortho(0.0f, static_cast<float>(vp.width), 0.0f,
                                      static_cast<float>(vp.height), -1.0f, 1.0f);
    // Screen canvases draw without depth, in list order.
    for (const UiDrawList& list : *ui)
      if (list.renderMode != UiRenderMode::WorldSpace) DrawUiList(list, proj, vp, false);
  }
  glBindVertexArray(0);
}

void GlRenderBackend::DrawCamera(Camera& cam, const std::vector<UiDrawList>* ui) {
  Viewport vp;
  BindTarget(cam, vp);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  // The viewport does not limit glClear, only the scissor does; without it a camera would clear
  // the bars or the whole window.
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  // The atmosphere's sky replaces the colour clear: it is drawn after the opaque pass into the
  // pixels still at the far plane, so covered pixels cost nothing twice.
  Atmosphere* atmosphere = Atmosphere::Current();
  // The atmosphere applies only to cameras that draw to the screen; one that films into a texture
  // keeps its background colour and flat ambient light.
  air_ = atmosphere && !cam.TargetTexture() &&
         InMask(cam.cullingMask, atmosphere->GetSceneObject()->Layer());
  if (air_) airSettings_ = atmosphere->Resolve();
  // Without a usable sky program the camera falls back to clearing with its background colour.
  const bool sky = air_ && cam.clearColor && res_->Program("Sky").invViewProj >= 0;
  const glm::vec4& bg = cam.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear((cam.clearColor && !sky ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  const glm::mat4 viewProj = cam.ViewProjection();
  const glm::vec3 camPos = cam.GetTransform().Position();
  const glm::vec3 camFwd = cam.GetTransform().Forward();
  // Follows the sort mode, not the projection: it picks the distance key for sorting and, below,
  // turns coarse meshes off.
  const bool ortho = cam.EffectiveSortMode() == TransparencySortMode::Orthographic;
  const Frustum frustum(viewProj);
  // Pixels per world unit at one unit of distance (for the on-screen size of an object).
  const float pixelsPerUnit =
      static_cast<float>(vp.height) / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
  std::vector<Deferred>& later = deferred_;
  std::vector<Opaque>& opaque = opaque_;
  // Member lists are emptied but keep their capacity, so later cameras and frames seldom allocate.
  later.clear();
  opaque.clear();
  GatherLights();

  // What was set last: a program's view, lights and camera are set once per camera, a material's
  // properties once per run of draws with it.
  const GlProgram* boundProgram = nullptr;
  const Material* boundMaterial = nullptr;
  GLuint boundTexture = 0;
  int cull = -1;  // -1 unknown, 0 off, 1 clockwise front, 2 counter-clockwise front
  std::vector<const GlProgram*> programsSet;
  // Draws one mesh and skips state that is already set. This works only while the bound variables
  // match the real GL state, so code that binds a program or texture on its own must reset them
  // afterwards.
  auto drawMesh = [&](const GlMesh& gm, const Material& m, const glm::mat4& model) {
    const GlProgram& p = res_->Program(m.Shader());
    if (&p != boundProgram) {
      glUseProgram(p.id);
      boundProgram = &p;
      // Uniforms belong to a program, so the same material has to be sent again after a switch.
      // The texture binding belongs to the context and survives it.
      boundMaterial = nullptr;
      // A program keeps its uniforms while others are in use, so coming back to it under the same
      // camera needs no second upload.
      if (std::find(programsSet.begin(), programsSet.end(), &p) == programsSet.end()) {
        programsSet.push_back(&p);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        SetLights(p, camPos);
        if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
      }
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    if (p.normalMatrix >= 0) {
      // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
      // a normal (1, 1, 0) becomes (0.5, 1, 0), where the plain matrix would tilt it to (2, 1, 0).
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
    }
    if (&m != boundMaterial) {
      boundMaterial = &m;
      const glm::vec4 c = m.Colour();
      glUniform4fv(p.color, 1, glm::value_ptr(c));
      if (p.emission >= 0) {
        const glm::vec4 e = m.GetColour("emission", glm::vec4(0));
        glUniform4fv(p.emission, 1, glm::value_ptr(e));
      }
      if (p.glossiness >= 0) glUniform1f(p.glossiness, m.GetFloat("glossiness", 0.2f));
      GLuint tex = res_->WhiteTexture();
      const std::string& path = m.GetTexture(Material::kMainTexture);
      if (!path.empty()) tex = TextureForPath(path);
      if (tex != boundTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture = tex;
      }
    }
    // Back faces are culled unless the material is double-sided. The view flips z (left-handed
    // world), which mirrors winding on screen; a mirrored object (negative scale) flips it back.
    const int want = m.GetFloat("doubleSided", 0) > 0         ? 0
                     : glm::determinant(glm::mat3(model)) < 0 ? 2
                                                              : 1;
    if (want != cull) {
      if (want == 0) {
        glDisable(GL_CULL_FACE);
      } else {
        // Culling needs enabling only from unknown or off; between the two windings just the front
        // face changes.
        if (cull <= 0) glEnable(GL_CULL_FACE);
        glFrontFace(want == 2 ? GL_CCW : GL_CW);
      }
      cull = want;
    }
    glBindVertexArray(gm.vao);
    glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += gm.indexCount / 3;
  };
  // A mesh's box in the world and its distance key; false, and counted, when it is out of view.
  auto place = [&](const glm::mat4& model, const GlMesh& gm, glm::vec3& lo, glm::vec3& hi,
                   float& key) {
    Frustum::WorldBox(model, gm.boundsMin, gm.boundsMax, lo, hi);
    if (!frustum.Meets(lo, hi)) {
      ++stats_.culled;
      return false;
    }
    const glm::vec3 c = (lo + hi) * 0.5f;
    // Measured from the centre of the world box, not the object's origin, so a mesh modelled away
    // from its origin still sorts by where it appears.
    key = ortho ? glm::dot(c - camPos, camFwd) : glm::length(c - camPos);
    return true;
  };

  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->visible || !r->IsActiveAndEnabled() ||
        !InMask(cam.cullingMask, r->GetSceneObject()->Layer()))
      continue;
    auto* f = r->GetComponent<MeshFilter>();
    if (!f) continue;
    const GlMesh* gm = res_->MeshFor(f->SharedMesh());
    if (!gm) continue;
    auto mat = r->SharedMaterial();
    if (!mat) continue;
    const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
    glm::vec3 lo, hi;
    float key = 0;
    // Comes before the coarse choice, so the box and key are those of the full mesh.
    if (!place(model, *gm, lo, hi, key)) continue;
    // A mesh that covers a few pixels draws its coarse version when it has one.
    if (const auto& coarse = f->SharedMesh()->coarse; coarse && !ortho) {
      // Projects half the box's diagonal. At 1080 pixels high and a 60 degree view there are about
      // 935 pixels per unit at distance 1, so a radius of 1 at distance 50 covers 18.7 pixels,
      // under the limit of 20. The lower limit on the key avoids dividing by zero at the camera.
      const float radiusPx = glm::length(hi - lo) * 0.5f / std::max(key, 1e-3f) * pixelsPerUnit;
      if (radiusPx < kCoarseBelowPixels)
        if (const GlMesh* cm = res_->MeshFor(coarse)) gm = cm;
    }
    if (MeshRenderer::DrawsTransparent(*mat)) {
      // The lists hold plain pointers, so renderers must keep their material and mesh alive until
      // this camera is done.
      later.push_back({key, r, nullptr, gm, mat.get(), model});
      continue;
    }
    opaque.push_back({&res_->Program(mat->Shader()), key, gm, mat.get(), model});
  }
  // Merged still meshes: opaque, without coarse versions, in their parent's space.
  for (const auto& b : StaticBatch::All()) {
    if (!b->Draws() || !InMask(cam.cullingMask, b->Layer())) continue;
    const GlMesh* gm = res_->MeshFor(b->SharedMesh());
    const Material* mat = b->SharedMaterial().get();
    if (!gm || !mat) continue;
    const glm::mat4 model = b->Parent()->GetTransform().LocalToWorldMatrix();
    glm::vec3 lo, hi;
    float key = 0;
    if (!place(model, *gm, lo, hi, key)) continue;
    opaque.push_back({&res_->Program(mat->Shader()), key, gm, mat, model});
  }
  // Opaque: by program (few), then front to back so the depth test rejects what is hidden
  // before it is shaded, materials together where distances tie.
  std::sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
    if (a.program != b.program) return a.program < b.program;
    if (a.key != b.key) return a.key < b.key;
    return a.material < b.material;
  });
  for (const Opaque& o : opaque) drawMesh(*o.mesh, *o.material, o.model);
  if (sky) {
    DrawSky(viewProj, camPos);
    // DrawSky bound its own program without drawMesh knowing; clearing these makes the next mesh
    // bind everything again.
    boundProgram = nullptr;
    boundTexture = 0;
  }

  for (TextMesh* t : TextMesh::All()) {
    if (!t->IsActiveAndEnabled() || !InMask(cam.cullingMask, t->GetSceneObject()->Layer()))
      continue;
    const glm::vec3 c = t->GetTransform().Position();
    // Text is sorted by its transform's position. The identity matrix is a placeholder, as the
    // real one is read when the text is drawn.
    later.push_back({ortho ? glm::dot(c - camPos, camFwd) : glm::length(c - camPos), nullptr, t,
                     nullptr, nullptr, glm::mat4(1)});
  }
  // Farthest first, because blending needs what lies behind to be there already. Being stable,
  // equal keys keep their order, meshes before texts.
  std::stable_sort(later.begin(), later.end(),
                   [](const Deferred& a, const Deferred& b) { return a.key > b.key; });
  glDisable(GL_CULL_FACE);
  // Keeps drawMesh's record in step with the call above, so a single-sided transparent mesh turns
  // culling back on.
  cull = 0;

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against opaque depth but write none, so they do not hide
  // one another.
  glDepthMask(GL_FALSE);
  for (const Deferred& d : later) {
    if (d.renderer) {
      drawMesh(*d.mesh, *d.material, d.model);
      continue;
    }
    // Text sets its own program and texture, so a mesh that follows in the list must not rely on
    // the recorded ones.
    boundProgram = nullptr;
    boundTexture = 0;
    const TextMesh::Geometry& g = d.text->Layout();
    if (g.indices.empty()) continue;
    const GlProgram& p = res_->Program("Text");
    glUseProgram(p.id);
    const glm::mat4 model = d.text->GetTransform().LocalToWorldMatrix();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    const glm::vec4 white(1);
    glUniform4fv(p.color, 1, glm::value_ptr(white));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res_->TextureFor(g.texture));
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    scratchVerts_.clear();
    for (const UiVertex& v : g.vertices)
      scratchVerts_.insert(scratchVerts_.end(), {v.position.x, v.position.y, 0, v.uv.x, v.uv.y,
                                                 v.color.r, v.color.g, v.color.b, v.color.a});
    StreamDraw(scratchVerts_, g.indices);
  }
  // Particles come after all deferred meshes and text and are not sorted against them.
  DrawParticles(cam, viewProj);

  if (ui && !cam.TargetTexture()) {
    for (const UiDrawList& list : *ui)
      if (list.renderMode == UiRenderMode::WorldSpace)
        DrawUiList(list, viewProj * list.worldMatrix, vp, true);
  }
  // The depth mask also governs glClear: left off, the next camera's depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::DrawSky(const glm::mat4& viewProj, const glm::vec3& camPos) {
  const GlProgram& p = res_->Program("Sky");
  glUseProgram(p.id);
  const glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(camPos));
  glUniform3fv(p.skyTop, 1, glm::value_ptr(airSettings_.skyTop));
  glUniform3fv(p.skyHorizon, 1, glm::value_ptr(airSettings_.skyHorizon));
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // A single triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole -1..1 square,
  // with no diagonal seam through the view. Each row of 9 floats is position, uv and a white
  // colour.
  scratchVerts_.assign(
      {-1, -1, 0, 0, 0, 1, 1, 1, 1, 3, -1, 0, 0, 0, 1, 1, 1, 1, -1, 3, 0, 0, 0, 1, 1, 1, 1});
  scratchIdx_.assign({0, 1, 2});
  StreamDraw(scratchVerts_, scratchIdx_);
  glDepthMask(GL_TRUE);
}

// Builds a camera-facing quad for each particle directly in world space, hence the identity model
// matrix. Blending and the depth mask are expected as DrawCamera left them.
void GlRenderBackend::DrawParticles(Camera& cam, const glm::mat4& viewProj) {
  const glm::vec3 right = cam.GetTransform().Right(), up = cam.GetTransform().Up();
  const glm::vec3 camPos = cam.GetTransform().Position();
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0 ||
        !InMask(cam.cullingMask, ps->GetSceneObject()->Layer()))
      continue;
    auto mat = ps->SharedMaterial();
    // Without a material, the system uses the "Particle" program, a white tint and the soft dot
    // texture.
    const GlProgram& p = res_->Program(mat ? mat->Shader() : std::string("Particle"));
    glUseProgram(p.id);
    const glm::mat4 id(1);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(id));
    const glm::vec4 tint = mat ? mat->Colour() : glm::vec4(1);
    glUniform4fv(p.color, 1, glm::value_ptr(tint));
    glActiveTexture(GL_TEXTURE0);
    GLuint tex = res_->SoftDotTexture();
    if (mat && !mat->GetTexture(Material::kMainTexture).empty())
      tex = TextureForPath(mat->GetTexture(Material::kMainTexture));
    glBindTexture(GL_TEXTURE_2D, tex);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    // Back to front within the system.
    std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
    order.reserve(ps->ParticleCount());
    for (const auto& pt : ps->Particles())
      order.push_back({glm::length(ps->WorldPosition(pt) - camPos), &pt});
    // Sorted by distance to the camera in either sort mode, and only within this system; systems
    // draw in list order.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    scratchVerts_.clear();
    scratchIdx_.clear();
    for (auto& [dist, pt] : order) {
      const glm::vec3 c = ps->WorldPosition(*pt);
      const float h = pt->size * 0.5f;
      const glm::vec3 corners[4] = {c - right * h - up * h, c - right * h + up * h,
                                    c + right * h + up * h, c + right * h - up * h};
      const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // Nine floats make a vertex: for the fourth particle 108 floats are stored, so base is 12
      // and its triangles are 12, 13, 14 and 12, 14, 15.
      const auto base = static_cast<uint32_t>(scratchVerts_.size() / 9);
      for (int i = 0; i < 4; ++i)
        scratchVerts_.insert(scratchVerts_.end(),
                             {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y,
                              pt->color.r, pt->color.g, pt->color.b, pt->color.a});
      scratchIdx_.insert(scratchIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    StreamDraw(scratchVerts_, scratchIdx_);
  }
}

// Draws one canvas: filters its triangles, uploads everything once, then issues one draw per
// surviving command. `depth` is set for world-space canvases, which the scene can hide; screen
// canvases ignore depth.
void GlRenderBackend::DrawUiList(const UiDrawList& list, const glm::mat4& proj, const Viewport& vp,
                                 bool depth) {
  if (list.indices.empty() || list.commands.empty()) return;
  const GlProgram& p = res_->Program("UI");
  glUseProgram(p.id);
  const glm::mat4 id(1);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(proj));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(id));
  const glm::vec4 white(1);
  glUniform4fv(p.color, 1, glm::value_ptr(white));
  if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    // Elements of a canvas lie in one plane and overlap in list order, so they must not write
    // depth against each other.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Triangles whose corners are all fully transparent change no pixel (the blend keeps what is
  // there): full-screen click blockers and faded-out layers are dropped before they cost a pass.
  scratchIdx_.clear();
  scratchIdx_.reserve(list.indices.size());
  drawRuns_.clear();
  const auto& vs = list.vertices;
  for (const UiDrawCommand& c : list.commands) {
    const size_t first = scratchIdx_.size();
    const size_t end = std::min<size_t>(c.firstIndex + c.indexCount, list.indices.size());
    // Whole triangles only, within the index list: a command starting at 6 with 7 indices ends at
    // 13 and gives the triangles at 6 and 9, while the single index left over is ignored.
    for (size_t i = c.firstIndex; i + 2 < end; i += 3) {
      const uint32_t a = list.indices[i], b = list.indices[i + 1], d = list.indices[i + 2];
      // A triangle naming a vertex that does not exist is skipped before its colours are read.
      if (a >= vs.size() || b >= vs.size() || d >= vs.size()) continue;
      if (vs[a].color.a <= 0 && vs[b].color.a <= 0 && vs[d].color.a <= 0) {
        ++stats_.hiddenUiTriangles;
        continue;
      }
      scratchIdx_.insert(scratchIdx_.end(), {a, b, d});
    }
    // Commands left with no triangles get no run, which saves a texture bind and a draw. Runs
    // point into `list.commands`, so the list must not change before they are drawn.
    if (scratchIdx_.size() > first) drawRuns_.push_back({&c, first, scratchIdx_.size() - first});
  }
  if (drawRuns_.empty()) {
    // The early exit restores the same depth mask and scissor state as the normal end.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  scratchVerts_.clear();
  scratchVerts_.reserve(list.vertices.size() * 9);
  // All vertices are uploaded, even those used only by dropped triangles, so the kept indices need
  // no renumbering.
  for (const UiVertex& v : list.vertices)
    scratchVerts_.insert(scratchVerts_.end(), {v.position.x, v.position.y, 0, v.uv.x, v.uv.y,
                                               v.color.r, v.color.g, v.color.b, v.color.a});
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchVerts_.size() * sizeof(float)),
               scratchVerts_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(scratchIdx_.size() * sizeof(uint32_t)), scratchIdx_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const DrawRun& run : drawRuns_) {
    const UiDrawCommand& c = *run.command;
    glBindTexture(GL_TEXTURE_2D, res_->TextureFor(c.texture));
    // Clip rectangles are in canvas units, which equal view pixels only for screen canvases;
    // world-space ones are limited to the whole view.
    if (c.clipped && !depth) {
      // Rounded outward so that partly covered pixels stay: a clip from 10.4 to 20.2 becomes 10 to
      // 21, 11 pixels wide.
      const int x0 = static_cast<int>(std::floor(c.clip.min.x)),
                y0 = static_cast<int>(std::floor(c.clip.min.y));
      const int x1 = static_cast<int>(std::ceil(c.clip.max.x)),
                y1 = static_cast<int>(std::ceil(c.clip.max.y));
      glEnable(GL_SCISSOR_TEST);
      // The scissor counts from the window's corner, so the view's offset is added. An inverted
      // clip becomes empty, since GL rejects negative sizes.
      glScissor(vp.x + x0, vp.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(vp.x, vp.y, vp.width, vp.height);
    }
    // With an element buffer bound, this argument is an offset in bytes: a run starting at index 6
    // begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.first * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int64_t>(run.count / 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

// Call after DrawFrame and before Present: it reads the back buffer, whose contents are undefined
// after a swap. On an empty view it returns false and leaves the outputs untouched.
bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  const Viewport vp =
      window_ ? window_->GameView() : Viewport{0, 0, Screen::Width(), Screen::Height()};
  if (vp.width <= 0 || vp.height <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding, which the buffer size and the flip below count on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  rgba.resize(static_cast<size_t>(vp.width) * vp.height * 4);
  glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  width = vp.width;
  height = vp.height;
  // GL reads bottom row first; a PNG starts at the top. The frame is opaque.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in: with 5 rows, 0 and 4 then 1 and 3 change places, and the
  // middle one stays.
  for (int y = 0; y < height / 2; ++y) {
    std::copy_n(rgba.data() + y * row, row, tmp.data());
    std::copy_n(rgba.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    std::copy_n(tmp.data(), row, rgba.data() + (height - 1 - y) * row);
  }
  // Blending also writes the frame's alpha, so it is overwritten here; alpha is each pixel's
  // fourth byte.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

void GlRenderBackend::Present() {
  // Without a window there is nothing to swap.
  if (window_) window_->Swap();
}

}  // namespace Engine
