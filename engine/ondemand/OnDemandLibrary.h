#pragma once
#include <atomic>
#include <mutex>
#include <string>

namespace Engine {

// A system library opened with the first call that needs it rather than at start. The game links
// stand-in functions for the few entry points it calls (SdlOnDemand.cpp, CurlOnDemand.cpp,
// OpenAlOnDemand.cpp): a headless run then never maps the window system's or the network's
// dependency trees, which were most of the start-up time. A library that cannot be opened makes
// each stand-in fail the way the real function reports failure, with Error() saying why.
class OnDemandLibrary {
 public:
  explicit OnDemandLibrary(const char* soname) : soname_(soname) {}
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

  // The entry point, or null when the library or the symbol is missing. Opens the library once.
  void* Symbol(const char* name);
  template <class Fn>
  Fn Function(const char* name) {
    return reinterpret_cast<Fn>(Symbol(name));
  }
  // True once the library is mapped: before that, nothing can have been set up through it.
  bool Loaded() const;
  const std::string& Error() const { return error_; }
  const char* Soname() const { return soname_; }

 private:
  void Open();
  const char* soname_;
  std::once_flag once_;
  std::atomic<void*> handle_{nullptr};
  std::string error_;
};

// The libraries the game opens on demand (each defined with its stand-ins).
OnDemandLibrary& SdlLibrary();
OnDemandLibrary& CurlLibrary();
OnDemandLibrary& OpenAlLibrary();

}  // namespace Engine

// Defines the C entry point `name` as a stand-in that forwards `args` to the library's own, or
// answers `fail` when the library or the symbol is missing. `library` names one of the accessors
// above.
#define ZEL_ON_DEMAND(library, ret, name, params, args, fail)     \
  extern "C" ret name params {                                    \
    using Fn = ret(*) params;                                     \
    static const Fn fn = ::Engine::library().Function<Fn>(#name); \
    if (!fn) return fail;                                         \
    return fn args;                                               \
  }
#define ZEL_ON_DEMAND_VOID(library, name, params, args)           \
  extern "C" void name params {                                   \
    using Fn = void(*) params;                                    \
    static const Fn fn = ::Engine::library().Function<Fn>(#name); \
    if (fn) fn args;                                              \
  }
