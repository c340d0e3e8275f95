/*
 * Plays one clip at a time by moving a clock forward each frame and writing the curve values at
 * that time to the object tree. Clips are loaded from their asset paths on first need and then
 * found by index or name. Starting a clip resets the clock and poses the objects at once; OnFrame
 * then advances, samples and lets go of a finished Once clip.
 */
#include "engine/render/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace Engine {

namespace {
Animation::ColorHandler& Handler() {
  // A function-local static is built on first use, so a handler can be set even during static
  // initialization.
  static Animation::ColorHandler h;
  return h;
}
}  // namespace

void Animation::SetColorHandler(ColorHandler handler) {
  Handler() = std::move(handler);
}

// The paths are resolved once, so later changes to clips have no effect. A path that fails to load
// is logged and takes no place: with {a, missing, b}, Play(1) plays b.
const std::vector<std::shared_ptr<AnimationClip>>& Animation::Clips() {
  if (!resolved_) {
    resolved_ = true;
    std::vector<std::shared_ptr<AnimationClip>> fromAssets;
    for (const std::string& path : clips) {
      auto c = AssetStore::Load<AnimationClip>(path);
      if (!c)
        Log::Error("Animation on " + Name() + ": no clip " + path);
      else
        fromAssets.push_back(std::move(c));
    }
    loaded_.insert(loaded_.begin(), fromAssets.begin(), fromAssets.end());
  }
  return loaded_;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
  // Loading the assets first keeps their ids ahead of added clips.
  Clips();
  if (clip) loaded_.push_back(std::move(clip));
}

bool Animation::Play(int id) {
  const auto& all = Clips();
  if (id < 0 || id >= static_cast<int>(all.size())) return false;
  return PlayClip(all[static_cast<size_t>(id)]);
}

bool Animation::Play(const std::string& name) {
  for (const auto& c : Clips())
    if (c->name == name) return PlayClip(c);
  return false;
}

bool Animation::PlayClip(std::shared_ptr<AnimationClip> clip) {
  current_ = std::move(clip);
  playTime_ = 0;
  Sample();
  return true;
}

// The objects keep their last pose.
void Animation::Stop() {
  current_.reset();
}

bool Animation::IsPlaying(const std::string& name) const {
  return current_ && current_->name == name;
}

void Animation::OnStart() {
  if (playAutomatically && !current_) Play(0);
}

void Animation::OnFrame() {
  if (!current_) return;
  const float dt = unscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
  playTime_ += dt * speed;
  Sample();
  // The check follows Sample, so a Once clip of length 1 whose clock reaches 1.02 is still posed
  // at 1 before it is released.
  if (current_ && current_->wrap == AnimationClip::Wrap::Once && playTime_ >= current_->length)
    current_.reset();
}

void Animation::Sample() {
  if (current_) Apply(*current_, current_->WrapTime(playTime_));
}

void Animation::Apply(const AnimationClip& clip, float t) {
  for (const auto& curve : clip.curves) {
    Transform* target = &GetTransform();
    if (!curve.path.empty()) target = target->Find(curve.path);
    if (!target) continue;
    const glm::vec4 v = curve.Evaluate(t);
    switch (curve.property) {
      case AnimationClip::Property::LocalPosition:
        target->SetLocalPosition(glm::vec3(v));
        break;
      case AnimationClip::Property::LocalScale:
        target->SetLocalScale(glm::vec3(v));
        break;
      case AnimationClip::Property::LocalEulerAngles:
        target->SetLocalEulerAngles(glm::vec3(v));
        break;
      case AnimationClip::Property::Color: {
        SceneObject* o = target->GetSceneObject();
        // The first taker wins: text, then the handler, then the mesh material.
        if (auto* text = o->GetComponent<TextMesh>())
          text->color = v;
        else if (Handler() && Handler()(o, v)) {
        } else if (auto* r = o->GetComponent<MeshRenderer>()) {
          if (auto m = r->OwnMaterial()) m->SetColour(v);
        }
        break;
      }
    }
  }
}

}  // namespace Engine
