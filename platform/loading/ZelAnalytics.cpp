#include "platform/loading/ZelAnalytics.h"

namespace Zel {

namespace {
std::string& Last() {
  static std::string last;
  return last;
}
}  // namespace

void ZelAnalytics::SwitchScene(const std::string& name) {
  if (name != Last()) Last() = name;
}

const std::string& ZelAnalytics::LastScene() {
  return Last();
}

void ZelAnalytics::Reset() {
  Last().clear();
}

}  // namespace Zel
