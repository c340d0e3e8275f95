/*
 * Bridge objects for intents and URIs. SimIntent wraps the plain AndroidDevice::Intent record,
 * which Call fills and Describe reports; SimUri holds a text set at construction, which an intent
 * copies when the URI is passed to setData.
 */
#pragma once
#include <memory>

#include "engine/bridge/JavaInstance.h"
#include "sim/android/AndroidDevice.h"

namespace Sim {

// "android.content.Intent": its setters return the intent itself, as Java's do.
class SimIntent : public Engine::JavaInstance, public std::enable_shared_from_this<SimIntent> {
 public:
  AndroidDevice::Intent intent;
  // Null unless set from outside Call. When set, Describe nests the target's own description, and
  // the shared pointer keeps the target alive as long as this intent.
  std::shared_ptr<SimIntent> chooserTarget;  // for an intent made by createChooser

  std::string ClassName() const override { return "android.content.Intent"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;
  nlohmann::json Describe() const override;
};

// "android.net.Uri".
class SimUri : public Engine::JavaInstance {
 public:
  explicit SimUri(std::string text) : text_(std::move(text)) {}
  std::string ClassName() const override { return "android.net.Uri"; }
  Engine::JavaValue Call(const std::string& method, const Engine::JavaArgs& args) override;
  nlohmann::json Describe() const override { return text_; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace Sim
