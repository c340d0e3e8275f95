#include "platform/crosspromo/AdvertisingId.h"

#include <utility>

#include "engine/core/EngineLoop.h"
#include "engine/core/ProcessReset.h"
#include "engine/device/Application.h"

namespace Zel {

namespace {
AdvertisingId::Source& CurrentSource() {
  static AdvertisingId::Source source;
  return source;
}
}  // namespace

void AdvertisingId::SetSource(Source source) {
  CurrentSource() = std::move(source);
}

void AdvertisingId::Request(Answer answer) {
  if (!answer) return;
  // The answer is posted even when the source answers at once: callers may rely on it coming
  // after their own set-up.
  auto deliver = [answer = std::move(answer)](const std::string& id) {
    Engine::EngineLoop::Get().Post([answer, id] { answer(id); });
  };
  if (CurrentSource())
    CurrentSource()(deliver);
  else
    deliver(Engine::Application::DeviceUniqueIdentifier());
}

namespace {
// The phone's own source of the identifier.
void ResetAdvertisingId() {
  AdvertisingId::SetSource({});
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "advertising-id",
                                  ResetAdvertisingId);
}  // namespace

}  // namespace Zel
