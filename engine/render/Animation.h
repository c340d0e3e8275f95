#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

namespace Engine {

// Plays clips on its object tree, by position in its list or by clip name. One clip plays at a
// time; playing another replaces it. Runs on game time unless unscaledTime is set.
class Animation : public Component {
 public:
  std::vector<std::string> clips;  // asset paths
  bool playAutomatically = false;  // the first clip, before the first frame
  bool unscaledTime = false;
  float speed = 1.0f;
  ZEL_FIELDS(Component, clips, playAutomatically, unscaledTime, speed)

  // False when there is no such clip.
  bool Play(int id);
  bool Play(const std::string& name);
  void Stop();
  bool IsPlaying() const { return current_ != nullptr; }
  bool IsPlaying(const std::string& name) const;
  const AnimationClip* CurrentClip() const { return current_.get(); }
  // Seconds since the current clip started (before wrapping).
  float PlayTime() const { return playTime_; }

  const std::vector<std::shared_ptr<AnimationClip>>& Clips();
  void AddClip(std::shared_ptr<AnimationClip> clip);
  // Applies the current clip at its current time (Play does this at once).
  void Sample();

  // Lets other modules (UI graphics) take colour curves: return true when handled.
  using ColorHandler = std::function<bool(SceneObject*, const glm::vec4&)>;
  static void SetColorHandler(ColorHandler handler);

  void OnStart() override;
  void OnFrame() override;

 private:
  bool PlayClip(std::shared_ptr<AnimationClip> clip);
  void Apply(const AnimationClip& clip, float clipTime);

  std::vector<std::shared_ptr<AnimationClip>> loaded_;
  bool resolved_ = false;
  std::shared_ptr<AnimationClip> current_;
  float playTime_ = 0;
};

}  // namespace Engine
