/*
 * Keeps the one set of run options in a function-local static, built on first use.
 */
#include "engine/core/RunOptions.h"

namespace Engine {

RunOptions& RunOptions::Current() {
  static RunOptions options;
  return options;
}

}  // namespace Engine
