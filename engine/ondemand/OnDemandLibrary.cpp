#include "engine/ondemand/OnDemandLibrary.h"

#include <dlfcn.h>

namespace Engine {

void OnDemandLibrary::Open() {
  // Local: the stand-ins reach it through dlsym only, so its symbols never shadow others.
  handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (!handle_.load()) {
    const char* why = dlerror();
    error_ = std::string(soname_) + " could not be loaded: " + (why ? why : "unknown error");
  }
}

void* OnDemandLibrary::Symbol(const char* name) {
  std::call_once(once_, [this] { Open(); });
  void* handle = handle_.load();
  if (!handle) return nullptr;
  void* symbol = dlsym(handle, name);
  if (!symbol && error_.empty()) error_ = std::string(soname_) + " has no " + name;
  return symbol;
}

bool OnDemandLibrary::Loaded() const {
  return handle_.load() != nullptr;
}

}  // namespace Engine
